// Frames every photo of a folder as the unattended batch does and prints,
// per photo, what came of it (portrait_outcomes.h): framed or the exception
// and its reason, the sides where the frame reached past the photo, which of
// them the wall filled and which were left white, the eye line's roll before
// and after, and the head's width over the crop's (the finder run again on
// the crop). With --background the backdrop is changed too, as
// `idphoto --batch --background` does. With --expect the run is checked
// against the lines of a file: what got worse is listed and the exit status
// is 1; what got better is listed too. With a second folder the crops and a
// contact sheet of them are written there, to be looked at.
//
//   portrait_report FOLDER [OUT] [--size-type 学籍/身份证] [--background COLOUR] [--expect FILE]
#include "portrait_outcomes.h"

#include "framing/backdrop_colours.h"
#include "framing/frame_boxes.h"
#include "framing/head_finding.h"
#include "imaging/decode/image_decoder.h"
#include "imaging/decode/image_file_bytes.h"
#include "imaging/face/opencv_face_finder.h"
#include "unattended/photo_framing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

QString SidesText(const FramedPhoto& p, bool (*pick)(WallSide))
{
    QStringList sides;
    if (pick(p.wallTop))
        sides << QStringLiteral("top");
    if (pick(p.wallLeft))
        sides << QStringLiteral("left");
    if (pick(p.wallRight))
        sides << QStringLiteral("right");
    return sides.isEmpty() ? QStringLiteral("-") : sides.join(QLatin1Char(','));
}

QString RefusedText(const FramedPhoto& p)
{
    QStringList sides;
    const auto add = [&sides](const char* side, WallSide s) {
        if (s == WallSide::BusyWall)
            sides << QStringLiteral("%1 busy wall").arg(QLatin1String(side));
        if (s == WallSide::PersonAtEdge)
            sides << QStringLiteral("%1 person at edge").arg(QLatin1String(side));
    };
    add("top", p.wallTop);
    add("left", p.wallLeft);
    add("right", p.wallRight);
    return sides.isEmpty() ? QStringLiteral("-") : sides.join(QLatin1Char(','));
}

QString PastText(const FrameOverhang& o)
{
    QStringList sides;
    if (o.top > 0)
        sides << QStringLiteral("top %1").arg(o.top);
    if (o.bottom > 0)
        sides << QStringLiteral("bottom %1").arg(o.bottom);
    if (o.left > 0)
        sides << QStringLiteral("left %1").arg(o.left);
    if (o.right > 0)
        sides << QStringLiteral("right %1").arg(o.right);
    return sides.isEmpty() ? QStringLiteral("-") : sides.join(QLatin1Char(','));
}

QString RollText(const FaceResult& face)
{
    if (face.finding != FaceFinding::Found)
        return QStringLiteral("-");
    return QString::number(face.head.rollDegrees, 'f', 1);
}

QImage ContactSheet(const QList<QImage>& crops, const QStringList& names, QSize cell)
{
    const int across = 6;
    const int rows = int((crops.size() + across - 1) / across);
    QImage sheet(across * (cell.width() + 8), rows * (cell.height() + 24), QImage::Format_RGB32);
    sheet.fill(QColor(90, 90, 90));
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    for (int i = 0; i < crops.size(); ++i) {
        const QPoint at((i % across) * (cell.width() + 8) + 4, (i / across) * (cell.height() + 24) + 4);
        if (!crops[i].isNull())
            painter.drawImage(QRect(at, cell), crops[i]);
        painter.drawText(QRect(at.x(), at.y() + cell.height(), cell.width(), 18), Qt::AlignCenter, names[i]);
    }
    return sheet;
}

// The value after `option` in `args`, both taken out; empty when it is not there.
QString TakeOption(QStringList& args, const QString& option)
{
    const int at = int(args.indexOf(option));
    if (at < 0 || at + 1 >= args.size())
        return {};
    const QString value = args[at + 1];
    args.remove(at, 2);
    return value;
}

QString HeadShareText(const FaceResult& face, const QImage& crop)
{
    if (face.finding != FaceFinding::Found || crop.width() <= 0)
        return QStringLiteral("-");
    return QString::number(face.head.headWidth / crop.width(), 'f', 3);
}

QString EyeToChinText(const FaceResult& face, const QImage& crop)
{
    if (face.finding != FaceFinding::Found || !face.head.hasChin() || crop.height() <= 0)
        return QStringLiteral("-");
    return QString::number(face.head.eyeToChin() / crop.height(), 'f', 3);
}

QString HairTopText(const FaceResult& face)
{
    if (face.finding != FaceFinding::Found)
        return QStringLiteral("-");
    return QString::number(std::lround(face.head.hairTopY));
}

