#pragma once
// The records of a BIFF workbook stream (the Workbook or Book stream of an
// xls file): their header, the record types the readers look at, and the
// numbers inside them.
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// One record of a BIFF workbook stream.
struct BiffRecord {
    qsizetype offset = 0; // of the record's header in the stream
    quint16 type = 0;
    QByteArrayView body;
};

namespace Biff {
constexpr quint16 kFormula = 0x0006;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kString = 0x0207;
constexpr quint16 kArray = 0x0221;
constexpr quint16 kTable = 0x0236;
constexpr quint16 kSharedFormula = 0x04BC;
constexpr quint16 kBof = 0x0809;
constexpr quint16 kFilePass = 0x002F;
constexpr quint16 kMulRk = 0x00BD;
constexpr quint16 kMulBlank = 0x00BE;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kRString = 0x00D6;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kDimension = 0x0200;
constexpr quint16 kBlank = 0x0201;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kFormat = 0x041E;
// The longest record body BIFF8 has; FreeXL's record buffer holds no more.
constexpr qsizetype kMaxBody = 8224;
} // namespace Biff

// The record whose header starts at `offset`; nothing when there is no whole
// record there or it is longer than BIFF allows.
std::optional<BiffRecord> BiffRecordAt(QByteArrayView stream, qsizetype offset);

// A little-endian 16-bit number; the caller has checked that the bytes are there.
quint16 Le16(QByteArrayView bytes, qsizetype at);

// Whether a FORMULA record caches a text result: the STRING record after it
// holds the text (an empty text is cached as a result of its own, no STRING).
bool CachesText(const BiffRecord& formula);
