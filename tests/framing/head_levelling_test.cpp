// Levelling a tilted head: which leans are turned, and where the head's
// measures stand once the picture is turned.
#include "framing/head_levelling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

HeadMeasure headLeaning(double roll)
{
    HeadMeasure head;
    head.face = QRectF(100, 100, 80, 100);
    head.eyeLineY = 140;
    head.faceCentreX = 140;
    head.hairTopY = 80;
    head.headWidth = 110;
    head.rollDegrees = roll;
    return head;
}

TEST(HeadLevelling, OnlyAHeadLeaningMoreThanADegreeAndUpToTwentyIsTurned)
{
    const struct {
        double roll;
        std::optional<double> turn;
    } cases[] = {
        {0.0, std::nullopt}, // also what the finder reports when it saw no eye pair
        {0.6, std::nullopt},
        {1.0, std::nullopt},
        {-1.0, std::nullopt},
        {1.2, -1.2},
        {-3.0, 3.0},
        {15.0, -15.0},
        {20.0, -20.0},
        {-20.0, 20.0},
        {20.5, std::nullopt},
        {-31.0, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> turn = LevellingTurn(headLeaning(c.roll));
        EXPECT_EQ(turn.has_value(), c.turn.has_value()) << c.roll;
        if (turn && c.turn) {
            EXPECT_DOUBLE_EQ(*turn, *c.turn) << c.roll;
        }
    }
}

TEST(HeadLevelling, TurningByNothingLeavesTheHeadWhereItIs)
{
    for (const double roll : {0.0, 7.0, -13.0})
        for (const QPointF centre : {QPointF(140, 140), QPointF(0, 0), QPointF(5000, -3000)}) {
            const HeadMeasure head = headLeaning(roll);
            const HeadMeasure turned = TurnedHeadMeasure(head, 0.0, centre);
            EXPECT_NEAR(turned.faceCentreX, head.faceCentreX, 1e-9);
            EXPECT_NEAR(turned.eyeLineY, head.eyeLineY, 1e-9);
            EXPECT_NEAR(turned.hairTopY, head.hairTopY, 1e-9);
            EXPECT_NEAR(turned.face.x(), head.face.x(), 1e-9);
            EXPECT_NEAR(turned.face.y(), head.face.y(), 1e-9);
            EXPECT_DOUBLE_EQ(turned.face.width(), head.face.width());
            EXPECT_DOUBLE_EQ(turned.face.height(), head.face.height());
            EXPECT_DOUBLE_EQ(turned.headWidth, head.headWidth);
            EXPECT_DOUBLE_EQ(turned.rollDegrees, head.rollDegrees);
        }
}

// The head of headLeaning: eye midpoint (140, 140), hair top 60 above it,
// face box 80 × 100 centred on (140, 150). Places worked out by hand.
TEST(HeadLevelling, ATurnedHeadStandsWhereTheTurnTakesIt)
{
    const struct {
        const char* name;
        double roll;
        double degrees;
        QPointF centre;
        QPointF eyes;       // the turned eye midpoint (faceCentreX, eyeLineY)
        QPointF faceCentre; // the turned face box's centre
        double rollAfter;
    } cases[] = {
        // Clockwise a quarter about the origin: (x, y) → (−y, x).
        {"quarter clockwise", 0.0, 90.0, {0, 0}, {-140, 140}, {-150, 140}, 90.0},
        // Counter-clockwise a quarter: (x, y) → (y, −x).
        {"quarter counter-clockwise", 0.0, -90.0, {0, 0}, {140, -140}, {150, -140}, -90.0},
        // A half turn about (100, 100): (x, y) → (200 − x, 200 − y).
        {"half about a point", 0.0, 180.0, {100, 100}, {60, 60}, {60, 50}, 180.0},
        // About the eyes: they stay; the face centre 10 below them swings to
        // (−10·sin 30°, 10·cos 30°) from them.
        {"levelling about the eyes", -30.0, 30.0, {140, 140}, {140, 140}, {135, 140 + 5 * std::sqrt(3.0)}, 0.0},
        // About the face centre: the eyes, 10 above it, swing to
        // (10·sin 8°, −10·cos 8°) from it when turned 8° clockwise.
        {"levelling about the face",
         -8.0,
         8.0,
         {140, 150},
         {140 + 10 * std::sin(8.0 * std::numbers::pi / 180), 150 - 10 * std::cos(8.0 * std::numbers::pi / 180)},
         {140, 150},
         0.0},
    };
    for (const auto& c : cases) {
        const HeadMeasure turned = TurnedHeadMeasure(headLeaning(c.roll), c.degrees, c.centre);
        EXPECT_NEAR(turned.faceCentreX, c.eyes.x(), 1e-9) << c.name;
        EXPECT_NEAR(turned.eyeLineY, c.eyes.y(), 1e-9) << c.name;
        EXPECT_NEAR(turned.hairTopY, c.eyes.y() - 60, 1e-9) << c.name;
        EXPECT_NEAR(turned.face.center().x(), c.faceCentre.x(), 1e-9) << c.name;
        EXPECT_NEAR(turned.face.center().y(), c.faceCentre.y(), 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(turned.face.width(), 80) << c.name;
        EXPECT_DOUBLE_EQ(turned.face.height(), 100) << c.name;
        EXPECT_DOUBLE_EQ(turned.headWidth, 110) << c.name;
        EXPECT_DOUBLE_EQ(turned.rollDegrees, c.rollAfter) << c.name;
    }
}

} // namespace
