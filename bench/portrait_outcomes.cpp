#include "portrait_outcomes.h"

#include "framing/head_framing.h"

#include <cmath>
#include <optional>

namespace {

constexpr int kFields = 9;

std::optional<double> NumberOf(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool RollLevel(const std::optional<double>& roll)
{
    return roll && std::abs(*roll) <= kLevelRollDegrees + kRollSlack;
}

bool HeadShareWithinRange(const std::optional<double>& share)
{
    return share && std::abs(*share - kHeadWidthShare) <= kHeadWidthTolerance + kHeadShareSlack;
}

// What changed between two lines of a photo framed both times.
void CompareCrops(const PortraitOutcome& kept, const PortraitOutcome& now, OutcomeComparison& result)
{
    const QString& photo = now.photo;
    if (now.white != QStringLiteral("-") && kept.white == QStringLiteral("-"))
        result.worse << QStringLiteral("%1: the crop is left white at %2").arg(photo, now.white);
    const std::optional<double> rollKept = NumberOf(kept.rollAfter);
    const std::optional<double> rollNow = NumberOf(now.rollAfter);
    const std::optional<double> shareKept = NumberOf(kept.headShare);
    const std::optional<double> shareNow = NumberOf(now.headShare);
    if ((rollKept || shareKept) && !rollNow && !shareNow) {
        result.worse << QStringLiteral("%1: no face is found on the crop").arg(photo);
        return;
    }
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
}

} // namespace

QString OutcomesHeader()
{
    return QStringLiteral("photo\toutcome\tpast the photo\twall filled\twall refused\tleft white\troll before\t"
                          "roll after\thead width");
}

QString OutcomeLine(const PortraitOutcome& o)
{
    return QStringList{o.photo,  o.outcome,    o.past,      o.filled,   o.refused,
                       o.white,  o.rollBefore, o.rollAfter, o.headShare}
        .join(QLatin1Char('\t'));
}

QList<PortraitOutcome> ParseOutcomes(const QString& text)
{
    QList<PortraitOutcome> outcomes;
    const QString header = OutcomesHeader();
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
        const QStringList f = trimmed.split(QLatin1Char('\t'));
        if (trimmed == header || f.size() != kFields)
            continue;
        outcomes.append({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]});
    }
    return outcomes;
}

OutcomeComparison CompareOutcomes(const QList<PortraitOutcome>& kept, const QList<PortraitOutcome>& now)
{
    OutcomeComparison result;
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
        const bool wasFramed = k.outcome == kFramedOutcome;
        const bool isFramed = n->outcome == kFramedOutcome;
        if (wasFramed && !isFramed)
            result.worse << QStringLiteral("%1: was framed, now %2").arg(k.photo, n->outcome);
        else if (!wasFramed && isFramed)
            result.better << QStringLiteral("%1: now framed, was %2").arg(k.photo, k.outcome);
        else if (wasFramed && isFramed)
            CompareCrops(k, *n, result);
    }
    for (const PortraitOutcome& n : now)
        if (!find(kept, n.photo))
            result.better << QStringLiteral("%1: a photo the kept lines do not have yet").arg(n.photo);
    return result;
}
