// Phone photos: HEIC through libheif, WebP and TIFF through Qt's plugins,
// each shown upright and in sRGB as a JPEG is.
#include "imaging/decode/heif_canvases.h"
#include "imaging/decode/heif_decoder.h"
#include "imaging/decode/image_decoder.h"
#include "support/colour_fixtures.h"
#include "support/heic_file.h"

#include <gtest/gtest.h>

#include <libheif/heif.h>

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <QTransform>
#include <QtEndian>

#include <cstdlib>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

QImage srgbPortrait()
{
    return DecodeImageBytes(ColourFixture("portrait-srgb.jpg"));
}

// A picture that tells its turns apart: no two corners alike, wider than tall.
QImage cornersPicture()
{
    QImage picture(48, 30, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(40 + x * 4, 40 + y * 6, x < 24 ? (y < 15 ? 30 : 120) : (y < 15 ? 200 : 250)));
    return picture;
}

// The picture as the EXIF orientation shows it, turned by Qt's own transform.
QImage shownAs(const QImage& stored, int orientation)
{
    QTransform t;
    switch (orientation) {
    case 3: t.rotate(180); break;
    case 6: t.rotate(90); break;
    case 8: t.rotate(270); break;
    default: break;
    }
    return stored.transformed(t);
}

QByteArray written(const QImage& picture, const char* format, int quality,
                   QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setTransformation(turn);
    return writer.write(picture) ? bytes : QByteArray();
}

