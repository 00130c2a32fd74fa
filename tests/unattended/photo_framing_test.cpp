#include "unattended/photo_framing.h"

#include "framing/head_finding.h"
#include "framing/head_framing.h"
#include "imaging/face/opencv_face_finder.h"
#include "support/backdrop_scenes.h"
#include "support/portraits.h"
#include "support/tilted_portraits.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

QByteArray PortraitBytes(const char* file)
{
    QFile f(QStringLiteral(IDPHOTO_FIXTURES "/portraits/") + QLatin1String(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A portrait enlarged into a photo of a camera's size, as a JPEG.
QByteArray LargePortraitBytes(const char* file, int height)
{
    const QImage small = QImage::fromData(PortraitBytes(file));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(small.scaledToHeight(height, Qt::SmoothTransformation));
    return bytes;
}

// A portrait cut where its head, found as the batch finds it, says: `kept`
// gives the part kept from the head's measure, in the photo's pixels.
QByteArray CutPortraitBytes(const char* file, QRect (*kept)(const HeadMeasure&, QSize))
{
    const QImage whole = QImage::fromData(PortraitBytes(file));
    OpenCvFaceFinder finder;
    const FaceResult face = FindHead(finder, whole);
    if (face.finding != FaceFinding::Found)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    whole.copy(kept(face.head, whole.size()) & whole.rect()).save(&buffer, "PNG");
    return bytes;
}

QRect UnderTheChin(const HeadMeasure& h, QSize photo)
{
    return QRect(0, 0, photo.width(), int(h.eyeLineY + 0.7 * h.headWidth));
}

QRect BesideTheHead(const HeadMeasure& h, QSize photo)
{
    const int left = int(h.faceCentreX - 0.75 * h.headWidth);
    return QRect(left, 0, photo.width() - left, photo.height());
}

struct PhotoCase {
    const char* what;
    std::function<QByteArray()> bytes;
    QSize output;
    FramingOutcome outcome;
    // A photo this one must be framed as (the same photo at another size).
    std::function<QByteArray()> sameAs = {};
    friend void PrintTo(const PhotoCase& c, std::ostream* os) { *os << c.what; }
};

class PhotoFramingTest : public ::testing::TestWithParam<PhotoCase> {};

// A framed crop has the output's size and print resolution, and the finder
// run again on it sees the face centred and the head as wide as the rule asks.
TEST_P(PhotoFramingTest, FramesByTheRuleOrSaysWhyNot)
{
    OpenCvFaceFinder finder;
    ASSERT_TRUE(finder.available());
    const FramedPhoto framed = FramePhotoBytes(GetParam().bytes(), GetParam().output, finder);
    ASSERT_EQ(framed.outcome, GetParam().outcome);
    if (framed.outcome != FramingOutcome::Framed) {
        EXPECT_TRUE(framed.crop.isNull());
        EXPECT_FALSE(FramingReason(framed.outcome).isEmpty());
        return;
    }
    const QSize output = GetParam().output;
    ASSERT_EQ(framed.crop.size(), output);
    const int dpi = output == QSize(358, 441) ? 350 : 300;
    EXPECT_EQ(framed.crop.dotsPerMeterX(), int(std::lround(dpi / 0.0254)));
    if (GetParam().sameAs) {
        // Framed as that photo is: the same scale for the same size and the
        // frame over the same part of the photo. (The finder's measure of two
        // such crops differs by more than the rule's tolerance: how sharp a
        // crop is moves the outline it finds.)
        const QByteArray sameBytes = GetParam().sameAs();
        const FramedPhoto same = FramePhotoBytes(sameBytes, output, finder);
        ASSERT_EQ(same.outcome, FramingOutcome::Framed);
        const double k = double(QImage::fromData(GetParam().bytes()).width()) / QImage::fromData(sameBytes).width();
        EXPECT_NEAR(framed.scale * k / same.scale, 1.0, 0.03);
        const QPointF middle = QRectF(framed.frame).center() / framed.scale;
        const QPointF sameMiddle = QRectF(same.frame).center() / same.scale * k;
        EXPECT_NEAR(middle.x(), sameMiddle.x(), 0.01 * framed.frame.width() / framed.scale);
        EXPECT_NEAR(middle.y(), sameMiddle.y(), 0.01 * framed.frame.height() / framed.scale);
        return;
    }
    OpenCvFaceFinder again;
    const FaceResult found = FindHead(again, framed.crop);
    ASSERT_EQ(found.finding, FaceFinding::Found);
    EXPECT_NEAR(found.head.faceCentreX, output.width() / 2.0, 8.0);
    EXPECT_NEAR(found.head.headWidth / output.width(), kHeadWidthShare, kHeadWidthTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoFramingTest,
    ::testing::Values(
        PhotoCase{"portrait to 学籍/身份证", [] { return PortraitBytes("grace_hopper.jpg"); }, {358, 441},
                  FramingOutcome::Framed},
        PhotoCase{"small head to 默认", [] { return PortraitBytes("astronaut.jpg"); }, {160, 210}, FramingOutcome::Framed},
        PhotoCase{"camera-sized photo, framed from a reduced decode as the small one",
                  [] { return LargePortraitBytes("grace_hopper.jpg", 3600); }, {358, 441}, FramingOutcome::Framed,
                  [] { return PortraitBytes("grace_hopper.jpg"); }},
        PhotoCase{"small head to 学籍/身份证", [] { return PortraitBytes("astronaut.jpg"); }, {358, 441},
                  FramingOutcome::TooSmall},
        PhotoCase{"landscape", [] { return PortraitBytes("storm_landscape.jpg"); }, {358, 441}, FramingOutcome::NoFace},
        PhotoCase{"not a picture", [] { return QByteArray("\xFF\xD8 broken, no picture here"); }, {358, 441},
                  FramingOutcome::Unreadable},
        PhotoCase{"no file", [] { return QByteArray(); }, {358, 441}, FramingOutcome::Unreadable},
        PhotoCase{"ends under the chin", [] { return CutPortraitBytes("grace_hopper.jpg", UnderTheChin); },
                  {358, 441}, FramingOutcome::EndsAboveShoulders},
        PhotoCase{"ends beside the head, a flag and a shoulder at the edge",
                  [] { return CutPortraitBytes("grace_hopper.jpg", BesideTheHead); }, {358, 441},
                  FramingOutcome::EndsAtSide}));

// With a backdrop colour, the framed crop's wall becomes that colour and the
// face stays as it is; a wall too busy to model leaves the photo unframed.
TEST(PhotoFramingBackdrop, TheCropGetsTheNewWallOrSaysWhyNot)
{
    OpenCvFaceFinder finder;
    ASSERT_TRUE(finder.available());
    const QColor blue(67, 142, 219);
    const auto jpegOf = [](const QImage& picture) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(95);
        writer.write(picture);
        return bytes;
    };
    const QSize output(295, 413);
    const QByteArray plain = jpegOf(PortraitScene(Portraits()[1], BackdropKind::Plain).picture);
    const FramedPhoto kept = FramePhotoBytes(plain, output, finder);
    const FramedPhoto changed = FramePhotoBytes(plain, output, finder, blue);
    ASSERT_EQ(kept.outcome, FramingOutcome::Framed);
    ASSERT_EQ(changed.outcome, FramingOutcome::Framed);
    ASSERT_EQ(changed.crop.size(), output);
    EXPECT_EQ(changed.crop.dotsPerMeterX(), kept.crop.dotsPerMeterX());
    for (const QPoint corner : {QPoint(1, 1), QPoint(output.width() - 2, 1)})
        EXPECT_EQ(changed.crop.pixel(corner), blue.rgb());
    // The face: the same pixels within the matte's reach.
    const QRect face(output.width() * 3 / 8, output.height() * 3 / 8, output.width() / 4, output.height() / 4);
    double sum = 0;
    for (int y = face.top(); y <= face.bottom(); ++y)
        for (int x = face.left(); x <= face.right(); ++x) {
            const QRgb p = changed.crop.pixel(x, y), q = kept.crop.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    EXPECT_LT(sum / (3.0 * face.width() * face.height()), 2.0);

    const QByteArray busy = jpegOf(PortraitScene(Portraits()[1], BackdropKind::StrongTexture).picture);
    const FramedPhoto refused = FramePhotoBytes(busy, output, finder, blue);
    EXPECT_EQ(refused.outcome, FramingOutcome::BusyBackdrop);
    EXPECT_TRUE(refused.crop.isNull());
    EXPECT_EQ(FramingReason(refused.outcome), QStringLiteral("背景过于复杂，无法换底色"));
}

// Finds the head where it was measured by hand on a photo of `photo` size,
// in whatever copy of that photo it is shown.
class MeasuredFinder final : public FaceFinder {
public:
    MeasuredFinder(const HeadMeasure& head, QSize photo) : head_(head), photo_(photo) {}
    FaceResult find(const QImage& picture) override
    {
        return {FaceFinding::Found, ScaledHeadMeasure(head_, double(picture.width()) / photo_.width(),
                                                      double(picture.height()) / photo_.height())};
    }

private:
    HeadMeasure head_;
    QSize photo_;
};

// A photo cut just above the hair on a plain, grainy wall: the frame reaches
// past its top, and the wall is carried on there instead of a white band.
TEST(PhotoFramingWall, AFrameAboveThePhotoShowsTheWallCarriedOn)
{
    const QSize output(358, 441);
    const BackdropScene scene = PortraitScene(Portraits()[1], BackdropKind::Mottled);
    // Five output pixels of wall above the hair, where the hair wants at least seven.
    const double scale = kHeadWidthShare * output.width() / scene.head.headWidth;
    const int cut = int(scene.head.hairTopY - 5.0 / scale);
    ASSERT_GT(cut, 0);
    const QImage photo = scene.picture.copy(0, cut, scene.picture.width(), scene.picture.height() - cut);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    MeasuredFinder finder(MovedHeadMeasure(scene.head, 0, cut), photo.size());

    const FramedPhoto framed = FramePhotoBytes(bytes, output, finder);
    ASSERT_GT(framed.overhang.top, 0);
    EXPECT_EQ(framed.overhang.bottom, 0);
    ASSERT_EQ(framed.outcome, FramingOutcome::Framed);
    EXPECT_EQ(framed.wallTop, WallSide::Filled);
    ASSERT_EQ(framed.crop.size(), output);
    // The filled rows against the photo's own rows under the seam, at the
    // corners where the wall shows: no white band, the same colour.
    for (const int x : {4, output.width() - 5}) {
        const QRgb filled = framed.crop.pixel(x, 0);
        const QRgb wall = framed.crop.pixel(x, framed.overhang.top + 2);
        EXPECT_NE(filled, qRgb(255, 255, 255));
        EXPECT_NEAR(qRed(filled), qRed(wall), 12);
        EXPECT_NEAR(qGreen(filled), qGreen(wall), 12);
        EXPECT_NEAR(qBlue(filled), qBlue(wall), 12);
    }
}

// A picture on a wider photo, tilted by `tilt` about `about` (in the
// unwidened picture's pixels), as a PNG.
// The margin keeps the corners a 15° tilt brings in away from the frame.
constexpr int kTiltMargin = 150;

QByteArray TiltedBytes(const QImage& picture, double tilt, QPointF about)
{
    const QImage photo = TiltedPicture(WidenedPicture(picture, kTiltMargin), tilt,
                                       about + QPointF(kTiltMargin, kTiltMargin));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    return bytes;
}

struct TiltCase {
    int portrait; // in Portraits()
    QSize output;
    double tilt;
    friend void PrintTo(const TiltCase& c, std::ostream* os)
    {
        *os << Portraits()[c.portrait].name << " " << c.tilt << "°";
    }
};

const auto kTilts = ::testing::Values(TiltCase{1, {358, 441}, 3}, TiltCase{1, {358, 441}, -3},
                                      TiltCase{1, {358, 441}, 8}, TiltCase{1, {358, 441}, -8},
                                      TiltCase{1, {358, 441}, 15}, TiltCase{1, {358, 441}, -15},
                                      TiltCase{0, {160, 210}, 8}, TiltCase{0, {160, 210}, -15});

class PhotoLevellingTest : public ::testing::TestWithParam<TiltCase> {};

// A portrait tilted by a camera held askew comes out level: the finder run
// again on the crop reads the eyes level within a degree, and the turn is
// the untilted photo's own less the tilt.
TEST_P(PhotoLevellingTest, ATiltedHeadComesOutLevel)
{
    const TiltCase& c = GetParam();
    const Portrait& portrait = Portraits()[c.portrait];
    const QPointF eyes(portrait.eyeMiddleX, portrait.eyeLineY);
    OpenCvFaceFinder finder;
    ASSERT_TRUE(finder.available());
    const FramedPhoto upright = FramePhotoBytes(TiltedBytes(LoadPortrait(portrait), 0.0, eyes), c.output, finder);
    const FramedPhoto levelled = FramePhotoBytes(TiltedBytes(LoadPortrait(portrait), c.tilt, eyes), c.output, finder);
    ASSERT_EQ(upright.outcome, FramingOutcome::Framed);
    ASSERT_EQ(levelled.outcome, FramingOutcome::Framed);
    EXPECT_NEAR(levelled.turnDegrees, upright.turnDegrees - c.tilt, 1.0);
    OpenCvFaceFinder again;
    const FaceResult found = again.find(levelled.crop);
    ASSERT_EQ(found.finding, FaceFinding::Found);
    EXPECT_LE(std::abs(found.head.rollDegrees), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PhotoLevellingTest, kTilts);

class MeasuredLevellingTest : public ::testing::TestWithParam<TiltCase> {};

// With the head known exactly (the finder's own measure varies by several
// pixels from one resampling to the next), a tilted head is framed as the
// upright one is: the same crop but for the resampling.
TEST_P(MeasuredLevellingTest, ATiltedHeadIsFramedAsTheUprightOne)
{
    const TiltCase& c = GetParam();
    const BackdropScene scene = PortraitScene(Portraits()[c.portrait], BackdropKind::Plain);
    const QPointF eyes(scene.head.faceCentreX, scene.head.eyeLineY);
    const HeadMeasure head = MovedHeadMeasure(scene.head, -kTiltMargin, -kTiltMargin);
    const QSize photo = scene.picture.size() + QSize(2 * kTiltMargin, 2 * kTiltMargin);
    HeadMeasure tilted = head;
    tilted.rollDegrees = c.tilt;
    MeasuredFinder uprightFinder(head, photo);
    MeasuredFinder tiltedFinder(tilted, photo);
    const FramedPhoto upright = FramePhotoBytes(TiltedBytes(scene.picture, 0.0, eyes), c.output, uprightFinder);
    const FramedPhoto levelled = FramePhotoBytes(TiltedBytes(scene.picture, c.tilt, eyes), c.output, tiltedFinder);
    ASSERT_EQ(upright.outcome, FramingOutcome::Framed);
    ASSERT_EQ(levelled.outcome, FramingOutcome::Framed);
    EXPECT_EQ(upright.turnDegrees, 0.0);
    EXPECT_DOUBLE_EQ(levelled.turnDegrees, -c.tilt);
    ASSERT_EQ(levelled.crop.size(), c.output);
    EXPECT_LE(MeanGreyDifference(levelled.crop, upright.crop), 4.0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, MeasuredLevellingTest, kTilts);

// A head whose eyes are level within a degree is not turned: the crop is the
// one cut straight from the scaled photo, pixel for pixel.
TEST(PhotoLevelling, ALevelHeadIsCroppedUnturned)
{
    const BackdropScene scene = PortraitScene(Portraits()[1], BackdropKind::Plain);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    scene.picture.save(&buffer, "PNG");
    const QSize output(358, 441);
    for (const double roll : {0.0, 0.9, -0.9}) {
        HeadMeasure head = scene.head;
        head.rollDegrees = roll;
        MeasuredFinder finder(head, scene.picture.size());
        HeadMeasure level = scene.head;
        level.rollDegrees = 0.0;
        MeasuredFinder levelFinder(level, scene.picture.size());
        const FramedPhoto framed = FramePhotoBytes(bytes, output, finder);
        const FramedPhoto unturned = FramePhotoBytes(bytes, output, levelFinder);
        ASSERT_EQ(framed.outcome, FramingOutcome::Framed) << roll;
        EXPECT_EQ(framed.turnDegrees, 0.0) << roll;
        EXPECT_EQ(framed.crop, unturned.crop) << roll;
    }
}

} // namespace

namespace {

// Sees no face, and tells the sizes it was shown.
class NoFaceFinder final : public FaceFinder {
public:
    FaceResult find(const QImage& picture) override
    {
        shown.append(picture.size());
        return {};
    }
    QList<QSize> shown;
};

struct FacelessCase {
    const char* what;
    QSize photo;
    int looks; // how often the finder is asked
    friend void PrintTo(const FacelessCase& c, std::ostream* os) { *os << c.what; }
};

class FacelessPhotoTest : public ::testing::TestWithParam<FacelessCase> {};

// A photo without a face is looked at once more, finer, only when the first
// decode was smaller than the finder looks at.
TEST_P(FacelessPhotoTest, IsDecodedAgainOnlyWhenThatShowsTheFinderMore)
{
    QImage plain(GetParam().photo, QImage::Format_RGB32);
    plain.fill(QColor(120, 130, 140));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "jpeg").write(plain));
    NoFaceFinder finder;
    const FramedPhoto framed = FramePhotoBytes(bytes, QSize(358, 441), finder);
    EXPECT_EQ(framed.outcome, FramingOutcome::NoFace);
    EXPECT_EQ(finder.shown.size(), GetParam().looks);
    for (const QSize& shown : finder.shown)
        EXPECT_LE(std::max(shown.width(), shown.height()), kFinderLongSide);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FacelessPhotoTest,
    ::testing::Values(FacelessCase{"12 MP, a half decode already larger than the finder's", {4000, 3000}, 1},
                      FacelessCase{"square 3 MP, a half decode below the finder's", {1520, 1520}, 2},
                      FacelessCase{"small, never reduced", {640, 480}, 1}));

} // namespace
