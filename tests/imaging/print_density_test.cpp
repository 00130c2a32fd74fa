/*
 * Checks how print resolution passes through the imaging code: dots per inch and dots per metre
 * convert into each other, ChosenDensity reports a density only when one was set on the image, and
 * EncodeCrop writes it into the JFIF header of a JPEG and into PNG and BMP files. readJfif reads
 * the JPEG density straight from the file's bytes, and readBack decodes PNG and BMP bytes through
 * QImageReader, so each check sees what the file holds rather than the QImage in memory. A capture
 * left at Qt's default writes the same headers as before, and the JPEG size search counts the
 * header bytes that hold the resolution.
 */
#include "imaging/encode_crop.h"
#include "imaging/jpeg/jpeg_encoder.h"
#include "imaging/print_density.h"
#include "support/test_images.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

TEST(PrintDensity, DotsPerInchAndPerMetreConvertBothWays)
{
    struct Case {
        int dpi;
        int dpm;
    };
    // Each pair must round-trip with rounding to nearest: 72 / 0.0254 = 2834.6 gives 2835, and
    // 2835 × 0.0254 = 72.009 gives back 72.
    for (const Case c : {Case{72, 2835}, Case{96, 3780}, Case{300, 11811}, Case{350, 13780}, Case{600, 23622}}) {
        EXPECT_EQ(DotsPerMeter(c.dpi), c.dpm) << c.dpi;
        EXPECT_EQ(DotsPerInch(c.dpm), c.dpi) << c.dpi;
    }
}

TEST(PrintDensity, OnlyAResolutionSetOnTheImageIsChosen)
{
    QImage image(4, 4, QImage::Format_RGB32);
    // A new QImage carries Qt's default resolution, which does not count as one that was chosen.
    EXPECT_FALSE(ChosenDensity(image).has_value());
    SetPrintDensity(image, 350);
    const std::optional<PrintDensity> d = ChosenDensity(image);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->dotsPerMeterX, 13780);
    EXPECT_EQ(d->dotsPerMeterY, 13780);
    // The two axes are read separately, so changing one keeps the other.
    image.setDotsPerMeterY(11811);
    EXPECT_EQ(ChosenDensity(image)->dotsPerMeterY, 11811);
    // A value that is not positive on either axis means no density at all.
    image.setDotsPerMeterX(-5);
    EXPECT_FALSE(ChosenDensity(image).has_value());
}

// The JFIF header's density, read from the file's bytes.
struct Jfif {
    int unit = -1;
    int x = -1;
    int y = -1;
};

Jfif readJfif(const QByteArray& jpeg)
{
    // Indices past the end give -1, so a short array fails the header check below instead of being
    // read out of range.
    const auto byte = [&](int i) { return i < jpeg.size() ? int(quint8(jpeg[i])) : -1; };
    // FF D8, then FF E0, its length, "JFIF\0", the version (2 bytes), the unit and the densities.
    if (byte(0) != 0xFF || byte(1) != 0xD8 || byte(2) != 0xFF || byte(3) != 0xE0 || jpeg.mid(6, 5) != QByteArray("JFIF\0", 5))
        return {};
    // Byte 13 is the unit, and the two densities are big-endian 16-bit values at bytes 14–15 and
    // 16–17; a header that does not match returns the -1 defaults, so every expectation on it
    // fails.
    return {byte(13), byte(14) << 8 | byte(15), byte(16) << 8 | byte(17)};
}

QImage readBack(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read();
}

struct DensityCase {
    const char* name;
    int dpiX;
    int dpiY;
    QImage::Format format; // the capture's format
    // Lets gtest name each parameterised case in its output.
    friend void PrintTo(const DensityCase& c, std::ostream* os) { *os << c.name; }
};

class OutputDensityTest : public ::testing::TestWithParam<DensityCase> {};

