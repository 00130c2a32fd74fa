#include "imaging/decode/heif_canvases.h"

#include "imaging/decode/hevc_parameter_set.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace {

// A stretch of the file, read from the front; every read is checked against
// its end, and a read past it leaves the stretch failed.
class Bytes
{
public:
    Bytes(const QByteArray& file, qint64 begin, qint64 end) : file_(file), at_(begin), end_(end) {}

    bool ok() const { return ok_; }
    qint64 at() const { return at_; }
    qint64 end() const { return end_; }

    // A big-endian number of `size` bytes (0, 1, 2, 4 or 8; 0 reads nothing).
    quint64 number(int size)
    {
        if (size < 0 || size > 8 || end_ - at_ < size) {
            ok_ = false;
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | quint8(file_[at_ + i]);
        at_ += size;
        return value;
    }
    quint32 u8() { return quint32(number(1)); }
    quint32 u16() { return quint32(number(2)); }
    quint32 u32() { return quint32(number(4)); }

    void skip(qint64 count)
    {
        if (count < 0 || end_ - at_ < count)
            ok_ = false;
        else
            at_ += count;
    }

private:
    const QByteArray& file_;
    qint64 at_;
    qint64 end_;
    bool ok_ = true;
};

struct Box {
    quint32 kind = 0;
    qint64 body = 0; // after the header
    qint64 end = 0;
};

constexpr quint32 kindOf(const char (&name)[5])
{
    return quint32(quint8(name[0])) << 24 | quint32(quint8(name[1])) << 16 | quint32(quint8(name[2])) << 8 |
           quint8(name[3]);
}

// The boxes in [begin, end); stops at the first one that does not fit.
QList<Box> boxesIn(const QByteArray& file, qint64 begin, qint64 end)
{
    QList<Box> boxes;
    Bytes bytes(file, begin, end);
    while (bytes.end() - bytes.at() >= 8) {
        const qint64 start = bytes.at();
        quint64 size = bytes.u32();
        const quint32 kind = bytes.u32();
        if (size == 1)
            size = bytes.number(8);
        else if (size == 0)
            size = quint64(end - start);
        if (!bytes.ok() || size < quint64(bytes.at() - start) || size > quint64(end - start))
            break;
        boxes.append({kind, bytes.at(), start + qint64(size)});
        bytes.skip(start + qint64(size) - bytes.at());
    }
    return boxes;
}

std::optional<Box> firstOf(const QList<Box>& boxes, quint32 kind)
{
    for (const Box& box : boxes)
        if (box.kind == kind)
            return box;
    return std::nullopt;
}

// Where an item's data lies: in the file or in the idat box.
struct Extent {
    qint64 offset = 0;
    qint64 length = 0; // 0: to the end
};
struct ItemPlace {
    int method = 0; // 0 the file, 1 the idat box, 2 another item's data
    bool beyondFile = false; // an extent no file of this size holds
    QList<Extent> extents;
};

QHash<quint32, ItemPlace> itemPlaces(const QByteArray& file, const Box& iloc)
{
    QHash<quint32, ItemPlace> places;
    Bytes b(file, iloc.body, iloc.end);
    const quint32 version = b.u8();
    b.skip(3);
    const quint32 sizes = b.u8();
    const quint32 moreSizes = b.u8();
    const int offsetSize = int(sizes >> 4), lengthSize = int(sizes & 15);
    const int baseSize = int(moreSizes >> 4);
    const int indexSize = version == 1 || version == 2 ? int(moreSizes & 15) : 0;
    const quint32 count = version < 2 ? b.u16() : b.u32();
    for (quint32 i = 0; i < count && b.ok(); ++i) {
        const quint32 id = version < 2 ? b.u16() : b.u32();
        ItemPlace place;
        if (version == 1 || version == 2)
            place.method = int(b.u16() & 15);
        b.u16(); // data reference: 0, this file
        const quint64 base = b.number(baseSize);
        const quint32 extents = b.u16();
        for (quint32 e = 0; e < extents && b.ok(); ++e) {
            b.number(indexSize);
            const quint64 offset = b.number(offsetSize);
            const quint64 length = b.number(lengthSize);
            if (base > quint64(file.size()) || offset > quint64(file.size()) || length > quint64(file.size()))
                place.beyondFile = true;
            place.extents.append({qint64(base + offset), qint64(length)});
        }
        if (b.ok())
            places.insert(id, place);
    }
    return places;
}

// The id and type of every item, in the order of the item list.
QList<std::pair<quint32, quint32>> itemsOf(const QByteArray& file, const Box& iinf)
{
    QList<std::pair<quint32, quint32>> items;
    Bytes b(file, iinf.body, iinf.end);
    const quint32 version = b.u8();
    b.skip(3);
    b.number(version == 0 ? 2 : 4); // the count: the boxes that follow say it again
    if (!b.ok())
        return items;
    for (const Box& infe : boxesIn(file, b.at(), iinf.end)) {
        if (infe.kind != kindOf("infe"))
            continue;
        Bytes e(file, infe.body, infe.end);
        const quint32 infeVersion = e.u8();
        e.skip(3);
        if (infeVersion < 2)
            continue; // no item type in these
        const quint32 id = infeVersion == 2 ? e.u16() : e.u32();
        e.u16(); // protection
        const quint32 type = e.u32();
        if (e.ok())
            items.append({id, type});
    }
    return items;
}

// The first `count` bytes of an item's data; fewer when it holds fewer.
QByteArray itemBytes(const QByteArray& file, const ItemPlace& place, const std::optional<Box>& idat, qint64 count)
{
    qint64 areaBegin = 0, areaEnd = file.size();
    if (place.beyondFile)
        return {};
    if (place.method == 1) {
        if (!idat)
            return {};
        areaBegin = idat->body;
        areaEnd = idat->end;
    } else if (place.method != 0) {
        return {};
    }
    QByteArray start;
    for (const Extent& extent : place.extents) {
        const qint64 from = areaBegin + extent.offset;
        if (extent.offset > areaEnd - areaBegin)
            return {};
        const qint64 to = extent.length == 0 ? areaEnd : std::min(areaEnd, from + extent.length);
        start.append(file.mid(from, std::min(to - from, count - start.size())));
        if (start.size() >= count)
            break;
    }
    return start;
}

// The canvas an item's description declares: a grid's (version, flags, rows
// and columns less one, then its size) or an overlay's (version, flags, four
// fill values, then its size); sizes of 32 bits where the flags' lowest bit
// says so, of 16 otherwise.
QSize canvasOf(const QByteArray& description, quint32 type)
{
    Bytes d(description, 0, description.size());
    if (d.u8() != 0)
        return {}; // a version no reader knows
    const quint32 flags = d.u8();
    d.skip(type == kindOf("grid") ? 2 : 8);
    const int sizeBytes = flags & 1 ? 4 : 2;
    const quint64 width = d.number(sizeBytes);
    const quint64 height = d.number(sizeBytes);
    if (!d.ok() || width > quint64(INT_MAX) || height > quint64(INT_MAX))
        return {};
    return {int(width), int(height)};
}

// The boxes of the file's meta box the readers below need.
struct MetaBoxes {
    std::optional<Box> iinf;
    std::optional<Box> idat;
    std::optional<Box> ipco;
    QHash<quint32, ItemPlace> places;
};

std::optional<MetaBoxes> metaBoxesOf(const QByteArray& file)
{
    const std::optional<Box> meta = firstOf(boxesIn(file, 0, file.size()), kindOf("meta"));
    if (!meta)
        return std::nullopt;
    const QList<Box> inMeta = boxesIn(file, meta->body + 4, meta->end); // after its version and flags
    MetaBoxes boxes;
    boxes.iinf = firstOf(inMeta, kindOf("iinf"));
    boxes.idat = firstOf(inMeta, kindOf("idat"));
    if (const std::optional<Box> iloc = firstOf(inMeta, kindOf("iloc")))
        boxes.places = itemPlaces(file, *iloc);
    if (const std::optional<Box> iprp = firstOf(inMeta, kindOf("iprp")))
        boxes.ipco = firstOf(boxesIn(file, iprp->body, iprp->end), kindOf("ipco"));
    return boxes;
}

// The sizes of the SPS units in an hvcC box's arrays (after its 22 bytes of
// configuration); an empty size where the box ends before its arrays do,
// since libheif cannot read such a box either.
void appendConfigurationSizes(const QByteArray& file, const Box& hvcC, QList<QSize>& sizes)
{
    Bytes b(file, hvcC.body, hvcC.end);
    b.skip(22);
    const quint32 arrays = b.u8();
    for (quint32 a = 0; a < arrays && b.ok(); ++a) {
        b.u8(); // completeness and a NAL unit type: each unit's own header is what the decoder reads
        const quint32 count = b.u16();
        for (quint32 n = 0; n < count && b.ok(); ++n) {
            const qint64 length = b.u16();
            const qint64 at = b.at();
            b.skip(length);
            if (b.ok() && length >= 2 && IsHevcSequenceParameterSet(file.mid(at, 2)))
                sizes.append(HevcPictureSize(file.mid(at, length)));
        }
    }
    if (!b.ok())
        sizes.append(QSize());
}

// The size each SPS among the NAL units of an HEVC item's data declares. The
// units come each after a 4-byte length, as libheif hands them to the
// decoder (it takes every length as 4 bytes, whatever the hvcC box says), up
// to the first that does not fit.
void appendItemDataSizes(const QByteArray& data, QList<QSize>& sizes)
{
    Bytes b(data, 0, data.size());
    while (data.size() - b.at() >= 4) {
        const qint64 length = b.u32();
        const qint64 at = b.at();
        b.skip(length);
        if (!b.ok())
            break;
        // Only parameter sets are copied: the rest is the picture's data.
        if (length >= 2 && IsHevcSequenceParameterSet(QByteArray::fromRawData(data.constData() + at, 2)))
            sizes.append(HevcPictureSize(data.mid(at, length)));
    }
}

} // namespace

