// A class list's names for the unattended batch: the column's heading is no
// student's name, and a list that does not match the folder is told.
#include "unattended/class_list_names.h"

#include "support/class_list_book.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassListNames, AFirstRowThatIsTheColumnsHeadingIsLeftOut)
{
    // Each case gives the column as written into the book, the heading the reader must report
    // (empty when no row is dropped), and the names that must be left after it.
    struct Case {
        QStringList column;
        QString heading;
        QStringList names;
    };
    const QString a = QStringLiteral("王芳");
    const QString b = QStringLiteral("李娜");
    // The fourth case shows the reported heading is trimmed: " 学生 姓名： " comes back as "学生 姓名：". A
    // heading word in a later row is kept as a name. "姓名甲" is not taken for a heading, so only the
    // first row is tested and the whole cell must match.
    const Case cases[] = {
        {{QStringLiteral("姓名"), a, b}, QStringLiteral("姓名"), {a, b}},
        {{QStringLiteral("名字"), a, b}, QStringLiteral("名字"), {a, b}},
        {{QStringLiteral("Name"), a, b}, QStringLiteral("Name"), {a, b}},
        {{QStringLiteral(" 学生 姓名： "), a, b}, QStringLiteral("学生 姓名："), {a, b}},
        {{QStringLiteral("Student name:"), a, b}, QStringLiteral("Student name:"), {a, b}},
        {{a, b}, {}, {a, b}},
        {{a, QStringLiteral("姓名"), b}, {}, {a, QStringLiteral("姓名"), b}},
        {{QStringLiteral("姓名甲"), b}, {}, {QStringLiteral("姓名甲"), b}},
    };
    // The same book path is used for every case, and it is written again before each read.
    TempFolder folder;
    const QString book = folder.file(QStringLiteral("名单.xlsx"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column.join(u'|').toStdString());
        ASSERT_TRUE(WriteClassListBook(book, c.column));
        const ClassListNames read = ReadClassListNames(book, {}, {});
        // An error must be empty for every case here; the message is streamed so a failure shows
        // it.
        EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        EXPECT_EQ(read.heading, c.heading) << read.heading.toStdString();
        EXPECT_EQ(read.names, c.names) << read.names.join(u'|').toStdString();
    }

    // A column holding nothing but its heading leaves zero names, which the reader reports as an
    // error rather than as an empty list.
    ASSERT_TRUE(WriteClassListBook(book, {QStringLiteral("姓名")}));
    EXPECT_EQ(ReadClassListNames(book, {}, {}).error, QStringLiteral("名单的这一列没有姓名。"))
        << "a heading alone names nobody";
    // The note for a skipped heading quotes the heading's text between Chinese quotation marks.
    EXPECT_EQ(ClassListHeadingText(QStringLiteral("姓名")), QStringLiteral("名单第一行“姓名”是表头，已跳过。"));
}

TEST(ClassListNames, ADifferentNumberOfNamesAndPhotosIsToldWithBothCounts)
{
    // Each case gives a count of names, a count of photos and the expected text, which is empty
    // when the counts agree.
    struct Case {
        int names;
        int photos;
        QString text;
    };
    // With 40 names and 45 photos, the photos from number 41 (names + 1) on take sequence numbers.
    // With 45 names and 40 photos, the text counts 45 − 40 = 5 unused names.
    const Case cases[] = {
        {40, 40, {}},
        {40, 45, QStringLiteral("名单有 40 个姓名，照片文件夹中有 45 张照片，数目不一致，第 41 张起的照片将以序号命名。")},
        {45, 40, QStringLiteral("名单有 45 个姓名，照片文件夹中有 40 张照片，数目不一致，名单的最后 5 个姓名将用不上。")},
    };
    // The text is computed a second time only so that a failure prints what was actually produced.
    for (const Case& c : cases)
        EXPECT_EQ(ClassListCountText(c.names, c.photos), c.text)
            << c.names << " names, " << c.photos << " photos: " << ClassListCountText(c.names, c.photos).toStdString();
}

} // namespace
