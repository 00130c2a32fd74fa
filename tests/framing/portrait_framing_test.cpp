// The face finder and the framing rule together, on the portrait photographs:
// the crop the framing gives holds the head as the rule wants it, measured
// both by hand (the fixtures' known heads) and by the finder again on the crop.
#include "framing/frame_boxes.h"
#include "framing/head_framing.h"
#include "framing/view_geometry.h"
#include "imaging/face/opencv_face_finder.h"
#include "support/portraits.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The output the framing gives: the picture scaled at the framing's scale,
// the frame's rectangle copied out of it.
QImage CropOf(const QImage& picture, const HeadFraming& framing, QSize frame)
{
    const QImage scaled =
        picture.scaled(ScaledSize(picture.size(), framing.scale), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled.copy(QRect(framing.frameTopLeft, frame));
}

struct FramingCase {
    const char* portrait;
    QSize frame;
    bool refused; // the head would be enlarged more than 1.5×
    friend void PrintTo(const FramingCase& c, std::ostream* os)
    {
        *os << c.portrait << " " << c.frame.width() << "x" << c.frame.height();
    }
};

class PortraitFramingTest : public ::testing::TestWithParam<FramingCase> {};

TEST_P(PortraitFramingTest, TheCropHoldsTheHeadAsTheRuleWants)
{
    const FramingCase& c = GetParam();
    const Portrait* portrait = nullptr;
    for (const Portrait& p : Portraits())
        if (QLatin1String(p.name) == QLatin1String(c.portrait))
            portrait = &p;
    ASSERT_NE(portrait, nullptr);
    const QImage picture = LoadPortrait(*portrait);
    OpenCvFaceFinder finder;
    const FaceResult found = finder.find(picture);
    ASSERT_EQ(found.finding, FaceFinding::Found);
    const std::optional<HeadFraming> framing = FrameHead(found.head, c.frame, picture.size());
    ASSERT_TRUE(framing.has_value());
    EXPECT_EQ(framing->tooEnlarged, c.refused) << framing->scale;

    const double w = c.frame.width();
    const double least = (kHeadWidthShare - kHeadWidthTolerance) * w;
    const double most = (kHeadWidthShare + kHeadWidthTolerance) * w;
    // The head measured by hand, carried into the crop.
    const QSize scaled = ScaledSize(picture.size(), framing->scale);
    const double sx = double(scaled.width()) / picture.width();
    EXPECT_NEAR(portrait->eyeMiddleX * sx - framing->frameTopLeft.x(), w / 2.0, 8.0);
    EXPECT_GE(portrait->headWidth * sx, least);
    EXPECT_LE(portrait->headWidth * sx, most);
    const double h = c.frame.height();
    const double sy = double(scaled.height()) / picture.height();
    const double hairRow = portrait->hairTopY * sy - framing->frameTopLeft.y();
    EXPECT_GE(hairRow, kHairTopLeastShare * h);
    EXPECT_LE(hairRow, kHairTopMostShare * h);
    EXPECT_GE(h - (portrait->eyeLineY * sy - framing->frameTopLeft.y()), kEyeLineLeastShareAboveBottom * h);

    // The finder on the crop finds the head centred and as wide as the rule wants.
    const QImage crop = CropOf(picture, *framing, c.frame);
    ASSERT_EQ(crop.size(), c.frame);
    const FaceResult again = finder.find(crop);
    ASSERT_EQ(again.finding, FaceFinding::Found);
    EXPECT_NEAR(again.head.faceCentreX, w / 2.0, 8.0);
    EXPECT_GE(again.head.headWidth, least);
    EXPECT_LE(again.head.headWidth, most);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PortraitFramingTest,
                         ::testing::Values(FramingCase{"astronaut", {358, 441}, true},
                                           FramingCase{"astronaut", {160, 210}, false},
                                           FramingCase{"grace_hopper", {358, 441}, false},
                                           FramingCase{"grace_hopper", {160, 210}, false},
                                           FramingCase{"grace_hopper", {413, 626}, false}));

// A portrait shrunk until its face is small: every preset size would blow the
// head up more than 1.5 times, and the framing says so.
TEST(PortraitFraming, ASmallFaceIsRefusedForEveryPresetSize)
{
    const QImage small(QStringLiteral(IDPHOTO_FIXTURES "/portraits/astronaut_small.jpg"));
    OpenCvFaceFinder finder;
    const FaceResult found = finder.find(small);
    ASSERT_EQ(found.finding, FaceFinding::Found);
    for (const SizeType& t : SizeTypes()) {
        if (t.size.isEmpty())
            continue;
        const std::optional<HeadFraming> framing = FrameHead(found.head, t.size, small.size());
        ASSERT_TRUE(framing.has_value());
        EXPECT_TRUE(framing->tooEnlarged) << t.name.toStdString() << " at " << framing->scale;
    }
}

// Hair painted about Grace Hopper's head, the face within an ellipse kept as
// it is: the ways a class's hair differs.
enum class Hair { AsTaken, Long, Voluminous, TiedBack };

QImage WithHair(const QImage& portrait, Hair hair)
{
    const QRectF face(262 - 105, 190 - 160, 210, 320);
    const QColor hairColour(58, 40, 30);
    QImage out = portrait;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    switch (hair) {
    case Hair::AsTaken:
        break;
    case Hair::Long: // down past the shoulders on both sides
        painter.setBrush(hairColour);
        painter.drawRoundedRect(QRectF(262 - 175, 90, 95, 400), 40, 40);
        painter.drawRoundedRect(QRectF(262 + 80, 90, 95, 400), 40, 40);
        break;
    case Hair::Voluminous: // wide and high about the head
        painter.setBrush(hairColour);
        painter.drawEllipse(QPointF(262, 205), 185, 200);
        break;
    case Hair::TiedBack: // nothing beside the face but the wall
        painter.setBrush(QColor(80, 140, 215));
        painter.drawRect(QRectF(262 - 150, 110, 300, 200));
        break;
    }
    QPainterPath inFace;
    inFace.addEllipse(face);
    painter.setClipPath(inFace);
    painter.drawImage(0, 0, portrait);
    painter.end();
    return out;
}

// However the hair lies, the face comes out the same size in every preset
// size: its eyes-to-chin distance, found again on each crop, within 5 % of
// the rule's and of the portrait as it was taken, and the hair's top inside
// the crop.
TEST(PortraitFraming, TheFaceNotTheHairSetsTheSize)
{
    const Portrait& grace = Portraits()[1];
    ASSERT_EQ(QLatin1String(grace.name), QLatin1String("grace_hopper"));
    const QImage portrait = LoadPortrait(grace);
    OpenCvFaceFinder finder;
    const struct {
        const char* what;
        Hair hair;
        double hairTopY; // where the hair's top lies in the composite
    } hairs[] = {{"as taken", Hair::AsTaken, grace.hairTopY},
                 {"long", Hair::Long, grace.hairTopY},
                 {"voluminous", Hair::Voluminous, 5},
                 {"tied back", Hair::TiedBack, grace.hairTopY}};
    for (const QSize frame : {QSize(358, 441), QSize(295, 413), QSize(160, 210)}) {
        std::optional<double> asTaken;
        for (const auto& h : hairs) {
            SCOPED_TRACE(testing::Message() << h.what << " " << frame.width() << "x" << frame.height());
            const QImage picture = WithHair(portrait, h.hair);
            const FaceResult found = finder.find(picture);
            ASSERT_EQ(found.finding, FaceFinding::Found);
            const std::optional<HeadFraming> framing = FrameHead(found.head, frame, picture.size());
            ASSERT_TRUE(framing.has_value());
            const QImage crop = CropOf(picture, *framing, frame);
            const FaceResult again = finder.find(crop);
            ASSERT_EQ(again.finding, FaceFinding::Found);
            ASSERT_TRUE(again.head.hasChin());
            const double eyeToChin = again.head.eyeToChin();
            EXPECT_NEAR(eyeToChin / (kEyeToChinShare * frame.width()), 1.0, 0.05);
            if (!asTaken)
                asTaken = eyeToChin;
            EXPECT_NEAR(eyeToChin / *asTaken, 1.0, 0.05);
            const double sy = double(ScaledSize(picture.size(), framing->scale).height()) / picture.height();
            EXPECT_GE(h.hairTopY * sy - framing->frameTopLeft.y(), 0.0) << "the frame cuts the hair";
        }
    }
}

} // namespace