QList<QSize> HeifCanvasSizes(const QByteArray& file)
{
    QList<QSize> canvases;
    const std::optional<MetaBoxes> boxes = metaBoxesOf(file);
    if (!boxes || !boxes->iinf)
        return canvases;
    constexpr qint64 kLongestDescription = 2 + 8 + 2 * 4; // an overlay's with 32-bit sizes
    for (const auto& [id, type] : itemsOf(file, *boxes->iinf)) {
        if (type != kindOf("grid") && type != kindOf("iovl"))
            continue;
        const auto place = boxes->places.constFind(id);
        canvases.append(place == boxes->places.cend()
                            ? QSize()
                            : canvasOf(itemBytes(file, *place, boxes->idat, kLongestDescription), type));
    }
    return canvases;
}

QList<QSize> HeifStreamSizes(const QByteArray& file)
{
    QList<QSize> sizes;
    const std::optional<MetaBoxes> boxes = metaBoxesOf(file);
    if (!boxes)
        return sizes;
    if (boxes->ipco)
        for (const Box& property : boxesIn(file, boxes->ipco->body, boxes->ipco->end))
            if (property.kind == kindOf("hvcC"))
                appendConfigurationSizes(file, property, sizes);
    if (!boxes->iinf)
        return sizes;
    // The items' data together is read once at most: a real file's items
    // hold data of their own, and many items over the same bytes are a file
    // built to make this reading take long, refused as unreadable.
    qint64 unread = file.size();
    for (const auto& [id, type] : itemsOf(file, *boxes->iinf)) {
        const auto place = boxes->places.constFind(id);
        if (type != kindOf("hvc1") || place == boxes->places.cend())
            continue;
        const QByteArray data = itemBytes(file, *place, boxes->idat, unread + 1);
        if (data.size() > unread) {
            sizes.append(QSize());
            break;
        }
        unread -= data.size();
        appendItemDataSizes(data, sizes);
    }
    return sizes;
}