// A WebP file with an EXIF chunk holding `orientation` added at its end.
QByteArray withExifOrientation(QByteArray webp, int orientation)
{
    QByteArray tiff("II*\0", 4);
    const auto le16 = [&tiff](quint16 v) { tiff.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto le32 = [&](quint32 v) { le16(quint16(v & 0xFFFF)), le16(quint16(v >> 16)); };
    le32(8);
    le16(1);
    le16(0x0112), le16(3), le32(1), le16(quint16(orientation)), le16(0);
    le32(0);
    QByteArray chunk("EXIF");
    const quint32 length = quint32(tiff.size());
    chunk.append(char(length & 0xFF)).append(char(length >> 8 & 0xFF)).append(char(length >> 16 & 0xFF)).append(char(length >> 24));
    chunk.append(tiff);
    if (chunk.size() % 2)
        chunk.append('\0');
    webp.append(chunk);
    qToLittleEndian<quint32>(quint32(webp.size() - 8), webp.data() + 4);
    return webp;
}

// HEIC: sRGB as it is, Adobe RGB by its ICC profile (heif-enc's files),
// Display P3 by its colour description (written here, as heif-enc writes
// none): each decodes to the sRGB portrait within HEVC's noise.
TEST(PhonePhoto, AHeicPortraitDecodesToItsSrgbColours)
{
    const QImage srgb = srgbPortrait();
    ASSERT_EQ(srgb.size(), QSize(96, 96));
    // The P3 file holds the sRGB portrait's values labelled Display P3: shown
    // right, they are those values taken from P3 to sRGB.
    heif_color_profile_nclx* p3 = heif_nclx_color_profile_alloc();
    ASSERT_NE(p3, nullptr);
    heif_nclx_color_profile_set_color_primaries(p3, heif_color_primaries_SMPTE_EG_432_1);
    heif_nclx_color_profile_set_transfer_characteristics(p3, heif_transfer_characteristic_IEC_61966_2_1);
    heif_nclx_color_profile_set_matrix_coefficients(p3, heif_matrix_coefficients_ITU_R_BT_601_6);
    p3->full_range_flag = 1;
    const QByteArray p3Heic = HeicFile(srgb, heif_orientation_normal, p3);
    heif_nclx_color_profile_free(p3);
    QImage fromP3 = srgb;
    fromP3.setColorSpace(QColorSpace(QColorSpace::Primaries::DciP3D65, QColorSpace::TransferFunction::SRgb));
    fromP3.convertToColorSpace(QColorSpace::SRgb);
    ASSERT_GT(DifferenceOf(fromP3, srgb).mean, 3.0); // the label matters
    struct Case {
        const char* what;
        QByteArray file;
        QImage expected;
    };
    for (const Case& c : {Case{"sRGB", ColourFixture("portrait-srgb.heic"), srgb},
                          Case{"Adobe RGB", ColourFixture("portrait-adobe.heic"), srgb},
                          Case{"Display P3", p3Heic, fromP3}}) {
        const QImage decoded = DecodeImageBytes(c.file);
        ASSERT_EQ(decoded.format(), QImage::Format_RGB32) << c.what;
        const ColourDifference d = DifferenceOf(decoded, c.expected);
        EXPECT_LE(d.mean, 2.0) << c.what;
        EXPECT_LE(d.largest, 32) << c.what; // HEVC's noise at the sharpest edge
    }
}

// A HEIC file turns by its own rotation boxes; the EXIF orientation it also
// carries is not applied a second time.
TEST(PhonePhoto, AHeicPhotoShowsUprightByItsOwnTransformationNotByExif)
{
    const QImage stored = cornersPicture();
    for (const auto& [orientation, exif] : {std::pair{heif_orientation_rotate_90_cw, 6},
                                            std::pair{heif_orientation_rotate_180, 3},
                                            std::pair{heif_orientation_rotate_270_cw, 8}}) {
        const QByteArray heic = HeicFile(stored, orientation);
        ASSERT_FALSE(heic.isEmpty()) << exif;
        const ColourDifference d = DifferenceOf(DecodeImageBytes(heic), shownAs(stored, exif));
        EXPECT_LE(d.mean, 2.0) << exif;
    }
    // heif-enc copied a JPEG's EXIF orientation 6 and wrote no rotation: the
    // photo shows as stored, the same as the file without it.
    const QImage exif6 = DecodeImageBytes(ColourFixture("portrait-exif6.heic"));
    ASSERT_FALSE(exif6.isNull());
    EXPECT_EQ(exif6, DecodeImageBytes(ColourFixture("portrait-srgb.heic")));
}

// WebP and TIFF written by Qt: exact (lossless), turned by their EXIF
// orientation, and in sRGB when written in Adobe RGB.
TEST(PhonePhoto, WebpAndTiffShowUprightInSrgb)
{
    const QImage stored = cornersPicture();
    for (const int orientation : {1, 3, 6, 8}) {
        const QByteArray webp = withExifOrientation(written(stored, "webp", 100), orientation);
        EXPECT_EQ(DecodeImageBytes(webp), shownAs(stored, orientation)) << "WebP, orientation " << orientation;
    }
    const std::vector<std::pair<QImageIOHandler::Transformations, int>> tiffTurns{
        {QImageIOHandler::TransformationNone, 1},
        {QImageIOHandler::TransformationRotate180, 3},
        {QImageIOHandler::TransformationRotate90, 6},
        {QImageIOHandler::TransformationRotate270, 8}};
    for (const auto& [turn, orientation] : tiffTurns)
        EXPECT_EQ(DecodeImageBytes(written(stored, "tiff", 100, turn)), shownAs(stored, orientation))
            << "TIFF, orientation " << orientation;

    const QImage srgb = srgbPortrait();
    QImage adobe = srgb;
    adobe.setColorSpace(QColorSpace::SRgb);
    adobe.convertToColorSpace(QColorSpace::AdobeRgb);
    ASSERT_GT(DifferenceOf(adobe, srgb).mean, 3.0);
    for (const char* format : {"webp", "tiff"}) {
        const ColourDifference d = DifferenceOf(DecodeImageBytes(written(adobe, format, 100)), srgb);
        EXPECT_LE(d.mean, 1.0) << format;
        EXPECT_LE(d.largest, 4) << format;
    }
}

// Phones save a photo as a grid of tiles (an overlay is the other way to put
// one together). The canvas is read from the file's own boxes: a grid of the
// portrait's one tile shows the portrait, and a grid or overlay whose canvas
// is beyond the program's bounds is refused before libheif allocates it,
// whatever size the picture's size property claims.
TEST(PhonePhoto, AHeicPutTogetherFromTilesIsReadByItsCanvas)
{
    struct Case {
        const char* fixture;
        QList<QSize> canvases;
        bool shows;
    };
    for (const Case& c : {Case{"portrait-srgb.heic", {}, true},
                          Case{"portrait-grid.heic", {QSize(96, 96)}, true},
                          Case{"portrait-grid-huge.heic", {QSize(26725, 26989)}, false},
                          Case{"portrait-overlay-huge.heic", {QSize(30000, 30000)}, false}}) {
        const QByteArray file = ColourFixture(c.fixture);
        ASSERT_FALSE(file.isEmpty()) << c.fixture;
        EXPECT_EQ(HeifCanvasSizes(file), c.canvases) << c.fixture;
        const QImage decoded = DecodeImageBytes(file);
        EXPECT_EQ(!decoded.isNull(), c.shows) << c.fixture;
        if (c.shows) {
            EXPECT_EQ(decoded, DecodeImageBytes(ColourFixture("portrait-srgb.heic"))) << c.fixture;
        }
    }
}

// The peak of the process's resident memory, in kB, since the last reset.
qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Refused, with no more memory taken than a small picture's: a grid whose
// canvas alone would be 26725 x 26989 x 3 bytes, over 2 GB, for libheif, and
// a stream coding 12288 x 12288, which the HEVC decoder and libheif's RGB copy
// of it would take 900 MB for.
TEST(PhonePhoto, AHugeCanvasIsRefusedWithoutTakingItsMemory)
{
    for (const char* fixture : {"portrait-grid-huge.heic", "portrait-stream-huge.heic"}) {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
            GTEST_SKIP() << "the peak of resident memory cannot be reset here";
        reset.close();
        const qint64 before = peakResidentKb();
        ASSERT_GT(before, 0);
        EXPECT_TRUE(DecodeImageBytes(ColourFixture(fixture)).isNull()) << fixture;
        EXPECT_LT(peakResidentKb() - before, 64 * 1024) << fixture;
    }
}

// The portrait's HEIC file with its size property (ispe) saying width x height.
QByteArray withSizeProperty(QByteArray heic, quint32 width, quint32 height)
{
    const qsizetype ispe = heic.indexOf("ispe");
    if (ispe < 0 || heic.size() < ispe + 16)
        return {};
    qToBigEndian(width, heic.data() + ispe + 8); // after the box's version and flags
    qToBigEndian(height, heic.data() + ispe + 12);
    return heic;
}

// The HEVC decoder under libheif allocates the size the stream's own
// parameter set codes, whatever the size property says. A stream within the
// program's bounds shows at its own size, as libheif decodes it: those are
// the pixels the file holds, and the property only a label. A stream beyond
// the bounds is refused before it is decoded, though its size property is
// small (the memory this saves: the test above).
TEST(PhonePhoto, AHeicIsBoundByTheSizeItsStreamCodes)
{
    const QByteArray portrait = ColourFixture("portrait-srgb.heic");
    const QImage shown = DecodeImageBytes(portrait);
    ASSERT_EQ(shown.size(), QSize(96, 96));
    struct Case {
        const char* what;
        QByteArray file;
        QList<QSize> streams;
        QSize declared;
        bool shows;
    };
    for (const Case& c : {Case{"the portrait", portrait, {QSize(96, 96)}, QSize(96, 96), true},
                          Case{"its size property saying 16 x 16", withSizeProperty(portrait, 16, 16),
                               {QSize(96, 96)}, QSize(16, 16), true},
                          Case{"a grid of its one tile", ColourFixture("portrait-grid.heic"), {QSize(96, 96)},
                               QSize(96, 96), true},
                          Case{"its stream coding 12288 x 12288", ColourFixture("portrait-stream-huge.heic"),
                               {QSize(12288, 12288)}, QSize(96, 96), false}}) {
        ASSERT_FALSE(c.file.isEmpty()) << c.what;
        EXPECT_EQ(HeifStreamSizes(c.file), c.streams) << c.what;
        EXPECT_EQ(HeifPictureSize(c.file), c.declared) << c.what;
        const QImage decoded = DecodeImageBytes(c.file);
        if (c.shows) {
            EXPECT_EQ(decoded, shown) << c.what;
        } else {
            EXPECT_TRUE(decoded.isNull()) << c.what;
        }
    }
}

// Decodes `heic` as a process that cannot start a thread, and exits with 0
// when the picture is refused, 1 when it is shown (3 and 4 when the limit
// cannot be set). Run as root, it becomes an unprivileged user first: root's
// process limit is not enforced.
[[noreturn]] void decodeWithoutThreadsAndExit(const QByteArray& heic)
{
    alarm(30); // ends a child that hangs
    constexpr uid_t kNobody = 65534;
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
        std::_Exit(3);
    const rlimit oneProcess{1, 1}; // this process alone: no thread can start
    if (setrlimit(RLIMIT_NPROC, &oneProcess) != 0)
        std::_Exit(4);
    std::_Exit(DecodeImageBytes(heic).isNull() ? 0 : 1);
}

// Under a process limit that leaves no thread to start (a container's,
// `ulimit -u`), a HEIC photo is refused rather than waited on for ever: the
// HEVC decoder under libheif waits for a worker thread that never starts.
TEST(PhonePhotoDeathTest, AHeicIsRefusedWhenNoThreadCanStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QByteArray heic = ColourFixture("portrait-srgb.heic");
    ASSERT_FALSE(DecodeImageBytes(heic).isNull());
    EXPECT_EXIT(decodeWithoutThreadsAndExit(heic), ::testing::ExitedWithCode(0), "");
}

} // namespace
