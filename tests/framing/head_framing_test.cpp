#include "framing/head_framing.h"

#include "framing/frame_boxes.h"
#include "framing/view_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// A head by its width, the eye line's depth below the hair top, and where it stands.
HeadMeasure head(double width, double eyeBelowHair, double centreX, double hairTopY)
{
    HeadMeasure m;
    m.headWidth = width;
    m.faceCentreX = centreX;
    m.hairTopY = hairTopY;
    m.eyeLineY = hairTopY + eyeBelowHair;
    m.face = QRectF(centreX - 0.4 * width, m.eyeLineY - 0.4 * width, 0.8 * width, width);
    return m;
}

// A head as the finder sizes it by its face: `eyeToChin` below the eye line,
// as wide as the face's proportions make it, the crown where they put it.
HeadMeasure sizedByFace(double eyeToChin, double centreX, double eyeLineY)
{
    HeadMeasure m = head(kHeadWidthPerEyeToChin * eyeToChin, kCrownAbovePerEyeToChin * eyeToChin, centreX,
                         eyeLineY - kCrownAbovePerEyeToChin * eyeToChin);
    m.chinY = eyeLineY + eyeToChin;
    return m;
}

// The head in the crop: positions in output pixels, with the frame's corner
// at its whole pixel and the scaled picture at its whole size.
struct InFrame {
    double headWidth;
    double eyeToChin;
    double hairRow;
    double eyeRow;
    double faceCentre;
};

InFrame inFrame(const HeadMeasure& h, const HeadFraming& f, QSize picture)
{
    const QSize scaled = ScaledSize(picture, f.scale);
    const double sx = double(scaled.width()) / picture.width();
    const double sy = double(scaled.height()) / picture.height();
    return {h.headWidth * sx, h.eyeToChin() * sy, h.hairTopY * sy - f.frameTopLeft.y(), h.eyeLineY * sy - f.frameTopLeft.y(),
            h.faceCentreX * sx - f.frameTopLeft.x()};
}

void expectHeadRules(const HeadMeasure& h, const HeadFraming& f, QSize frame, QSize picture, bool width)
{
    const InFrame in = inFrame(h, f, picture);
    const double w = frame.width();
    const double ht = frame.height();
    if (width) {
        EXPECT_GE(in.headWidth, (kHeadWidthShare - kHeadWidthTolerance) * w);
        EXPECT_LE(in.headWidth, (kHeadWidthShare + kHeadWidthTolerance) * w);
        if (h.hasChin()) {
            const PlacementRanges r = PlacementRangesFor(frame);
            EXPECT_GE(in.eyeToChin, r.eyeToChinLeast);
            EXPECT_LE(in.eyeToChin, r.eyeToChinMost);
            EXPECT_NEAR(in.eyeToChin, kEyeToChinShare * w, 0.5);
        }
    }
    EXPECT_GE(in.hairRow, kHairTopLeastShare * ht);
    EXPECT_LE(in.hairRow, kHairTopMostShare * ht);
    EXPECT_GE(ht - in.eyeRow, kEyeLineLeastShareAboveBottom * ht);
    EXPECT_LE(std::abs(in.faceCentre - w / 2.0), 0.5);
}

QList<QSize> presetFrames()
{
    QList<QSize> frames;
    for (const SizeType& t : SizeTypes()) {
        if (!t.size.isEmpty())
            frames.append(t.size);
    }
    return frames;
}

struct HeadCase {
    const char* name;
    QSize picture;
    HeadMeasure head;
    friend void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }
};

class HeadRulesTest : public ::testing::TestWithParam<HeadCase> {};

