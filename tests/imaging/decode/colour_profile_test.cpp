// Pictures whose files carry a colour profile are decoded to sRGB: the same
// portrait saved as sRGB, as Adobe RGB with its profile in a JPEG, and as a
// PNG with an iCCP chunk, decodes to the same pixels within JPEG's noise; a
// damaged profile leaves the pixels unconverted.
#include "imaging/decode/image_decoder.h"
#include "support/colour_fixtures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QtEndian>

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The JPEG file without its APP2 segments (where an ICC profile lives).
QByteArray withoutProfile(const QByteArray& jpeg)
{
    QByteArray out = jpeg.left(2);
    qsizetype i = 2;
    while (i + 4 <= jpeg.size() && quint8(jpeg[i]) == 0xFF && quint8(jpeg[i + 1]) != 0xDA) {
        const qsizetype length = qFromBigEndian<quint16>(jpeg.constData() + i + 2);
        if (quint8(jpeg[i + 1]) != 0xE2)
            out.append(jpeg.mid(i, 2 + length));
        i += 2 + length;
    }
    out.append(jpeg.mid(i));
    return out;
}

// The JPEG file's segments (up to its first scan) that hold its ICC profile (APP2).
QByteArray profileSegments(const QByteArray& jpeg)
{
    QByteArray segments;
    qsizetype i = 2;
    while (i + 4 <= jpeg.size() && quint8(jpeg[i]) == 0xFF && quint8(jpeg[i + 1]) != 0xDA) {
        const qsizetype length = qFromBigEndian<quint16>(jpeg.constData() + i + 2);
        if (quint8(jpeg[i + 1]) == 0xE2)
            segments.append(jpeg.mid(i, 2 + length));
        i += 2 + length;
    }
    return segments;
}

// The JPEG file carrying the ICC profile of `donor` instead of its own.
QByteArray withProfileOf(const QByteArray& jpeg, const QByteArray& donor)
{
    return withoutProfile(jpeg).insert(2, profileSegments(donor));
}

TEST(ColourProfile, AnAdobeRgbPortraitDecodesToTheSameSrgbPixels)
{
    const QImage srgb = DecodeImageBytes(ColourFixture("portrait-srgb.jpg"));
    ASSERT_EQ(srgb.size(), QSize(96, 96));
    const QByteArray adobeJpeg = ColourFixture("portrait-adobe.jpg");
    for (const auto& [what, bytes] : {std::pair{"JPEG with its profile", adobeJpeg},
                                      std::pair{"PNG with an iCCP chunk", ColourFixture("portrait-adobe.png")}}) {
        const ColourDifference d = DifferenceOf(DecodeImageBytes(bytes), srgb);
        EXPECT_LE(d.mean, 1.5) << what;
        EXPECT_LE(d.largest, 8) << what;
    }
    // Read as if it were sRGB, the same file is clearly off: the test tells.
    const ColourDifference unconverted = DifferenceOf(DecodeImageBytes(withoutProfile(adobeJpeg)), srgb);
    EXPECT_GT(unconverted.mean, 4.0);
}

TEST(ColourProfile, ADamagedProfileLeavesThePixelsUnconverted)
{
    const QByteArray adobe = ColourFixture("portrait-adobe.jpg");
    QByteArray damaged = adobe;
    const qsizetype signature = damaged.indexOf("acsp");
    ASSERT_GT(signature, 0);
    damaged.replace(signature, 4, "xxxx");
    const QImage decoded = DecodeImageBytes(damaged);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded, DecodeImageBytes(withoutProfile(adobe)));
    // A profile whose segments do not add up: the same.
    QByteArray cut = adobe;
    const qsizetype profile = cut.indexOf("ICC_PROFILE");
    ASSERT_GT(profile, 0);
    cut[profile + 12] = char(2); // numbered part 2 of 1: libjpeg refuses the profile
    EXPECT_EQ(DecodeImageBytes(cut), DecodeImageBytes(withoutProfile(adobe)));
}

