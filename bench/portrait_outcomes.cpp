/*
 * Writes each photo's framing outcome as a tab-separated line, reads such lines back, and compares
 * a new run with the kept lines. ParseOutcomes keeps only lines with exactly eleven fields that
 * are not the header. CompareOutcomes matches photos by name and reports framing gained or lost.
 * For photos framed both times it calls CompareCrops, which checks the roll, head width,
 * eye-to-chin share and hair top against the rule's bounds widened by slack. A measure is worse
 * only where the kept value was inside, the new one is a number and it falls outside; the reverse
 * is better.
 */
#include "portrait_outcomes.h"

#include "framing/head_framing.h"

#include <cmath>
#include <optional>

namespace {

// Matches PortraitOutcome's members and the header's columns; a line of any other width is
// dropped.
constexpr int kFields = 11;

std::optional<double> NumberOf(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// With the bounds 1.0 and 0.3, a roll of -1.2° is level and one of 1.4° is not; a missing roll is
// not level.
bool RollLevel(const std::optional<double>& roll)
{
    return roll && std::abs(*roll) <= kLevelRollDegrees + kRollSlack;
}

// The distance from the aimed share is tested against the tolerance plus slack, on both sides at
// once.
bool HeadShareWithinRange(const std::optional<double>& share)
{
    return share && std::abs(*share - kHeadWidthShare) <= kHeadWidthTolerance + kHeadShareSlack;
}

bool Within(const std::optional<double>& share, ShareRange range, double slack)
{
    return share && *share >= range.least - slack && *share <= range.most + slack;
}

// A missing or non-numeric hair top reads as not cut.
bool HairCut(const QString& row)
{
    const std::optional<double> top = NumberOf(row);
    return top && *top < 0.0;
}

// What changed between two lines of a photo framed both times.
void CompareCrops(const PortraitOutcome& kept, const PortraitOutcome& now, QSize frame, OutcomeComparison& result)
{
    const QString& photo = now.photo;
    // Only a newly white side is reported; a side no longer left white is not counted as better.
    if (now.white != QStringLiteral("-") && kept.white == QStringLiteral("-"))
        result.worse << QStringLiteral("%1: the crop is left white at %2").arg(photo, now.white);
    const std::optional<double> rollKept = NumberOf(kept.rollAfter);
    const std::optional<double> rollNow = NumberOf(now.rollAfter);
    const std::optional<double> shareKept = NumberOf(kept.headShare);
    const std::optional<double> shareNow = NumberOf(now.headShare);
    // The face was lost, so the later checks are skipped: every one would compare against missing
    // values.
    if ((rollKept || shareKept) && !rollNow && !shareNow) {
        result.worse << QStringLiteral("%1: no face is found on the crop").arg(photo);
        return;
    }
    // Worse needs a numeric new roll, so a roll that became "-" while the head share stayed is not
    // reported here; better takes a missing kept roll as not level.
    if (RollLevel(rollKept) && rollNow && !RollLevel(rollNow))
        result.worse << QStringLiteral("%1: the roll after levelling is %2°, beyond ±%3° (it was %4°)")
                            .arg(photo, now.rollAfter)
                            .arg(kLevelRollDegrees)
                            .arg(kept.rollAfter);
    else if (!RollLevel(rollKept) && RollLevel(rollNow))
        result.better << QStringLiteral("%1: the roll after levelling is %2°, within ±%3° (it was %4°)")
                             .arg(photo, now.rollAfter)
                             .arg(kLevelRollDegrees)
                             .arg(kept.rollAfter);
    const QString range = QStringLiteral("%1–%2")
                              .arg(kHeadWidthShare - kHeadWidthTolerance, 0, 'f', 3)
                              .arg(kHeadWidthShare + kHeadWidthTolerance, 0, 'f', 3);
    if (HeadShareWithinRange(shareKept) && shareNow && !HeadShareWithinRange(shareNow))
        result.worse << QStringLiteral("%1: the head is %2 of the crop's width, outside %3 (it was %4)")
                            .arg(photo, now.headShare, range, kept.headShare);
    else if (!HeadShareWithinRange(shareKept) && HeadShareWithinRange(shareNow))
        result.better << QStringLiteral("%1: the head is %2 of the crop's width, within %3 (it was %4)")
                             .arg(photo, now.headShare, range, kept.headShare);
    const ShareRange chinRange = EyeToChinRange(frame);
    // kHeadShareSlack times the width is a head width in pixels; dividing by
    // kHeadWidthPerEyeToChin makes it an eye-to-chin length, and dividing by the height makes it a
    // share of the height.
    const double chinSlack = kHeadShareSlack * frame.width() / kHeadWidthPerEyeToChin / frame.height();
    const std::optional<double> chinKept = NumberOf(kept.eyeToChin);
    const std::optional<double> chinNow = NumberOf(now.eyeToChin);
    const QString chinText = QStringLiteral("%1–%2").arg(chinRange.least, 0, 'f', 3).arg(chinRange.most, 0, 'f', 3);
    if (Within(chinKept, chinRange, chinSlack) && chinNow && !Within(chinNow, chinRange, chinSlack))
        result.worse << QStringLiteral("%1: the eyes to the chin are %2 of the crop's height, outside %3 (it was %4)")
                            .arg(photo, now.eyeToChin, chinText, kept.eyeToChin);
    else if (!Within(chinKept, chinRange, chinSlack) && Within(chinNow, chinRange, chinSlack))
        result.better << QStringLiteral("%1: the eyes to the chin are %2 of the crop's height, within %3 (it was %4)")
                             .arg(photo, now.eyeToChin, chinText, kept.eyeToChin);
    // mid(1) drops the minus sign, so "-12" prints as 12 rows; better needs a numeric new value
    // because "-" also reads as not cut.
    if (!HairCut(kept.hairTop) && HairCut(now.hairTop))
        result.worse << QStringLiteral("%1: the frame cuts the hair top, %2 rows above the crop").arg(photo, now.hairTop.mid(1));
    else if (HairCut(kept.hairTop) && !HairCut(now.hairTop) && NumberOf(now.hairTop))
        result.better << QStringLiteral("%1: the hair top is in the crop at row %2 (it was cut)").arg(photo, now.hairTop);
}

} // namespace

QString OutcomesHeader()
{
    return QStringLiteral("photo\toutcome\tpast the photo\twall filled\twall refused\tleft white\troll before\t"
                          "roll after\thead width\teyes to chin\thair top");
}

QString OutcomeLine(const PortraitOutcome& o)
{
    return QStringList{o.photo, o.outcome,    o.past,      o.filled,    o.refused,   o.white,
                       o.rollBefore, o.rollAfter, o.headShare, o.eyeToChin, o.hairTop}
        .join(QLatin1Char('\t'));
}

QList<PortraitOutcome> ParseOutcomes(const QString& text)
{
    QList<PortraitOutcome> outcomes;
    const QString header = OutcomesHeader();
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Drops the carriage return of CRLF files, which would otherwise end up in the last field.
        const QString trimmed = line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
        const QStringList f = trimmed.split(QLatin1Char('\t'));
        if (trimmed == header || f.size() != kFields)
            continue;
        outcomes.append({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]});
    }
    return outcomes;
}

