// The backdrop colours as the settings and the command line write them, and
// the region of the scaled picture the change works on.
#include "framing/backdrop_colours.h"
#include "framing/backdrop_region.h"

#include <gtest/gtest.h>

namespace {

TEST(BackdropColours, TextsReadAsTheyAreMeant)
{
    struct Case {
        const char* text;
        bool words;
        std::optional<QColor> colour;
    };
    const Case cases[] = {
        {"438EDB", false, QColor(67, 142, 219)},
        {"ff0000", false, QColor(255, 0, 0)},
        {"0AC81E", true, QColor(10, 200, 30)},
        {"blue", true, QColor(67, 142, 219)},
        {"White", true, QColor(255, 255, 255)},
        {"RED", true, QColor(255, 0, 0)},
        {"blue", false, std::nullopt}, // the settings hold digits only
        {"#438EDB", true, std::nullopt},
        {"438EDB0", true, std::nullopt},
        {"+38EDB", true, std::nullopt},
        {" 38EDB", true, std::nullopt},
        {"43 8ED", true, std::nullopt},
        {"GGGGGG", true, std::nullopt},
        {"", true, std::nullopt},
        {"green", true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackdropColourFromText(QString::fromUtf8(c.text), c.words), c.colour) << c.text;
    EXPECT_EQ(BackdropColourText(QColor(10, 200, 30)), QStringLiteral("0AC81E"));
}

TEST(BackdropColours, RegionIsTheFrameWithRoomAroundItWithinThePicture)
{
    const QSize scaled(2000, 1500);
    EXPECT_EQ(BackdropRegion(QRect(800, 500, 300, 400), scaled), QRect(500, 300, 900, 800));
    // At the picture's edges, what lies on it.
    EXPECT_EQ(BackdropRegion(QRect(100, 50, 300, 400), scaled), QRect(0, 0, 700, 650));
    EXPECT_EQ(BackdropRegion(QRect(1800, 1300, 300, 400), scaled), QRect(1500, 1100, 500, 400));
    // A picture smaller than the region: all of it.
    EXPECT_EQ(BackdropRegion(QRect(50, 40, 300, 400), QSize(400, 500)), QRect(0, 0, 400, 500));
    // A frame off the picture: nothing.
    EXPECT_TRUE(BackdropRegion(QRect(3000, 40, 300, 400), scaled).isEmpty());
}

} // namespace