// `picture` as a CMYK JPEG written by libjpeg: plain inks, or inverted
// behind Adobe's marker as Adobe's programs write them.
QByteArray cmykJpeg(const QImage& picture, bool adobeInverted)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, JCS_CMYK);
    info.write_Adobe_marker = adobeInverted ? TRUE : FALSE;
    jpeg_set_quality(&info, 100, TRUE);
    for (int c = 0; c < 4; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(picture.width()) * 4);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const int k = 255 - std::max({qRed(p), qGreen(p), qBlue(p)});
            const auto ink = [&](int v) { return k == 255 ? 0 : (255 - v - k) * 255 / (255 - k); };
            const int inks[4] = {ink(qRed(p)), ink(qGreen(p)), ink(qBlue(p)), k};
            for (int c = 0; c < 4; ++c)
                row[size_t(x) * 4 + size_t(c)] = JSAMPLE(adobeInverted ? 255 - inks[c] : inks[c]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// CMYK files (a print shop's, a scanner's) show the colours of their RGB
// original: plain inks, Adobe's inverted inks, and YCCK as ImageMagick writes it.
TEST(ColourProfile, ACmykPortraitShowsTheColoursOfItsOriginal)
{
    const QImage srgb = DecodeImageBytes(ColourFixture("portrait-srgb.jpg"));
    ASSERT_EQ(srgb.size(), QSize(96, 96));
    for (const auto& [what, bytes] : {std::pair{"plain CMYK", cmykJpeg(srgb, false)},
                                      std::pair{"Adobe's inverted CMYK", cmykJpeg(srgb, true)},
                                      std::pair{"YCCK by ImageMagick", ColourFixture("portrait-ycck.jpg")}}) {
        const QImage decoded = DecodeImageBytes(bytes);
        ASSERT_EQ(decoded.size(), srgb.size()) << what;
        const ColourDifference d = DifferenceOf(decoded, srgb);
        EXPECT_LE(d.mean, 2.0) << what;
        EXPECT_LE(d.largest, 12) << what;
    }
}

// A print shop's CMYK file made with its press profile (Ghostscript's SWOP
// profile, relative colorimetric with black point compensation) is shown by
// that profile: within a level or two of the sRGB original on the mean,
// where the plain subtraction of its inks is far off. A damaged profile falls back to the
// subtraction, never to an error.
TEST(ColourProfile, APressCmykPortraitIsShownByItsProfile)
{
    const QImage srgb = DecodeImageBytes(ColourFixture("portrait-srgb.jpg"));
    ASSERT_EQ(srgb.size(), QSize(96, 96));
    const QByteArray press = ColourFixture("portrait-cmyk-swop.jpg");
    const ColourDifference byProfile = DifferenceOf(DecodeImageBytes(press), srgb);
    const QImage subtracted = DecodeImageBytes(withoutProfile(press));
    const ColourDifference bySubtraction = DifferenceOf(subtracted, srgb);
    // Measured: by the profile a mean of 1.57 levels, the largest 32 (a
    // saturated orange at the crop's edge, 160,41,1, lies outside the
    // press's gamut); by subtraction a mean of 10.5, the largest 41.
    EXPECT_LE(byProfile.mean, 2.0);
    EXPECT_LE(byProfile.largest, 36);
    EXPECT_GT(bySubtraction.mean, 4 * byProfile.mean); // the profile matters: the test tells

    QByteArray damaged = press;
    const qsizetype signature = damaged.indexOf("acsp");
    ASSERT_GT(signature, 0);
    damaged.replace(signature, 4, "xxxx");
    QByteArray cut = press;
    const qsizetype profile = cut.indexOf("ICC_PROFILE");
    ASSERT_GT(profile, 0);
    cut[profile + 12] = char(4); // numbered part 4 of 3: libjpeg refuses the profile
    // An RGB profile (Adobe RGB's) cannot describe inks.
    const QByteArray notForInks = withProfileOf(press, ColourFixture("portrait-adobe.jpg"));
    for (const auto& [what, bytes] : {std::pair{"a damaged signature", damaged},
                                      std::pair{"its segments not adding up", cut},
                                      std::pair{"an RGB profile", notForInks}}) {
        EXPECT_EQ(DecodeImageBytes(bytes), subtracted) << what;
    }
}

// A PNG labelled with sRGB's primaries and a plain 2.2 gamma (as many tools
// write sRGB) is taken as sRGB: its pixels are kept exactly.
TEST(ColourProfile, APngLabelledAsGamma22WithSrgbPrimariesKeepsItsPixels)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    QImage labelled = picture;
    labelled.setColorSpace(QColorSpace(QColorSpace::Primaries::SRgb, 2.2f));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(labelled.save(&buffer, "png"));
    EXPECT_EQ(DecodeImageBytes(png), picture);
}

} // namespace
