// Levelling on the portrait photographs with the real finder. A portrait
// tilted by a few degrees and turned back at an output's scale is the upright
// portrait again; levelled by the roll the finder measures, most of the lean
// is gone and the head is found where the turned measure puts it.
#include "framing/head_levelling.h"
#include "framing/picture_turning.h"
#include "framing/view_geometry.h"
#include "imaging/face/opencv_face_finder.h"
#include "support/portraits.h"
#include "support/tilted_portraits.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A turned crop with what lies beyond the photo filled, as the caller fills it.
QImage filled(const QImage& turned, QRgb colour)
{
    QImage out(turned.size(), QImage::Format_RGB32);
    out.fill(colour);
    QPainter(&out).drawImage(0, 0, turned);
    return out;
}

// The scale the levelled picture is made at: a reduction, as a portrait is framed.
constexpr double kScale = 0.7;
// The portrait is widened by this much each side before it is tilted.
constexpr int kMargin = 150;

struct LevellingCase {
    const char* portrait;
    double tilt;
    friend void PrintTo(const LevellingCase& c, std::ostream* os) { *os << c.portrait << " " << c.tilt << "°"; }
};

// A portrait upright and tilted, with what the finder finds on the upright
// one at kScale.
struct Scene {
    QImage upright;
    QImage picture; // tilted by the case's tilt about tiltCentre, the eyes' middle
    QPointF tiltCentre;
    QRect whole;    // the scaled picture's pixels
    HeadMeasure level;
};

Scene SceneOf(const LevellingCase& c, OpenCvFaceFinder& finder)
{
    const Portrait* portrait = nullptr;
    for (const Portrait& p : Portraits())
        if (QLatin1String(p.name) == QLatin1String(c.portrait))
            portrait = &p;
    EXPECT_NE(portrait, nullptr);
    Scene scene;
    if (!portrait)
        return scene;
    scene.upright = WidenedPicture(LoadPortrait(*portrait), kMargin);
    scene.tiltCentre = QPointF(portrait->eyeMiddleX + kMargin, portrait->eyeLineY + kMargin);
    scene.picture = TiltedPicture(scene.upright, c.tilt, scene.tiltCentre);
    scene.whole = QRect(QPoint(0, 0), ScaledSize(scene.upright.size(), kScale));
    const FaceResult level = finder.find(TurnedScaledRegion(scene.upright, kScale, 0.0, {}, scene.whole));
    EXPECT_EQ(level.finding, FaceFinding::Found);
    scene.level = level.head;
    return scene;
}

// The tilted picture turned by `degrees` about `centre` at kScale, found again.
FaceResult FoundTurned(OpenCvFaceFinder& finder, const Scene& scene, double degrees, QPointF centre)
{
    return finder.find(
        filled(TurnedScaledRegion(scene.picture, kScale, degrees, centre, scene.whole), scene.picture.pixel(2, 2)));
}

QPointF FaceCentreOf(const HeadMeasure& head)
{
    return {head.faceCentreX, head.eyeLineY};
}

class PortraitLevellingTest : public ::testing::TestWithParam<LevellingCase> {};