// Heads well inside their pictures: every preset frame gets the head width,
// the hair top, the eye line and the centring, counted in whole pixels.
TEST_P(HeadRulesTest, EveryPresetSizeHoldsTheRules)
{
    const HeadCase& c = GetParam();
    for (const QSize frame : presetFrames()) {
        SCOPED_TRACE(testing::Message() << frame.width() << "x" << frame.height());
        const std::optional<HeadFraming> f = FrameHead(c.head, frame, c.picture);
        ASSERT_TRUE(f.has_value());
        EXPECT_TRUE(f->headWidthHeld);
        EXPECT_FALSE(f->tooEnlarged);
        expectHeadRules(c.head, *f, frame, c.picture, true);
        // Nothing blank: the frame lies inside the scaled picture.
        const QSize scaled = ScaledSize(c.picture, f->scale);
        EXPECT_GE(f->frameTopLeft.x(), 0);
        EXPECT_GE(f->frameTopLeft.y(), 0);
        EXPECT_LE(f->frameTopLeft.x() + frame.width(), scaled.width());
        EXPECT_LE(f->frameTopLeft.y() + frame.height(), scaled.height());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heads, HeadRulesTest,
    ::testing::Values(HeadCase{"large photo, reduced", {3000, 4000}, head(700, 480, 1500, 1200)},
                      HeadCase{"small photo, enlarged", {600, 800}, head(190, 130, 300, 150)},
                      HeadCase{"off-centre face, odd sizes", {2999, 3001}, head(611.3, 402.7, 1203.6, 977.2)},
                      HeadCase{"short head", {3000, 4000}, head(700, 250, 1500, 1200)},
                      HeadCase{"long head, within what the tolerances absorb", {3000, 4000},
                               head(700, 760, 1500, 1200)},
                      HeadCase{"sized by its face", {3000, 4000}, sizedByFace(460, 1500, 1700)},
                      HeadCase{"sized by its face, small photo", {600, 800}, sizedByFace(125.3, 290.5, 320)}));

// The resident-ID size, 358 × 441: how a long head is fitted, step by step.
struct LongHeadCase {
    const char* name;
    double eyeBelowHair; // for a head 700 wide
    bool scaleKept;      // the head keeps its aimed width
    bool hairAtMiddle;   // the hair top stays in the middle of its band
    bool widthHeld;
    friend void PrintTo(const LongHeadCase& c, std::ostream* os) { *os << c.name; }
};

class LongHeadTest : public ::testing::TestWithParam<LongHeadCase> {};

TEST_P(LongHeadTest, TheHairRisesThenTheScaleShrinks)
{
    const LongHeadCase& c = GetParam();
    const QSize frame(358, 441);
    const QSize picture(3000, 4000);
    const HeadMeasure h = head(700, c.eyeBelowHair, 1500, 1200);
    const std::optional<HeadFraming> f = FrameHead(h, frame, picture);
    ASSERT_TRUE(f.has_value());
    const double aimed = kHeadWidthShare * frame.width() / h.headWidth;
    EXPECT_EQ(std::abs(f->scale - aimed) < 1e-12, c.scaleKept) << f->scale << " " << aimed;
    if (!c.scaleKept) {
        EXPECT_LT(f->scale, aimed);
    }
    const InFrame in = inFrame(h, *f, picture);
    EXPECT_EQ(std::abs(in.hairRow - 14.0) <= 0.5, c.hairAtMiddle) << in.hairRow;
    EXPECT_EQ(f->headWidthHeld, c.widthHeld);
    expectHeadRules(h, *f, frame, picture, c.widthHeld);
    if (!c.widthHeld) {
        EXPECT_LT(in.headWidth, 193);
    }
}

// At 207 pixels for a head 700 wide, the eye line may lie 219 pixels below a
// hair top at 14, 225 below one at 7.5 (half a pixel kept for rounding).
INSTANTIATE_TEST_SUITE_P(
    Cases, LongHeadTest,
    ::testing::Values(LongHeadCase{"room to spare", 600, true, true, true},
                      LongHeadCase{"the hair rises in its band", 222.0 * 700 / 207, true, false, true},
                      LongHeadCase{"the scale shrinks within the tolerance", 235.0 * 700 / 207, false, false, true},
                      LongHeadCase{"beyond the tolerance", 1400, false, false, false}));

// Which sides of the frame a case expects past the photo.
enum Side { kNone = 0, kTop = 1, kBottom = 2, kLeft = 4, kRight = 8 };

int sidesOf(const FrameOverhang& o)
{
    return (o.top > 0 ? kTop : 0) | (o.bottom > 0 ? kBottom : 0) | (o.left > 0 ? kLeft : 0) | (o.right > 0 ? kRight : 0);
}

struct PlacementCase {
    const char* name;
    QSize picture;
    HeadMeasure head;
    int sidesPast;     // where the frame still leaves the photo
    bool headAsAimed;  // the hair at the middle of its band and the face centred (zoom may differ)
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

// The head within the ranges the standard accepts for `frame`.
void expectWithinRanges(const InFrame& in, QSize frame)
{
    const PlacementRanges r = PlacementRangesFor(frame);
    EXPECT_GE(in.headWidth, r.headWidthLeast);
    EXPECT_LE(in.headWidth, r.headWidthMost);
    EXPECT_GE(in.hairRow, r.hairTopLeast);
    EXPECT_LE(in.hairRow, r.hairTopMost);
    EXPECT_LE(in.eyeRow, r.eyeLineLowest);
    EXPECT_LE(std::abs(in.faceCentre - frame.width() / 2.0), r.centringSlack);
}

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// Near an edge the placement moves within the ranges until the frame lies on
// the photo; where no placement within them does, the head still keeps its
// ranges and the overhang says where the photo ends.
TEST_P(PlacementTest, TheHeadKeepsItsRangesAndTheOverhangIsTold)
{
    const PlacementCase& c = GetParam();
    for (const QSize frame : presetFrames()) {
        SCOPED_TRACE(testing::Message() << frame.width() << "x" << frame.height());
        const std::optional<HeadFraming> f = FrameHead(c.head, frame, c.picture);
        ASSERT_TRUE(f.has_value());
        EXPECT_FALSE(f->tooEnlarged);
        const PlacementRanges r = PlacementRangesFor(frame);
        const InFrame in = inFrame(c.head, *f, c.picture);
        expectWithinRanges(in, frame);
        if (c.headAsAimed) {
            EXPECT_LE(std::abs(in.hairRow - (r.hairTopLeast + r.hairTopMost) / 2.0), 0.5);
            EXPECT_LE(std::abs(in.faceCentre - frame.width() / 2.0), 0.5);
        }
        // The overhang is exactly the frame's part past the scaled picture.
        const QSize scaled = ScaledSize(c.picture, f->scale);
        const QRect onPhoto = QRect(f->frameTopLeft, frame) & QRect(QPoint(0, 0), scaled);
        EXPECT_EQ(f->overhang.top, onPhoto.top() - f->frameTopLeft.y());
        EXPECT_EQ(f->overhang.left, onPhoto.left() - f->frameTopLeft.x());
        EXPECT_EQ(f->overhang.bottom, f->frameTopLeft.y() + frame.height() - 1 - onPhoto.bottom());
        EXPECT_EQ(f->overhang.right, f->frameTopLeft.x() + frame.width() - 1 - onPhoto.right());
        EXPECT_EQ(sidesOf(f->overhang), c.sidesPast)
            << f->overhang.top << " " << f->overhang.bottom << " " << f->overhang.left << " " << f->overhang.right;
    }
}

// A head 700 wide is aimed at a scale that puts its centre 605 pixels from
// the frame's left edge and its hair top 47 pixels below the frame's top.
INSTANTIATE_TEST_SUITE_P(
    Placements, PlacementTest,
    ::testing::Values(PlacementCase{"well inside", {3000, 4000}, head(700, 480, 1500, 1200), kNone, true},
                      PlacementCase{"near the left edge: a little more zoom", {3000, 4000},
                                    head(700, 480, 590, 1200), kNone, true},
                      PlacementCase{"near the right edge: a little more zoom", {3000, 4000},
                                    head(700, 480, 2410, 1200), kNone, true},
                      PlacementCase{"hair near the top: the hair rises in its band", {3000, 4000},
                                    head(700, 480, 1500, 40), kNone, false},
                      PlacementCase{"face at the left edge", {3000, 4000}, head(700, 480, 200, 1200), kLeft, false},
                      PlacementCase{"face at the right edge", {3000, 4000}, head(700, 480, 2850, 1200), kRight,
                                    false},
                      PlacementCase{"hair at the top edge", {3000, 4000}, head(700, 480, 1500, 0), kTop, false},
                      PlacementCase{"chin close to the bottom", {3000, 1700}, head(700, 480, 1500, 1000), kBottom,
                                    false},
                      PlacementCase{"top-left corner", {3000, 4000}, head(700, 480, 100, 0), kTop | kLeft, false},
                      PlacementCase{"a photo smaller than the frame", {500, 560}, head(330, 220, 260, 40),
                                    kBottom | kLeft | kRight, false}));

struct TurnedPlacementCase {
    const char* name;
    QSize picture;
    HeadMeasure head; // as it stands once the photo is turned
    double degrees;
    int sidesPast;
    friend void PrintTo(const TurnedPlacementCase& c, std::ostream* os) { *os << c.name; }
};

class TurnedPlacementTest : public ::testing::TestWithParam<TurnedPlacementCase> {};

// With the photo to be turned about the face, the placement keeps the frame
// within the turned photo, whose edges the turn tilts: the overhang names
// the edges of the photo that frame pixels lie past, found here pixel by
// pixel, and the head keeps its ranges.
TEST_P(TurnedPlacementTest, TheFrameStaysWithinTheTurnedPhotoOrSaysWhere)
{
    const TurnedPlacementCase& c = GetParam();
    const QPointF centre(c.head.faceCentreX, c.head.eyeLineY);
    for (const QSize frame : presetFrames()) {
        SCOPED_TRACE(testing::Message() << frame.width() << "x" << frame.height());
        const std::optional<HeadFraming> f = FrameHead(c.head, frame, c.picture, PhotoTurn{c.degrees, centre});
        ASSERT_TRUE(f.has_value());
        expectWithinRanges(inFrame(c.head, *f, c.picture), frame);

        // Each pixel centre of the frame turned back onto the unturned scaled photo.
        const QSize scaled = ScaledSize(c.picture, f->scale);
        const double sx = double(scaled.width()) / c.picture.width();
        const double sy = double(scaled.height()) / c.picture.height();
        const QPointF about(centre.x() * sx, centre.y() * sy);
        const double a = -c.degrees * std::numbers::pi / 180.0;
        int sides = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const double px = f->frameTopLeft.x() + x + 0.5 - about.x();
                const double py = f->frameTopLeft.y() + y + 0.5 - about.y();
                const double ux = about.x() + px * std::cos(a) - py * std::sin(a);
                const double uy = about.y() + px * std::sin(a) + py * std::cos(a);
                if (ux >= 0 && uy >= 0 && ux <= scaled.width() && uy <= scaled.height())
                    continue;
                // Off the photo: past which of its edges.
                sides |= uy < 0 ? kTop : uy > scaled.height() ? kBottom : ux < 0 ? kLeft : kRight;
            }
        EXPECT_EQ(sides, c.sidesPast);
        EXPECT_EQ(sidesOf(f->overhang), c.sidesPast)
            << f->overhang.top << " " << f->overhang.bottom << " " << f->overhang.left << " " << f->overhang.right;
    }
}

// The head 700 wide in a photo of 3000 × 4000, turned by a few degrees about
// its eyes' middle.
INSTANTIATE_TEST_SUITE_P(
    Placements, TurnedPlacementTest,
    ::testing::Values(
        TurnedPlacementCase{"well inside, turned 15°", {3000, 4000}, head(700, 480, 1500, 1200), 15.0, kNone},
        TurnedPlacementCase{"hair near the top, turned 10°: the photo's top edge tilts into the frame", {3000, 4000},
                            head(700, 480, 1000, 60), 10.0, kTop},
        TurnedPlacementCase{"the same turned −10°", {3000, 4000}, head(700, 480, 1000, 60), -10.0, kTop},
        TurnedPlacementCase{"the same turned 2°: the hair moves up in its band instead", {3000, 4000},
                            head(700, 480, 1000, 60), 2.0, kNone},
        TurnedPlacementCase{"chin close to the bottom, turned 8°", {3000, 1700}, head(700, 480, 1500, 1000), 8.0,
                            kBottom}));

struct EnlargementCase {
    double scale; // the scale the head width asks for
    bool refused;
};

TEST(HeadFraming, AHeadEnlargedMoreThanOneAndAHalfTimesIsRefused)
{
    for (const QSize frame : presetFrames()) {
        for (const EnlargementCase c : {EnlargementCase{0.3, false}, EnlargementCase{1.0, false},
                                        EnlargementCase{1.49, false}, EnlargementCase{1.51, true},
                                        EnlargementCase{4.0, true}}) {
            SCOPED_TRACE(testing::Message() << frame.width() << "x" << frame.height() << " at " << c.scale);
            const double width = kHeadWidthShare * frame.width() / c.scale;
            const std::optional<HeadFraming> f = FrameHead(head(width, 0.6 * width, 1000, 400), frame, {2000, 2800});
            ASSERT_TRUE(f.has_value());
            EXPECT_NEAR(f->scale, c.scale, 1e-9);
            EXPECT_EQ(f->tooEnlarged, c.refused);
        }
    }
    EXPECT_EQ(HeadTooSmallMessage(), QStringLiteral("图片分辨率不足，头像放大后会模糊。"));
}

// The finder measures a reduced copy; carried over to the whole picture the
// head frames as if measured there.
TEST(HeadFraming, AHeadMeasuredOnAReducedCopyFramesAsOnTheWhole)
{
    const QSize whole(3000, 4000);
    const HeadMeasure onWhole = head(700, 480, 1500, 1200);
    for (const double reduced : {0.25, 0.2, 1.0 / 3.0}) {
        SCOPED_TRACE(reduced);
        HeadMeasure onCopy = head(700 * reduced, 480 * reduced, 1500 * reduced, 1200 * reduced);
        onCopy.face = QRectF(onWhole.face.topLeft() * reduced, onWhole.face.size() * reduced);
        const HeadMeasure carried = ScaledHeadMeasure(onCopy, 1.0 / reduced, 1.0 / reduced);
        EXPECT_NEAR(carried.face.left(), onWhole.face.left(), 1e-9);
        EXPECT_NEAR(carried.face.bottom(), onWhole.face.bottom(), 1e-9);
        for (const QSize frame : presetFrames()) {
            const std::optional<HeadFraming> a = FrameHead(carried, frame, whole);
            const std::optional<HeadFraming> b = FrameHead(onWhole, frame, whole);
            ASSERT_TRUE(a.has_value() && b.has_value());
            EXPECT_NEAR(a->scale, b->scale, 1e-12);
            EXPECT_EQ(a->frameTopLeft, b->frameTopLeft);
        }
    }
    // Across with the first factor, down with the second.
    const HeadMeasure stretched = ScaledHeadMeasure(onWhole, 2.0, 3.0);
    EXPECT_DOUBLE_EQ(stretched.headWidth, 2.0 * onWhole.headWidth);
    EXPECT_DOUBLE_EQ(stretched.faceCentreX, 2.0 * onWhole.faceCentreX);
    EXPECT_DOUBLE_EQ(stretched.eyeLineY, 3.0 * onWhole.eyeLineY);
    EXPECT_DOUBLE_EQ(stretched.hairTopY, 3.0 * onWhole.hairTopY);
    EXPECT_EQ(stretched.face, QRectF(2.0 * onWhole.face.left(), 3.0 * onWhole.face.top(), 2.0 * onWhole.face.width(),
                                     3.0 * onWhole.face.height()));
}

TEST(HeadFraming, WhatIsNotAHeadGetsNoFraming)
{
    const QSize frame(358, 441);
    const QSize picture(1000, 1000);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    HeadMeasure noWidth = head(300, 200, 500, 300);
    noWidth.headWidth = 0;
    HeadMeasure eyesAboveHair = head(300, 200, 500, 300);
    eyesAboveHair.eyeLineY = 250;
    HeadMeasure notANumber = head(300, 200, 500, 300);
    notANumber.faceCentreX = nan;
    for (const HeadMeasure& m : {noWidth, eyesAboveHair, notANumber})
        EXPECT_FALSE(FrameHead(m, frame, picture).has_value());
    EXPECT_FALSE(FrameHead(head(300, 200, 500, 300), QSize(0, 441), picture).has_value());
    EXPECT_FALSE(FrameHead(head(300, 200, 500, 300), frame, QSize()).has_value());
}

struct AxisCase {
    const char* name;
    int scaled;
    int view;
    int frameInPicture;
    int frameInView;
    int expectedInView;
    friend void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }
};

