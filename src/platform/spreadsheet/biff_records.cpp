#include "platform/spreadsheet/biff_records.h"

#include <QtEndian>

std::optional<BiffRecord> BiffRecordAt(QByteArrayView stream, qsizetype offset)
{
    if (offset < 0 || stream.size() - offset < 4)
        return std::nullopt;
    const qsizetype length = Le16(stream, offset + 2);
    if (length > Biff::kMaxBody || stream.size() - offset - 4 < length)
        return std::nullopt;
    return BiffRecord{offset, Le16(stream, offset), stream.sliced(offset + 4, length)};
}

bool CachesText(const BiffRecord& formula)
{
    // The 8-byte result after row, column and style: a text is marked by a
    // first byte of 0 and 0xFFFF in its last two (no number has them).
    const QByteArrayView body = formula.body;
    return body.size() >= 14 && body[6] == 0 && Le16(body, 12) == 0xFFFF;
}

quint16 Le16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}