// Turned back by its tilt, the head is the upright portrait's again at that
// scale, pixel for pixel but for the two resamplings.
TEST_P(PortraitLevellingTest, TurnedBackByItsTiltTheHeadIsTheUprightOne)
{
    const LevellingCase& c = GetParam();
    OpenCvFaceFinder finder;
    ASSERT_TRUE(finder.available());
    const Scene scene = SceneOf(c, finder);
    // The head at the scale: a head's width either side of the eyes' middle, from the hair top down.
    const QPointF eyes = FaceCentreOf(scene.level);
    const double width = scene.level.headWidth;
    const QRect head = QRectF(eyes.x() - width, scene.level.hairTopY, 2 * width, 2 * width).toRect() & scene.whole;
    const QImage upright = TurnedScaledRegion(scene.upright, kScale, 0.0, {}, head);
    const QImage levelled = TurnedScaledRegion(scene.picture, kScale, -c.tilt, scene.tiltCentre, head);
    ASSERT_TRUE(WhollyOnPhoto(levelled));
    const double unturned = MeanGreyDifference(TurnedScaledRegion(scene.picture, kScale, 0.0, {}, head), upright);
    const double apart = MeanGreyDifference(levelled, upright);
    // Left tilted, the head lies 14 grey levels or more away from the upright one.
    EXPECT_GE(unturned, 10.0);
    EXPECT_LE(apart, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PortraitLevellingTest,
                         ::testing::Values(LevellingCase{"grace_hopper", 3}, LevellingCase{"grace_hopper", -3},
                                           LevellingCase{"grace_hopper", 8}, LevellingCase{"grace_hopper", -8},
                                           LevellingCase{"grace_hopper", 15}, LevellingCase{"grace_hopper", -15},
                                           LevellingCase{"astronaut", 3}, LevellingCase{"astronaut", -3},
                                           LevellingCase{"astronaut", 8}, LevellingCase{"astronaut", -8},
                                           LevellingCase{"astronaut", 15}, LevellingCase{"astronaut", -15}));

class PortraitMeasuredLevellingTest : public ::testing::TestWithParam<LevellingCase> {};

// Levelled by the roll the finder measures: the turn is the tilt within the
// finder's eye-line precision (its eye boxes put the roll a few degrees out),
// most of the lean is gone, and the head is found where the turned measure
// puts it.
TEST_P(PortraitMeasuredLevellingTest, LevelledByTheMeasuredRollItStandsWhereTheTurnedMeasureSays)
{
    const LevellingCase& c = GetParam();
    OpenCvFaceFinder finder;
    ASSERT_TRUE(finder.available());
    const Scene scene = SceneOf(c, finder);
    const FaceResult found = finder.find(scene.picture);
    ASSERT_EQ(found.finding, FaceFinding::Found);
    const std::optional<double> turn = LevellingTurn(found.head);
    ASSERT_TRUE(turn.has_value()) << "roll " << found.head.rollDegrees;
    EXPECT_NEAR(*turn, -c.tilt, 5.0);

    const QPointF centre = FaceCentreOf(found.head);
    const FaceResult again = FoundTurned(finder, scene, *turn, centre);
    ASSERT_EQ(again.finding, FaceFinding::Found);
    EXPECT_LT(std::abs(again.head.rollDegrees), std::abs(found.head.rollDegrees) / 2);
    const double sx = double(scene.whole.width()) / scene.picture.width();
    const double sy = double(scene.whole.height()) / scene.picture.height();
    const HeadMeasure predicted =
        TurnedHeadMeasure(ScaledHeadMeasure(found.head, sx, sy), *turn, QPointF(centre.x() * sx, centre.y() * sy));
    EXPECT_NEAR(again.head.faceCentreX, predicted.faceCentreX, 4.0);
    EXPECT_NEAR(again.head.eyeLineY, predicted.eyeLineY, 4.0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PortraitMeasuredLevellingTest,
                         ::testing::Values(LevellingCase{"grace_hopper", 8}, LevellingCase{"grace_hopper", -8},
                                           LevellingCase{"grace_hopper", 15}, LevellingCase{"grace_hopper", -15},
                                           LevellingCase{"astronaut", 8}, LevellingCase{"astronaut", -8},
                                           LevellingCase{"astronaut", 15}, LevellingCase{"astronaut", -15}));

class PortraitRollTest : public ::testing::TestWithParam<LevellingCase> {};

// The roll the finder reads is the eye line's to within a degree: the
// portrait's own (measured by hand on its pupils) and the tilt added to it;
// levelled by that roll, the finder reads the eyes level.
TEST_P(PortraitRollTest, TheRollIsTheEyeLinesWithinADegreeAndLevelledItReadsLevel)
{
    const LevellingCase& c = GetParam();
    OpenCvFaceFinder finder;
    ASSERT_TRUE(finder.available());
    const Scene scene = SceneOf(c, finder);
    const Portrait* portrait = nullptr;
    for (const Portrait& p : Portraits())
        if (QLatin1String(p.name) == QLatin1String(c.portrait))
            portrait = &p;
    ASSERT_NE(portrait, nullptr);
    const FaceResult found = finder.find(scene.picture);
    ASSERT_EQ(found.finding, FaceFinding::Found);
    EXPECT_NEAR(found.head.rollDegrees, portrait->rollDegrees + c.tilt, 1.0);

    const double turn = LevellingTurn(found.head).value_or(0.0);
    const FaceResult again = FoundTurned(finder, scene, turn, FaceCentreOf(found.head));
    ASSERT_EQ(again.finding, FaceFinding::Found);
    EXPECT_LE(std::abs(again.head.rollDegrees), 1.0) << "turned by " << turn;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PortraitRollTest,
    ::testing::Values(LevellingCase{"grace_hopper", 0}, LevellingCase{"grace_hopper", 3},
                      LevellingCase{"grace_hopper", -3}, LevellingCase{"grace_hopper", 8},
                      LevellingCase{"grace_hopper", -8}, LevellingCase{"grace_hopper", 15},
                      LevellingCase{"grace_hopper", -15}, LevellingCase{"astronaut", 0}, LevellingCase{"astronaut", 3},
                      LevellingCase{"astronaut", -3}, LevellingCase{"astronaut", 8}, LevellingCase{"astronaut", -8},
                      LevellingCase{"astronaut", 15}, LevellingCase{"astronaut", -15}));

} // namespace
