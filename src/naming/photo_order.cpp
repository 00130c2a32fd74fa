#include "naming/photo_order.h"

#include <algorithm>

namespace {

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// The end of the run of digits that starts at `at`.
qsizetype DigitsEnd(const QList<uint>& text, qsizetype at)
{
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

// -1, 0 or 1 as the number written in a[aFrom, aTo) is less, equal or more
// than b's, of any length: leading zeros passed over, then the longer is the
// larger, then digit by digit.
int CompareNumbers(const QList<uint>& a, qsizetype aFrom, qsizetype aTo, const QList<uint>& b, qsizetype bFrom,
                   qsizetype bTo)
{
    while (aFrom < aTo && a[aFrom] == U'0')
        ++aFrom;
    while (bFrom < bTo && b[bFrom] == U'0')
        ++bFrom;
    if (aTo - aFrom != bTo - bFrom)
        return aTo - aFrom < bTo - bFrom ? -1 : 1;
    for (; aFrom < aTo; ++aFrom, ++bFrom) {
        if (a[aFrom] != b[bFrom])
            return a[aFrom] < b[bFrom] ? -1 : 1;
    }
    return 0;
}

int CompareByPieces(const QList<uint>& a, const QList<uint>& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const qsizetype aEnd = DigitsEnd(a, i);
            const qsizetype bEnd = DigitsEnd(b, j);
            if (const int order = CompareNumbers(a, i, aEnd, b, j, bEnd); order != 0)
                return order;
            i = aEnd;
            j = bEnd;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

} // namespace

bool PhotoNameBefore(const QString& a, const QString& b)
{
    const QList<uint> first = a.toUcs4();
    const QList<uint> second = b.toUcs4();
    if (const int order = CompareByPieces(first, second); order != 0)
        return order < 0;
    return first < second;
}

void SortPhotoNames(QStringList& names)
{
    // Code points whole decide every tie, so no two distinct names are equal
    // and the folder's own order cannot show through.
    std::sort(names.begin(), names.end(), PhotoNameBefore);
}
