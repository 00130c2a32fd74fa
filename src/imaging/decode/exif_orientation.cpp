/*
 * Reads the EXIF orientation value (1 to 8) from JPEG, TIFF and WebP bytes, and works out whether
 * it swaps a picture's sides. Each container is walked to its TIFF structure, which
 * orientationInTiff reads through Reader, a view of one byte range in either byte order. Any
 * malformed, truncated or missing data yields 1, the upright value, never an error.
 */
#include "imaging/decode/exif_orientation.h"

namespace {

class Reader {
public:
    Reader(const QByteArray& data, qsizetype begin, qsizetype end, bool littleEndian)
        : d_(data), begin_(begin), end_(end), little_(littleEndian) {}

    // Offsets are relative to begin_, and this check keeps a read inside [begin_, end_). u16 and
    // u32 do no checking of their own, so callers check with has first.
    bool has(qsizetype offset, qsizetype length) const
    {
        return offset >= 0 && length >= 0 && begin_ + offset + length <= end_;
    }
    quint16 u16(qsizetype offset) const
    {
        const auto b = [&](qsizetype i) { return quint16(quint8(d_[begin_ + offset + i])); };
        return little_ ? quint16(b(0) | (b(1) << 8)) : quint16((b(0) << 8) | b(1));
    }
    quint32 u32(qsizetype offset) const
    {
        const auto b = [&](qsizetype i) { return quint32(quint8(d_[begin_ + offset + i])); };
        return little_ ? (b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24))
                       : ((b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3));
    }

private:
    const QByteArray& d_;
    qsizetype begin_;
    qsizetype end_;
    bool little_;
};

// Orientation tag in IFD0 of a TIFF structure at [begin, end).
int orientationInTiff(const QByteArray& data, qsizetype begin, qsizetype end)
{
    if (end - begin < 8)
        return 1;
    const bool little = data[begin] == 'I' && data[begin + 1] == 'I';
    const bool big = data[begin] == 'M' && data[begin + 1] == 'M';
    if (!little && !big)
        return 1;
    const Reader r(data, begin, end, little);
    // 42 is the TIFF magic number after the byte-order mark. At least 8 bytes are known to be
    // present, so the reads at offsets 2 and 4 fit.
    if (r.u16(2) != 42)
        return 1;
    const qsizetype ifd = r.u32(4);
    if (!r.has(ifd, 2))
        return 1;
    const int count = r.u16(ifd);
    for (int i = 0; i < count; ++i) {
        // Each IFD entry is 12 bytes after the 2-byte count: tag, type, count, then the value
        // field, whose first 16 bits hold a SHORT such as the orientation.
        const qsizetype entry = ifd + 2 + qsizetype(i) * 12;
        if (!r.has(entry, 12))
            return 1;
        // Tag 0x0112 is Orientation; a value outside 1..8 is treated as upright.
        if (r.u16(entry) == 0x0112) {
            const int value = r.u16(entry + 8);
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

} // namespace

int ExifOrientation(const QByteArray& jpeg)
{
    if (jpeg.size() < 4 || quint8(jpeg[0]) != 0xFF || quint8(jpeg[1]) != 0xD8)
        return 1;
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size()) {
        if (quint8(jpeg[pos]) != 0xFF)
            return 1;
        const quint8 marker = quint8(jpeg[pos + 1]);
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // image data starts: no EXIF before it
            return 1;
        // The segment length counts its own two bytes but not the marker, so the next marker lies
        // at pos + 2 + length.
        const qsizetype length = (qsizetype(quint8(jpeg[pos + 2])) << 8) | quint8(jpeg[pos + 3]);
        if (length < 2 || pos + 2 + length > jpeg.size())
            return 1;
        const qsizetype body = pos + 4;
        if (marker == 0xE1 && length >= 8 && jpeg.mid(body, 6) == QByteArray("Exif\0\0", 6))
            return orientationInTiff(jpeg, body + 6, pos + 2 + length);
        pos += 2 + length;
    }
    return 1;
}

int TiffOrientation(const QByteArray& tiff)
{
    return orientationInTiff(tiff, 0, tiff.size());
}

int WebpOrientation(const QByteArray& webp)
{
    if (webp.size() < 12 || !webp.startsWith("RIFF") || webp.mid(8, 4) != "WEBP")
        return 1;
    const Reader r(webp, 0, webp.size(), true);
    qsizetype pos = 12;
    while (r.has(pos, 8)) {
        const qsizetype length = r.u32(pos + 4);
        const qsizetype body = pos + 8;
        if (!r.has(body, length))
            return 1;
        if (webp.mid(pos, 4) == "EXIF") {
            // Some writers keep the JPEG segment's "Exif\0\0" in front.
            const qsizetype tiff = webp.mid(body, 6) == QByteArray("Exif\0\0", 6) ? body + 6 : body;
            return orientationInTiff(webp, tiff, body + length);
        }
        pos = body + length + (length & 1); // chunks are padded to an even length
    }
    return 1;
}

bool OrientationSwapsSides(int orientation)
{
    // Orientations 5 to 8 transpose the picture, so its width and height trade places.
    return orientation >= 5 && orientation <= 8;
}

QSize UprightSize(QSize stored, int orientation)
{
    // For example, a stored 4000×3000 picture with orientation 6 is 3000×4000 upright.
    return OrientationSwapsSides(orientation) ? stored.transposed() : stored;
}
