/*
 * Finds a picture's container from its first bytes and sends it to the JPEG or HEIF decoder or to
 * Qt's reader, returning the picture upright and in sRGB. Every public entry point goes through
 * `decode`; the file variants only read the bytes first, and the reduced variants pass a size that
 * only the JPEG decoder uses. For Qt's formats the size is checked from the header before pixels
 * are allocated and again on the picture read. BMP rows are checked before reading, and the WebP
 * and TIFF orientations are applied here.
 */
#include "imaging/decode/image_decoder.h"

#include "imaging/decode/colour_profile.h"

#include "imaging/decode/exif_orientation.h"
#include "imaging/decode/heif_decoder.h"
#include "imaging/decode/image_file_bytes.h"
#include "imaging/decode/image_limits.h"
#include "imaging/decode/jpeg_decoder.h"
#include "imaging/decode/picture_memory.h"
#include "imaging/decode/upright_rows.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

quint32 le32At(const QByteArray& b, qsizetype at)
{
    // Reads unaligned; the caller must ensure `at + 4` is within the bytes, as the size checks in
    // `bmpRowsPresent` do.
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 le16At(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Whether an uncompressed BMP holds all the rows its header declares. Qt's
// reader leaves missing rows as whatever the memory held and reports
// success, so such a file would show stray memory. Compressed (run-length)
// files are left to the reader.
bool bmpRowsPresent(const QByteArray& b)
{
    // 26 bytes cover the OS/2 branch's last read, two bytes at 24; the longer header's compression
    // at 30 needs 34.
    if (b.size() < 26)
        return false;
    const qint64 dataStart = le32At(b, 10);
    const quint32 headerSize = le32At(b, 14);
    qint64 width = 0, height = 0, bits = 0, compression = 0;
    if (headerSize == 12) { // the OS/2 header
        width = le16At(b, 18);
        height = le16At(b, 20);
        bits = le16At(b, 24);
    } else if (headerSize >= 40 && b.size() >= 34) {
        // A negative height marks rows stored top-down, so only its magnitude counts rows;
        // widening to qint64 first keeps the magnitude of INT_MIN representable.
        width = std::abs(qint64(qint32(le32At(b, 18))));
        height = std::abs(qint64(qint32(le32At(b, 22))));
        bits = le16At(b, 28);
        compression = le32At(b, 30);
    } else {
        return false;
    }
    // Returning true hands these files to Qt's reader and the size check rather than refusing them
    // here.
    constexpr qint64 kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    // Sizes beyond the program's bound are refused by the size check.
    if ((compression != kRgb && compression != kBitFields && compression != kAlphaBitFields) ||
        width > kMaxPictureSide || height > kMaxPictureSide)
        return true;
    // Rows are padded to whole 4-byte words: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    // The pixels must start after the 14-byte file header and the info header, e.g. at 54 or later
    // for a 40-byte header.
    return dataStart >= 14 + qint64(headerSize) && b.size() >= dataStart + rowBytes * height;
}

// `orientation`: the file's EXIF orientation, applied here (Qt's readers
// apply it for some formats and not for others).
QImage decodeWithQt(const QByteArray& bytes, const char* format, int orientation = 1)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The container already chose the format; letting Qt guess again from the content could pick
    // another reader.
    reader.setDecideFormatFromContent(false);
    // Turned off so the orientation is applied once, by `UprightPicture`, for every format alike.
    reader.setAutoTransform(false);
    // The program's own bound on pictures holds for every format, not Qt's
    // default allocation limit (128 MB, a 33-megapixel picture).
    reader.setAllocationLimit(kReaderAllocationLimitMB);
    // The header's size, known before any pixels are allocated; the picture read is checked again
    // below.
    if (!PictureSizeAllowed(reader.size()))
        return {};
    QImage image;
    if (!reader.read(&image) || image.isNull() || !PictureSizeAllowed(image.size()))
        return {};
    return UprightPicture(InSrgbOnWhite(image, image.colorSpace()), orientation);
}

// Without `atLeast`, every format decodes whole.
DecodedPicture decode(const QByteArray& bytes, std::optional<QSize> atLeast)
{
    const PictureContainer container = PictureContainerOf(bytes);
    // Null for JPEG, HEIF and unknown bytes, none of which reach Qt's reader.
    const char* qtFormat = QtReaderFormat(container);
    switch (container) {
    // Only JPEG takes `atLeast`; every other case decodes whole.
    case PictureContainer::Jpeg: return DecodeJpeg(bytes, atLeast);
    case PictureContainer::Heif: return WholePicture(DecodeHeif(bytes));
    case PictureContainer::Png:
    case PictureContainer::Gif: return WholePicture(decodeWithQt(bytes, qtFormat));
    case PictureContainer::Bmp:
        if (!bmpRowsPresent(bytes))
            return {};
        return WholePicture(decodeWithQt(bytes, qtFormat));
    case PictureContainer::Webp: return WholePicture(decodeWithQt(bytes, qtFormat, WebpOrientation(bytes)));
    case PictureContainer::Tiff: return WholePicture(decodeWithQt(bytes, qtFormat, TiffOrientation(bytes)));
    case PictureContainer::Unknown: break;
    }
    return {};
}

} // namespace

PictureContainer PictureContainerOf(const QByteArray& b)
{
    if (b.startsWith("\xFF\xD8\xFF"))
        return PictureContainer::Jpeg;
    if (b.startsWith("\x89PNG\r\n\x1A\n"))
        return PictureContainer::Png;
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        return PictureContainer::Gif;
    if (b.startsWith("BM"))
        return PictureContainer::Bmp;
    if (b.startsWith("RIFF") && b.mid(8, 4) == "WEBP")
        return PictureContainer::Webp;
    // The length is given because these signatures hold a zero byte, where a plain C string would
    // end.
    if (b.startsWith(QByteArray("II*\0", 4)) || b.startsWith(QByteArray("MM\0*", 4)))
        return PictureContainer::Tiff;
    // Last, since it may call into libheif, after the cheap prefix tests have ruled the other
    // formats out.
    if (LooksLikeHeif(b))
        return PictureContainer::Heif;
    return PictureContainer::Unknown;
}

const char* QtReaderFormat(PictureContainer container)
{
    switch (container) {
    case PictureContainer::Png: return "png";
    case PictureContainer::Gif: return "gif";
    case PictureContainer::Bmp: return "bmp";
    case PictureContainer::Webp: return "webp";
    case PictureContainer::Tiff: return "tiff";
    case PictureContainer::Jpeg:
    case PictureContainer::Heif:
    case PictureContainer::Unknown: break;
    }
    return nullptr;
}

QImage DecodeImageBytes(const QByteArray& bytes)
{
    // Empty or unrecognised bytes give Unknown, so a null picture.
    return decode(bytes, std::nullopt).picture;
}

QImage DecodeImageFile(const QString& path)
{
    return DecodeImageBytes(ReadImageFileBytes(path));
}

DecodedPicture DecodeImageBytesReduced(const QByteArray& bytes, QSize atLeast)
{
    return decode(bytes, atLeast);
}

DecodedPicture DecodeImageFileReduced(const QString& path, QSize atLeast)
{
    return DecodeImageBytesReduced(ReadImageFileBytes(path), atLeast);
}