class PlaceFrameTest : public ::testing::TestWithParam<AxisCase> {};

// The view laid out with the ratio shows the framed pixel at the frame's edge.
TEST_P(PlaceFrameTest, TheFramedPixelIsUnderTheFrame)
{
    const AxisCase& c = GetParam();
    const FramedAxis placed = PlaceFrameOnAxis(c.scaled, c.view, c.frameInPicture, c.frameInView);
    EXPECT_EQ(placed.frameInView, c.expectedInView);
    double ratio = placed.scrollRatio;
    const AxisLayout layout = LayoutAxis(c.scaled, c.view, ratio);
    EXPECT_EQ(placed.frameInView - layout.margin + layout.position, c.frameInPicture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceFrameTest,
    ::testing::Values(AxisCase{"scrolls, the frame stays", 3000, 900, 1200, 300, 300},
                      AxisCase{"scrolled to the start", 3000, 900, 100, 300, 100},
                      AxisCase{"exactly at the start", 3000, 900, 300, 300, 300},
                      AxisCase{"scrolled to the end", 3000, 900, 2700, 300, 600},
                      AxisCase{"exactly at the end", 3000, 900, 2400, 300, 300},
                      AxisCase{"one pixel of scrolling", 901, 900, 1, 0, 0},
                      AxisCase{"centred, the frame moves", 600, 900, 40, 300, 190},
                      AxisCase{"as large as the view", 900, 900, 40, 300, 40},
                      AxisCase{"frame beyond a small picture", 300, 900, -29, 100, 271},
                      AxisCase{"frame larger than the view", 5000, 400, 2000, 10, 10}));

} // namespace
