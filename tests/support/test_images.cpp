/*
 * Builds the test pictures and files: synthetic images, encoded files, and JPEG and PNG byte
 * arrays patched so that their headers say something chosen. The JPEG helpers compose, with
 * jpegWithOrientation encoding first and then splicing an EXIF block in after the start marker.
 * The PNG helper assembles its chunks from scratch and signs each one with the local CRC-32.
 */
#include "support/test_images.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

QImage quarteredPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // With odd sizes the right and bottom quarters take the extra pixel: width 5 gives two red
    // columns and three green.
    const int hw = width / 2;
    const int hh = height / 2;
    QPainter p(&image);
    p.fillRect(0, 0, hw, hh, QColor(255, 0, 0));
    p.fillRect(hw, 0, width - hw, hh, QColor(0, 255, 0));
    p.fillRect(hw, hh, width - hw, height - hh, QColor(0, 0, 255));
    p.fillRect(0, hh, hw, height - hh, QColor(255, 255, 255));
    return image;
}

QImage photoLikePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The noise runs from 0 to 31 and is added before masking, so a channel near 255 wraps
            // round to a dark value.
            const int noise = ((x * 7919 + y * 104729) ^ (x * y)) & 31;
            // max(1, …) keeps a one-pixel-wide or one-pixel-high picture from dividing by zero;
            // otherwise x = 0 gives 0 and x = width − 1 gives 255.
            line[x] = qRgb((x * 255 / std::max(1, width - 1) + noise) & 255,
                           (y * 255 / std::max(1, height - 1) + noise) & 255, ((x + y) / 3 + noise) & 255);
        }
    }
    return image;
}

QByteArray encodeAs(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A negative quality leaves the writer's own default in place.
    if (quality >= 0)
        writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

QByteArray jpegWithOrientation(const QImage& image, int orientation)
{
    // The picture is encoded at quality 95 and then given the EXIF block.
    return withExifOrientation(encodeAs(image, "jpeg", 95), orientation);
}

QByteArray withExifOrientation(const QByteArray& jpeg, int orientation)
{
    // Exif header, then a big-endian TIFF block with one IFD entry: 0x0112 SHORT 1 = orientation.
    QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);
    tiff += QByteArray("\x00\x01", 2);
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8);
    tiff += char(0);
    tiff += char(orientation);
    tiff += QByteArray("\x00\x00", 2);
    tiff += QByteArray("\x00\x00\x00\x00", 4);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes: 6 bytes of Exif header and 26 of TIFF make a
    // body of 32, so the length is 34.
    const int length = body.size() + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1 += char(length >> 8);
    app1 += char(length & 0xFF);
    app1 += body;
    // The APP1 segment goes straight after the first two bytes, the start-of-image marker.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

QByteArray jpegDeclaringSize(QByteArray jpeg, int width, int height)
{
    qsizetype frame = -1;
    // A baseline frame marker is searched for first; the progressive one is tried only when there
    // is none.
    for (const char kind : {'\xC0', '\xC2'})
        if (frame < 0)
            frame = jpeg.indexOf(QByteArray("\xFF", 1) + kind);
    if (frame < 0)
        return {};
    // After the two marker bytes come a two-byte length and one precision byte, so the height sits
    // at offsets 5–6 and the width at 7–8, each big-endian.
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

static quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

static QByteArray bigEndian(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (24 - 8 * i)) & 0xFF);
    return b;
}

QByteArray pngHeaderClaiming(quint32 width, quint32 height)
{
    QByteArray ihdr = QByteArray("IHDR") + bigEndian(width) + bigEndian(height) +
                      QByteArray("\x08\x02\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    // 13 is the size of the IHDR data (two four-byte sizes plus five bytes); the CRC covers the
    // chunk type and data but not the length.
    png += bigEndian(13) + ihdr + bigEndian(crc32(ihdr));
    const QByteArray idat("IDAT\x78\x9C\x03\x00", 8);
    // Each chunk is length, type, data, then CRC; the IDAT data after the type is 4 bytes long.
    png += bigEndian(4) + idat + bigEndian(crc32(idat));
    const QByteArray iend("IEND");
    png += bigEndian(0) + iend + bigEndian(crc32(iend));
    return png;
}

QRgb coarse(QRgb c)
{
    // (v + 16) / 32 * 32 rounds to the nearest multiple of 32: 200 gives 192, 208 gives 224, and
    // 240 would give 256, which is capped at 255.
    const auto r = [](int v) { return std::min(255, (v + 16) / 32 * 32); };
    return qRgb(r(qRed(c)), r(qGreen(c)), r(qBlue(c)));
}

PictureLevels PreparedLevels(const QImage& picture)
{
    // Fills a fresh PictureLevels so a test gets the levels as a value.
    PictureLevels levels;
    PrepareLevels(levels, picture);
    return levels;
}