ShareRange EyeToChinRange(QSize frame)
{
    const PlacementRanges ranges = PlacementRangesFor(frame);
    // Turns the placement bounds, in pixels, into shares of the frame's height.
    return {ranges.eyeToChinLeast / frame.height(), ranges.eyeToChinMost / frame.height()};
}

OutcomeComparison CompareOutcomes(const QList<PortraitOutcome>& kept, const QList<PortraitOutcome>& now, QSize frame)
{
    OutcomeComparison result;
    // Returns the first line with the name, so a duplicated photo is compared only through its
    // first line.
    const auto find = [](const QList<PortraitOutcome>& in, const QString& photo) -> const PortraitOutcome* {
        for (const PortraitOutcome& o : in)
            if (o.photo == photo)
                return &o;
        return nullptr;
    };
    for (const PortraitOutcome& k : kept) {
        const PortraitOutcome* n = find(now, k.photo);
        if (!n) {
            result.worse << QStringLiteral("%1: not in the folder any more").arg(k.photo);
            continue;
        }
        // When both outcomes are exceptions, a change of reason is not reported.
        const bool wasFramed = k.outcome == kFramedOutcome;
        const bool isFramed = n->outcome == kFramedOutcome;
        if (wasFramed && !isFramed)
            result.worse << QStringLiteral("%1: was framed, now %2").arg(k.photo, n->outcome);
        else if (!wasFramed && isFramed)
            result.better << QStringLiteral("%1: now framed, was %2").arg(k.photo, k.outcome);
        else if (wasFramed && isFramed)
            CompareCrops(k, *n, frame, result);
    }
    // Photos only in the new run are better, so the kept lines get brought up to include them.
    for (const PortraitOutcome& n : now)
        if (!find(kept, n.photo))
            result.better << QStringLiteral("%1: a photo the kept lines do not have yet").arg(n.photo);
    return result;
}
