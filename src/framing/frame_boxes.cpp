/*
 * Reads the frame-size and JPEG-size box texts as numbers and writes them back, and keeps the
 * preset size types in a static list built at first use.
 */
#include "framing/frame_boxes.h"

#include "platform/blank_text.h"
#include "platform/number_text.h"

#include <QList>

#include <algorithm>

namespace {
// Cap on the JPEG limit in KB; any larger typed value is cut to this.
constexpr double kMaxJpegLimitKB = 1e9;
}

int FrameSideFromText(const QString& text)
{
    return std::clamp(ReadWholeNumber(text), 1, kMaxFrameSide);
}

const QList<SizeType>& SizeTypes()
{
    static const QList<SizeType> types = {
        {QStringLiteral("默认"), {160, 210}},       {QStringLiteral("自定义"), {}},
        {QStringLiteral("学籍/身份证"), kResidentIdSize}, {QStringLiteral("小1寸"), {260, 390}},
        {QStringLiteral("1寸照"), {295, 413}},      {QStringLiteral("小2寸普通"), {413, 531}},
        {QStringLiteral("小2寸护照"), {390, 567}},  {QStringLiteral("2寸照"), {413, 626}},
    };
    return types;
}

JpegLimitText NormaliseJpegLimit(const QString& text)
{
    // A text read as zero, negative or at most 1e-7 falls back to 50 KB.
    const double v = std::min(ReadNumber(TrimBlanks(text)), kMaxJpegLimitKB);
    if (v > 1e-7)
        return {v, NumberText(v)};
    return {50.0, QStringLiteral("50")};
}

QString SpinJpegLimit(const QString& text, int step)
{
    const QString typed = TrimBlanks(text);
    const double n = ReadNumber(typed) + step;
    // For example "0.5" stepped by -1 gives -0.5, so the box jumps to 500.
    if (n < 1)
        return QStringLiteral("500");
    // As many decimals as were typed: 4.35 less 1 is 3.35, not the
    // 3.3499999999999996 that the sum of the two doubles is.
    const qsizetype point = typed.indexOf(QLatin1Char('.'));
    int decimals = 0;
    // Counts the digits right after the point, at most 15: "4.35" gives 2, so the sum is printed
    // with 2 decimals and read back as 3.35.
    while (point >= 0 && point + 1 + decimals < typed.size() && typed[point + 1 + decimals].isDigit() && decimals < 15)
        ++decimals;
    return NumberText(ReadNumber(QString::number(n, 'f', decimals)));
}
