#pragma once
// Every decoded picture ends the same way: in sRGB, opaque RGB32, its
// transparent parts laid on white.
#include <QColorSpace>
#include <QImage>

// The picture as an opaque 32-bit image, transparent parts laid on white.
QImage OpaqueOnWhite(const QImage& image);

// The picture's colours from `space` to sRGB (see colour_profile.h), then
// laid on white: the white is the program's own, so it is not converted.
QImage InSrgbOnWhite(const QImage& image, const QColorSpace& space);
