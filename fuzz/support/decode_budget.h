#pragma once
// How large a picture a decoder's fuzz target decodes. A few bytes can
// declare a plain picture of a hundred megapixels (WebP's lossless coding
// spends next to nothing on a run of one colour; a HEIF grid may name one
// tile again and again) that takes seconds to decode and tells nothing a
// small picture does not. A file that declares more than this, yet no more
// than the program takes, is left alone; a larger declaration is still
// tried, as the program refuses it from the header.
#include <QByteArray>
#include <QSize>

inline constexpr qint64 kMaxDecodedPixels = 4'000'000;

// Whether the file is left alone: the size its header declares (read by
// libheif, with the canvas of a grid or overlay and the size each HEVC
// stream codes, or by Qt's reader) is over kMaxDecodedPixels and within the
// program's bounds.
bool TooLargeToDecodeHere(const QByteArray& file);
