#include "imaging/face/opencv_face_finder.h"
#include "support/portraits.h"
#include "support/temp_folder.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PortraitTest : public ::testing::TestWithParam<Portrait> {};

// Each portrait's head is found where it was measured by hand.
TEST_P(PortraitTest, TheHeadIsFoundWhereItIs)
{
    const Portrait& p = GetParam();
    const QImage picture = LoadPortrait(p);
    ASSERT_FALSE(picture.isNull()) << p.file;
    OpenCvFaceFinder finder;
    ASSERT_TRUE(finder.available());
    const FaceResult found = finder.find(picture);
    ASSERT_EQ(found.finding, FaceFinding::Found);
    const HeadMeasure& h = found.head;

    // The face box covers the eyes in its upper half and is about a head wide.
    EXPECT_TRUE(h.face.contains(QPointF(p.eyeMiddleX, p.eyeLineY)));
    EXPECT_LT(p.eyeLineY, h.face.center().y());
    EXPECT_GT(h.face.width(), 0.6 * p.headWidth);
    EXPECT_LT(h.face.width(), 1.2 * p.headWidth);

    // Tolerances in shares of the head's width.
    const double w = p.headWidth;
    EXPECT_NEAR(h.eyeLineY, p.eyeLineY, 0.05 * w);
    EXPECT_NEAR(h.faceCentreX, p.eyeMiddleX, 0.05 * w);
    EXPECT_NEAR(h.hairTopY, p.hairTopY, 0.06 * w);
    EXPECT_NEAR(h.headWidth, w, 0.08 * w);
    EXPECT_LT(std::abs(h.rollDegrees), 8.0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PortraitTest, ::testing::ValuesIn(Portraits()));

TEST(FaceFinder, AShrunkPortraitsFaceIsStillFound)
{
    const QImage small(QStringLiteral(IDPHOTO_FIXTURES "/portraits/astronaut_small.jpg"));
    ASSERT_FALSE(small.isNull());
    OpenCvFaceFinder finder;
    const FaceResult found = finder.find(small);
    ASSERT_EQ(found.finding, FaceFinding::Found);
    // The astronaut at 200 / 512 of the size measured.
    const Portrait& astronaut = Portraits().front();
    const double k = 200.0 / 512.0;
    EXPECT_TRUE(found.head.face.contains(QPointF(astronaut.eyeMiddleX * k, astronaut.eyeLineY * k)));
    EXPECT_NEAR(found.head.faceCentreX, astronaut.eyeMiddleX * k, 0.1 * astronaut.headWidth * k);
}

TEST(FaceFinder, NoFaceInALandscapeOrAPlainColour)
{
    OpenCvFaceFinder finder;
    const QImage landscape(QStringLiteral(IDPHOTO_FIXTURES "/portraits/storm_landscape.jpg"));
    ASSERT_FALSE(landscape.isNull());
    EXPECT_EQ(finder.find(landscape).finding, FaceFinding::NoFace);
    QImage plain(800, 600, QImage::Format_RGB32);
    plain.fill(QColor(67, 142, 219));
    EXPECT_EQ(finder.find(plain).finding, FaceFinding::NoFace);
    EXPECT_EQ(finder.find(QImage()).finding, FaceFinding::NoFace);
}

// The same portrait twice, mirrored about the middle: neither face is the subject.
TEST(FaceFinder, TwoEqualFacesAreLeftToTheUser)
{
    const QImage one = LoadPortrait(Portraits().front());
    QImage both(2 * one.width(), one.height(), QImage::Format_RGB32);
    QPainter painter(&both);
    painter.drawImage(0, 0, one);
    painter.drawImage(one.width(), 0, one.mirrored(true, false));
    painter.end();
    OpenCvFaceFinder finder;
    EXPECT_EQ(finder.find(both).finding, FaceFinding::SeveralFaces);
    // Either half alone has its one face.
    EXPECT_EQ(finder.find(both.copy(0, 0, one.width(), one.height())).finding, FaceFinding::Found);
}

// Grace Hopper before a wall of bright blocks reaching well above her head:
// the outline cannot tell her crown from the wall, so the crown is put where
// her face's proportions put it (a cap makes the head a little taller than
// they say), and the head's size comes from the face all the same.
TEST(FaceFinder, ACrownHiddenByABusyWallIsEstimatedFromTheFace)
{
    const Portrait& grace = Portraits()[1];
    const QImage portrait = LoadPortrait(grace);
    const int above = 60; // wall rows added above the portrait
    QImage busy(portrait.width(), portrait.height() + above, QImage::Format_RGB32);
    QRandomGenerator blocks(7);
    QPainter painter(&busy);
    for (int y = 0; y < busy.height(); y += 8)
        for (int x = 0; x < busy.width(); x += 8)
            painter.fillRect(x, y, 8, 8, QColor::fromRgb(blocks.generate() | 0xff000000u));
    QPainterPath person;
    person.addEllipse(QRectF(262 - 105, above + 190 - 160, 210, 320));
    person.addRect(QRectF(0, above + 330, busy.width(), busy.height() - above - 330));
    painter.setClipPath(person);
    painter.drawImage(0, above, portrait);
    painter.end();

    OpenCvFaceFinder finder;
    const FaceResult plain = finder.find(portrait);
    const FaceResult found = finder.find(busy);
    ASSERT_EQ(plain.finding, FaceFinding::Found);
    ASSERT_EQ(found.finding, FaceFinding::Found);
    ASSERT_TRUE(found.head.hasChin());
    const double eyeToChin = found.head.eyeToChin();
    EXPECT_NEAR(found.head.hairTopY, above + grace.hairTopY, 0.2 * eyeToChin);
    EXPECT_NEAR(found.head.headWidth / plain.head.headWidth, 1.0, 0.03);
}

TEST(FaceFinder, WithoutItsCascadesItSaysSoAndFindsNothing)
{
    TempFolder damaged;
    damaged.write(QStringLiteral("haarcascade_frontalface_alt2.xml"), "<?xml version=\"1.0\"?><opencv_storage>");
    damaged.write(QStringLiteral("haarcascade_eye.xml"), "not a cascade");
    TempFolder empty;
    for (const QStringList& folders : {QStringList(), QStringList{empty.path()}, QStringList{damaged.path()}}) {
        OpenCvFaceFinder finder(folders);
        EXPECT_FALSE(finder.available());
        EXPECT_EQ(finder.find(LoadPortrait(Portraits().front())).finding, FaceFinding::Unavailable);
    }
    // A good folder after a damaged one is used.
    OpenCvFaceFinder finder(QStringList{damaged.path()} + CascadeFolders());
    EXPECT_TRUE(finder.available());
}

// Without the landmark model a head cannot be sized by its face: the finder
// says it cannot work rather than size heads by their hair. A damaged model
// is found out when the first face needs it.
TEST(FaceFinder, WithoutItsLandmarkModelItSaysSo)
{
    TempFolder empty;
    TempFolder damaged;
    damaged.write(QString::fromLatin1(kLandmarkModelFile), "not a shape model");
    OpenCvFaceFinder missing(CascadeFolders(), {empty.path()});
    EXPECT_FALSE(missing.available());
    EXPECT_EQ(missing.find(LoadPortrait(Portraits().front())).finding, FaceFinding::Unavailable);
    OpenCvFaceFinder unreadable(CascadeFolders(), {damaged.path()});
    EXPECT_EQ(unreadable.find(LoadPortrait(Portraits().front())).finding, FaceFinding::Unavailable);
    EXPECT_EQ(LandmarkModel::Read(damaged.path() + QStringLiteral("/") + QLatin1String(kLandmarkModelFile)), nullptr);
}

} // namespace
