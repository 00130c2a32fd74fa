/*
 * Supplies the benchmarks' pictures and files. benchPhotoSource picks a real JPEG named by
 * IDPHOTO_BENCH_PHOTO (or a sibling JPEG in its folder) or the marker "generated". benchPhoto
 * decodes that file, falling back to a generated pattern whenever there is no file or decoding
 * gives a null image, and brings it to the size asked. The file writers save such photos,
 * optionally with a test portrait drawn in, as quality-92 JPEGs in the temporary folder, and
 * openAndShowFitted opens a file into a 411 × 279 view.
 */
#include "bench_photo.h"

#include "imaging/decode/image_decoder.h"
#include "workspace/image_import.h"
#include "workspace/view_render.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>

QString benchPhotoSource()
{
    const QString path = qEnvironmentVariable("IDPHOTO_BENCH_PHOTO");
    return !path.isEmpty() && QFile::exists(path) ? path : QStringLiteral("generated");
}

QString benchPhotoSource(int n)
{
    const QString first = benchPhotoSource();
    if (n == 0 || first == QLatin1String("generated"))
        return first;
    const QFileInfo info(first);
    // Siblings are sorted by name with the first photo removed, so with a.jpg, b.jpg and c.jpg and
    // b.jpg first, n = 1 gives a.jpg, n = 2 gives c.jpg and n = 3 gives "generated".
    QStringList others = info.dir().entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    others.removeAll(info.fileName());
    return n - 1 < others.size() ? info.dir().filePath(others[n - 1]) : QStringLiteral("generated");
}

QImage benchPhoto(QSize size)
{
    return benchPhoto(0, size);
}

QImage benchPhoto(int number, QSize size)
{
    const QString source = benchPhotoSource(number);
    QImage photo;
    if (source != QLatin1String("generated"))
        photo = DecodeImageFile(source);
    if (photo.isNull()) {
        photo = QImage(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                // Each channel is a slow gradient plus 0–15 of per-pixel noise from the low four
                // bits, wrapped to 0–255 by the mask, so the picture carries fine detail for the
                // encoders.
                const int n = ((x * 7919 + y * 104729) ^ (x * y)) & 15;
                line[x] = qRgb((x / 23 + n) & 255, (y / 17 + n) & 255, ((x + y) / 41 + n) & 255);
            }
        }
        return photo;
    }
    // Scaled to cover the size, then cut from the top-left: a 1600 × 1200 photo asked at 413 × 626
    // scales by max(0.258, 0.522) to about 835 × 626 and keeps the left 413 columns.
    return photo.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
        .copy(QRect(QPoint(0, 0), size));
}

QString benchJpegFile(QSize size)
{
    // The name holds only the size, so each call rewrites the same file for that size.
    const QString path = QDir::temp().filePath(
        QStringLiteral("idphoto-bench-%1x%2.jpg").arg(size.width()).arg(size.height()));
    QImageWriter writer(path, "jpeg");
    writer.setQuality(92);
    writer.write(benchPhoto(size));
    return path;
}

QString facePhotoFile(const char* portrait, QSize size, double turn)
{
    const QString turned = turn == 0.0 ? QString() : QStringLiteral("-turned%1").arg(turn);
    const QString path = QDir::temp().filePath(QStringLiteral("idphoto-bench-face-%1%2-%3x%4.jpg")
                                                   .arg(QLatin1String(portrait), turned)
                                                   .arg(size.width())
                                                   .arg(size.height()));
    QImage photo = benchPhoto(size).convertToFormat(QImage::Format_RGB32);
    QImage face = QImage(QStringLiteral(IDPHOTO_FIXTURES "/portraits/%1.jpg").arg(QLatin1String(portrait)));
    if (turn != 0.0) {
        // Turned within its own size, the corners that come in carried from the edge nearby.
        QImage level(face.size(), QImage::Format_RGB32);
        level.fill(face.pixel(0, 0));
        QPainter painter(&level);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF middle(face.width() / 2.0, face.height() / 2.0);
        painter.setTransform(QTransform().translate(middle.x(), middle.y()).rotate(turn).translate(-middle.x(), -middle.y()));
        painter.drawImage(0, 0, face);
        painter.end();
        face = level;
    }
    // Scaled to the photo's height and centred across it; a portrait wider than the photo starts
    // at a negative x and is clipped on both sides.
    face = face.scaledToHeight(size.height(), Qt::SmoothTransformation);
    QPainter(&photo).drawImage((size.width() - face.width()) / 2, 0, face);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(92);
    writer.write(photo);
    return path;
}

QImage openAndShowFitted(const QString& path)
{
    AppState state;
    Workspace ws;
    ResizeViewPanels(ws, QSize(411, 279));
    MakeCurrentImageFromFile(state, ws, path);
    return ws.view;
}