TEST_P(OutputDensityTest, EveryFormatWithAPlaceForItCarriesTheResolution)
{
    const DensityCase& c = GetParam();
    // Converting to each case's format checks that the density survives whatever pixel format the
    // capture has.
    QImage capture = photoLikePicture(120, 150).convertToFormat(c.format);
    capture.setDotsPerMeterX(DotsPerMeter(c.dpiX));
    capture.setDotsPerMeterY(DotsPerMeter(c.dpiY));

    // The last argument is the size limit in units of 1024 bytes; 500 is far above what this
    // picture needs.
    const EncodedCrop jpeg = EncodeCrop(capture, QStringLiteral(".jpg"), 500);
    const Jfif jfif = readJfif(jpeg.bytes);
    EXPECT_EQ(jfif.unit, 1); // dots per inch
    EXPECT_EQ(jfif.x, c.dpiX);
    EXPECT_EQ(jfif.y, c.dpiY);

    // PNG and BMP store pixels per metre, so the read-back values are compared with DotsPerMeter
    // of the case.
    for (const char* ext : {".png", ".bmp"}) {
        SCOPED_TRACE(ext);
        const QImage back = readBack(EncodeCrop(capture, QString::fromLatin1(ext), 500).bytes);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.dotsPerMeterX(), DotsPerMeter(c.dpiX));
        EXPECT_EQ(back.dotsPerMeterY(), DotsPerMeter(c.dpiY));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputDensityTest,
                         ::testing::Values(DensityCase{"350 dpi", 350, 350, QImage::Format_RGB32},
                                           DensityCase{"300 dpi", 300, 300, QImage::Format_RGB32},
                                           DensityCase{"across and down differ", 300, 350, QImage::Format_RGB32},
                                           DensityCase{"a capture with alpha", 350, 350, QImage::Format_ARGB32},
                                           DensityCase{"a capture in 24-bit colour", 300, 350, QImage::Format_RGB888}));

// A capture at Qt's default writes what it always did: JFIF without a unit
// at 1:1, BMP at 96 dpi.
TEST(OutputDensity, TheDefaultResolutionLeavesTheFilesAsTheyWere)
{
    const QImage capture = photoLikePicture(40, 30);
    const Jfif jfif = readJfif(EncodeCrop(capture, QStringLiteral(".jpg"), 500).bytes);
    EXPECT_EQ(jfif.unit, 0);
    EXPECT_EQ(jfif.x, 1);
    EXPECT_EQ(jfif.y, 1);
    const QByteArray bmp = EncodeCrop(capture, QStringLiteral(".bmp"), 500).bytes;
    // Bytes 38 to 45 are the BMP info header's horizontal and vertical resolution, each a
    // little-endian 32-bit value.
    ASSERT_GE(bmp.size(), 46);
    EXPECT_EQ(bmp.mid(38, 8), QByteArray::fromHex("c40e0000c40e0000")); // 3780, 3780
}

// The size search counts the header with the resolution: a limit of exactly
// the kept file's size keeps it, one byte less takes a lower quality.
TEST(OutputDensity, TheJpegLimitHoldsAtTheByteWithTheResolutionWritten)
{
    QImage capture = photoLikePicture(358, 441);
    SetPrintDensity(capture, 350);
    JpegEncoder encoder;
    // The size of a quality-90 encode, with the density already set on the capture, is the first
    // limit.
    const qint64 aimed = encoder.encode(capture, 90).size();
    const EncodedCrop first = EncodeCrop(capture, QStringLiteral(".jpg"), aimed / 1024.0);
    ASSERT_TRUE(first.success);
    // A positive quality means the search found an encode within the limit.
    ASSERT_GT(first.quality, 0);
    const qint64 kept = first.bytes.size();

    const EncodedCrop exact = EncodeCrop(capture, QStringLiteral(".jpg"), kept / 1024.0);
    EXPECT_TRUE(exact.success);
    EXPECT_EQ(exact.quality, first.quality);
    EXPECT_EQ(exact.bytes.size(), kept);
    // Same bytes as a direct encode at that quality, so EncodeCrop adds nothing the size search
    // did not count.
    EXPECT_EQ(exact.bytes, encoder.encode(capture, exact.quality));
    EXPECT_EQ(readJfif(exact.bytes).x, 350);

    // One byte under the kept size must push the search down to a lower quality.
    const EncodedCrop under = EncodeCrop(capture, QStringLiteral(".jpg"), (kept - 1) / 1024.0);
    EXPECT_TRUE(under.success);
    EXPECT_LT(under.quality, first.quality);
    EXPECT_LE(under.bytes.size(), kept - 1);
    EXPECT_EQ(readJfif(under.bytes).x, 350);
}

} // namespace
