#pragma once
// The orientation a camera records in a photo's EXIF data: how the stored
// pixels are turned or mirrored to show the photo the way it was taken.
#include <QByteArray>
#include <QSize>

// The EXIF orientation (1..8) of a JPEG file, or 1 when it has none or the
// data cannot be read.
int ExifOrientation(const QByteArray& jpeg);

// The same for a TIFF file (its first picture's tag) and for a WebP file
// (its EXIF chunk).
int TiffOrientation(const QByteArray& tiff);
int WebpOrientation(const QByteArray& webp);

// Whether the orientation shows stored rows as columns (5..8), so that the
// upright picture's width is the stored height.
bool OrientationSwapsSides(int orientation);

// The size of the upright picture of a stored picture of `stored` size.
QSize UprightSize(QSize stored, int orientation);
