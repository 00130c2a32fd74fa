// Frames every photo of a folder as the unattended batch does and prints,
// per photo, what came of it: framed or the exception and its reason, the
// sides where the frame reached past the photo, which of them the wall
// filled and which were left white, and the eye line's roll before and
// after (the finder run again on the crop). With a second folder the crops
// and a contact sheet of them are written there, to be looked at.
//
//   portrait_report FOLDER [OUT] [--size-type 学籍/身份证]
#include "framing/frame_boxes.h"
#include "framing/head_finding.h"
#include "imaging/decode/image_decoder.h"
#include "imaging/decode/image_file_bytes.h"
#include "imaging/face/opencv_face_finder.h"
#include "unattended/photo_framing.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString sizeType = QStringLiteral("学籍/身份证");
    const int typeAt = int(args.indexOf(QStringLiteral("--size-type")));
    if (typeAt >= 0 && typeAt + 1 < args.size()) {
        sizeType = args[typeAt + 1];
        args.remove(typeAt, 2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: portrait_report FOLDER [OUT] [--size-type NAME]\n");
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
    const QString out = args.value(1);
    if (!out.isEmpty())
        QDir().mkpath(out);
    OpenCvFaceFinder finder;
    QList<QImage> crops;
    QStringList names;
    std::printf("photo\toutcome\tpast the photo\twall filled\twall refused\tleft white\troll before\troll after\n");
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        const QByteArray bytes = ReadImageFileBytes(folder.filePath(name));
        const DecodedPicture small = DecodeImageBytesReduced(bytes, QSize(kFirstDecodeSide, kFirstDecodeSide));
        const FaceResult before = FindHead(finder, small.picture);
        const FramedPhoto framed = FramePhotoBytes(bytes, output, finder);
        const bool saved = framed.outcome == FramingOutcome::Framed;
        const FaceResult after = saved ? FindHead(finder, framed.crop) : FaceResult{};
        // A side past the photo that a saved crop did not have filled is white.
        const QString white = saved ? SidesText(framed, [](WallSide s) { return s != WallSide::NotNeeded && s != WallSide::Filled; })
                                    : QStringLiteral("-");
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", qPrintable(name),
                    saved ? "framed" : qPrintable(FramingReason(framed.outcome)), qPrintable(PastText(framed.overhang)),
                    qPrintable(SidesText(framed, [](WallSide s) { return s == WallSide::Filled; })),
                    qPrintable(RefusedText(framed)), qPrintable(white), qPrintable(RollText(before)),
                    qPrintable(RollText(after)));
        if (!out.isEmpty()) {
            if (saved)
                framed.crop.save(QDir(out).filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".png")));
            crops.append(framed.crop);
            names.append(name.left(22));
        }
    }
    if (!out.isEmpty())
        ContactSheet(crops, names, output / 2).save(QDir(out).filePath(QStringLiteral("contact-sheet.png")));
    return 0;
}
