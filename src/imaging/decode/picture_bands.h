#pragma once
// Qt converts a large picture's format or colours on its thread pool and
// waits for the pool; a process that cannot start threads (a container's
// process limit, `ulimit -u`) would wait for ever. The decoders convert
// whole pictures a band of rows at a time instead, each band small enough
// that Qt converts it on the calling thread (Qt shares the work out only
// from 2 x 65536 pixels on).
#include <QImage>

#include <algorithm>

inline constexpr qint64 kBandPixels = 65536;

// How many rows of `picture` go in one band.
inline int BandRows(const QImage& picture)
{
    return int(std::clamp<qint64>(kBandPixels / std::max(picture.width(), 1), 1, std::max(picture.height(), 1)));
}

// Rows top .. top + rows - 1 of `picture`, as a view of its pixels, not a
// copy; the colour table travels with it. Converting the view leaves
// `picture` as it is.
inline QImage BandOf(const QImage& picture, int top, int rows)
{
    QImage band(picture.constScanLine(top), picture.width(), rows, picture.bytesPerLine(), picture.format());
    band.setColorTable(picture.colorTable());
    return band;
}

// The same rows as a view whose changes are made in `picture` itself.
inline QImage WritableBandOf(QImage& picture, int top, int rows)
{
    return QImage(picture.scanLine(top), picture.width(), rows, picture.bytesPerLine(), picture.format());
}

// `picture` in `format`, converted a band at a time.
inline QImage ConvertedInBands(const QImage& picture, QImage::Format format)
{
    if (picture.isNull() || picture.format() == format)
        return picture;
    QImage converted(picture.size(), format);
    if (converted.isNull())
        return {};
    converted.setColorSpace(picture.colorSpace());
    const int bandRows = BandRows(picture);
    for (int top = 0; top < picture.height(); top += bandRows) {
        const int rows = std::min(bandRows, picture.height() - top);
        const QImage band = BandOf(picture, top, rows).convertToFormat(format);
        for (int y = 0; y < rows; ++y)
            std::copy_n(band.constScanLine(y), band.bytesPerLine(), converted.scanLine(top + y));
    }
    return converted;
}