// How alike the faces' sizes are across the crops: the mean eye-to-chin
// share and its spread (standard deviation over the mean).
void PrintFaceSizeSpread(const QList<PortraitOutcome>& outcomes)
{
    std::vector<double> shares;
    for (const PortraitOutcome& o : outcomes) {
        bool ok = false;
        const double share = o.eyeToChin.toDouble(&ok);
        if (ok)
            shares.push_back(share);
    }
    if (shares.empty())
        return;
    double mean = 0.0;
    for (double share : shares)
        mean += share;
    mean /= double(shares.size());
    double variance = 0.0;
    for (double share : shares)
        variance += (share - mean) * (share - mean);
    const double spread = std::sqrt(variance / double(shares.size())) / mean;
    const auto [least, most] = std::minmax_element(shares.begin(), shares.end());
    std::fprintf(stderr, "eyes to chin over the crop's height: mean %.3f, %.3f–%.3f, spread %.1f %% over %zu crops\n",
                 mean, *least, *most, 100.0 * spread, shares.size());
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString sizeType = TakeOption(args, QStringLiteral("--size-type"));
    if (sizeType.isEmpty())
        sizeType = QStringLiteral("学籍/身份证");
    const QString colourText = TakeOption(args, QStringLiteral("--background"));
    const QString expectFile = TakeOption(args, QStringLiteral("--expect"));
    std::optional<QColor> backdrop;
    if (!colourText.isEmpty()) {
        backdrop = BackdropColourFromText(colourText, true);
        if (!backdrop) {
            std::fprintf(stderr, "no such colour: %s\n", qPrintable(colourText));
            return 1;
        }
    }
    if (args.isEmpty()) {
        std::fprintf(stderr,
                     "usage: portrait_report FOLDER [OUT] [--size-type NAME] [--background COLOUR] [--expect FILE]\n");
        return 1;
    }
    QSize output;
    for (const SizeType& t : SizeTypes())
        if (t.name == sizeType)
            output = t.size;
    if (output.isEmpty()) {
        std::fprintf(stderr, "no such size type: %s\n", qPrintable(sizeType));
        return 1;
    }
    const QDir folder(args[0]);
    if (!folder.exists()) {
        std::fprintf(stderr, "no such folder: %s\n", qPrintable(args[0]));
        return 1;
    }
    const QString out = args.value(1);
    if (!out.isEmpty())
        QDir().mkpath(out);
    OpenCvFaceFinder finder;
    QList<QImage> crops;
    QStringList names;
    QList<PortraitOutcome> outcomes;
    std::printf("%s\n", qPrintable(OutcomesHeader()));
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (name == QStringLiteral("README.md"))
            continue;
        const QByteArray bytes = ReadImageFileBytes(folder.filePath(name));
        const DecodedPicture small = DecodeImageBytesReduced(bytes, QSize(kFirstDecodeSide, kFirstDecodeSide));
        const FaceResult before = FindHead(finder, small.picture);
        const FramedPhoto framed = FramePhotoBytes(bytes, output, finder, backdrop);
        const bool saved = framed.outcome == FramingOutcome::Framed;
        const FaceResult after = saved ? FindHead(finder, framed.crop) : FaceResult{};
        PortraitOutcome line;
        line.photo = name;
        line.outcome = saved ? kFramedOutcome : FramingReason(framed.outcome);
        line.past = PastText(framed.overhang);
        line.filled = SidesText(framed, [](WallSide s) { return s == WallSide::Filled; });
        line.refused = RefusedText(framed);
        // A side past the photo that a saved crop did not have filled is white.
        line.white = saved ? SidesText(framed, [](WallSide s) { return s != WallSide::NotNeeded && s != WallSide::Filled; })
                           : QStringLiteral("-");
        line.rollBefore = RollText(before);
        line.rollAfter = RollText(after);
        line.headShare = saved ? HeadShareText(after, framed.crop) : QStringLiteral("-");
        line.eyeToChin = saved ? EyeToChinText(after, framed.crop) : QStringLiteral("-");
        line.hairTop = saved ? HairTopText(after) : QStringLiteral("-");
        std::printf("%s\n", qPrintable(OutcomeLine(line)));
        std::fflush(stdout);
        outcomes.append(line);
        if (!out.isEmpty()) {
            if (saved)
                framed.crop.save(QDir(out).filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".png")));
            crops.append(framed.crop);
            names.append(name.left(22));
        }
    }
    PrintFaceSizeSpread(outcomes);
    if (!out.isEmpty())
        ContactSheet(crops, names, output / 2).save(QDir(out).filePath(QStringLiteral("contact-sheet.png")));
    if (expectFile.isEmpty())
        return 0;

    QFile kept(expectFile);
    if (!kept.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(expectFile));
        return 1;
    }
    const QList<PortraitOutcome> keptLines = ParseOutcomes(QString::fromUtf8(kept.readAll()));
    if (keptLines.isEmpty()) {
        // An older file's lines, with other columns, would all be skipped and pass.
        std::fprintf(stderr, "%s holds no line of this report's columns: write it anew with --update\n",
                     qPrintable(expectFile));
        return 1;
    }
    const OutcomeComparison comparison = CompareOutcomes(keptLines, outcomes, output);
    for (const QString& line : comparison.better)
        std::fprintf(stderr, "better: %s\n", qPrintable(line));
    for (const QString& line : comparison.worse)
        std::fprintf(stderr, "worse: %s\n", qPrintable(line));
    if (!comparison.better.isEmpty())
        std::fprintf(stderr, "Bring %s up to this run: it did better.\n", qPrintable(expectFile));
    return comparison.worse.isEmpty() ? 0 : 1;
}
