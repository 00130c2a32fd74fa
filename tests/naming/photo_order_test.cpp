// The folder's order of the unattended batch: one rule, whatever the
// machine's language setting or the order the directory lists its files.
#include "naming/photo_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// A named case whose names are listed in the one order the rule allows.
struct OrderCase {
    const char* what;
    QStringList ordered;
};

TEST(PhotoOrder, NumbersByValueTheRestByCodePoint)
{
    // Numbers compare as values wherever they stand. In the third list, 初一1班-2 precedes 初一1班-10
    // since 2 < 10, and both precede 初一2班-1.
    const OrderCase cases[] = {
        {"numbers by value", {"1.jpg", "2.jpg", "10.jpg", "100.jpg"}},
        {"leading zeros count as the value, the whole name breaks the tie", {"01.jpg", "1.jpg", "002.jpg", "2.jpg"}},
        {"numbers inside names", {"初一1班-2.jpg", "初一1班-10.jpg", "初一2班-1.jpg", "初一10班-1.jpg"}},
        {"a number longer than any integer", {"9.jpg", "123456789012345678901234567890.jpg",
                                              "123456789012345678901234567891.jpg"}},
        {"the same name in other extensions", {"a.JPG", "a.jpg", "a.png"}},
        {"letters by code point, not by a language's rules", {"B.jpg", "a.jpg", "b.jpg", "张三.jpg", "李四.jpg"}},
        {"a dot before a digit or a letter", {"a.jpg", "a1.jpg", "a1a.jpg"}},
        {"beyond the basic plane by code point", {"\uFF41.jpg", "\U0001F600.jpg"}},
    };
    // Every adjacent pair is checked both ways and against itself, so PhotoNameBefore must be
    // strict. For example, 01.jpg comes before 1.jpg because the equal values 1 fall back to the
    // whole name, and '0' precedes '1'.
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (qsizetype i = 0; i + 1 < c.ordered.size(); ++i) {
            EXPECT_TRUE(PhotoNameBefore(c.ordered[i], c.ordered[i + 1]))
                << c.ordered[i].toStdString() << " before " << c.ordered[i + 1].toStdString();
            EXPECT_FALSE(PhotoNameBefore(c.ordered[i + 1], c.ordered[i]));
            EXPECT_FALSE(PhotoNameBefore(c.ordered[i], c.ordered[i]));
        }
        // However the directory listed them.
        std::mt19937 shuffle(7);
        // Five shuffles from a fixed seed make any failure repeat, and SortPhotoNames must give
        // back exactly the listed order each time.
        for (int round = 0; round < 5; ++round) {
            QStringList listed = c.ordered;
            std::shuffle(listed.begin(), listed.end(), shuffle);
            SortPhotoNames(listed);
            EXPECT_EQ(listed, c.ordered);
        }
    }
}

} // namespace
