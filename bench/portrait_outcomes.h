#pragma once
// What came of framing each photo of a folder of real photos, a line a photo
// as portrait_report prints it (tab-separated, after a header line), and the
// check of a new run against the lines kept in the repository: what got
// worse fails the check, and what got better is told, so that the change
// that does better brings the kept lines up to it.
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

struct PortraitOutcome {
    QString photo;
    QString outcome;    // "framed", or the reason it was not
    QString past;       // the sides the frame reached past the photo, with pixels; "-" for none
    QString filled;     // the sides filled from the wall; "-" for none
    QString refused;    // the sides whose wall could not be carried on, and why; "-" for none
    QString white;      // the sides of a saved crop left white; "-" for none
    QString rollBefore; // the eye line's roll on the photo, degrees; "-" without a face
    QString rollAfter;  // the same on the crop, the finder run again; "-" without a crop or face
    QString headShare;  // the head's width over the crop's width, the finder run again; "-" likewise
    QString eyeToChin;  // the eyes' middle to the chin over the crop's height, the same way; "-" likewise
    QString hairTop;    // the hair top's row on the crop, the same way (below 0: cut by the frame); "-" likewise
};

inline const QString kFramedOutcome = QStringLiteral("framed");

// The header line and a photo's line, tab-separated, without a line end.
QString OutcomesHeader();
QString OutcomeLine(const PortraitOutcome& outcome);

// The photos' lines of a file's text; the header and blank lines are skipped,
// and so is a line without every field.
QList<PortraitOutcome> ParseOutcomes(const QString& text);

// A new run against the kept lines, a sentence a photo, naming it:
// - worse: a crop no longer made, a side left white, a roll beyond ±1°, a
//   head width or an eye-to-chin distance beyond the framing rule's range
//   for `frame` where the kept line was within it, the hair top cut by the
//   frame where it was not, no face found on a crop that had one, a photo
//   gone from the folder;
// - better: a crop made where none was, a roll, a head width or an
//   eye-to-chin distance brought within the range, a hair top no longer cut,
//   a photo the kept lines do not have.
// The bounds have a little slack (kRollSlack, kHeadShareSlack) for the
// finder's own rounding on another processor.
struct OutcomeComparison {
    QStringList worse;
    QStringList better;
};
OutcomeComparison CompareOutcomes(const QList<PortraitOutcome>& kept, const QList<PortraitOutcome>& now, QSize frame);

// The eye-to-chin share of the crop's height the rule aims at for `frame`,
// and how far either side of it the rule accepts.
struct ShareRange {
    double least = 0.0;
    double most = 0.0;
};
ShareRange EyeToChinRange(QSize frame);

inline constexpr double kLevelRollDegrees = 1.0;
inline constexpr double kRollSlack = 0.3;
inline constexpr double kHeadShareSlack = 2.0 / 358.0;
