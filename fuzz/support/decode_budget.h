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

// Whether a file declaring `declared` is left alone.
bool TooLargeToDecodeHere(QSize declared);

// Qt's name for a file's format, told by its first bytes as the program's
// decoder tells it; nothing for a JPEG, a HEIF file or anything else.
const char* QtFormatOf(const QByteArray& file);

// The size a file's header declares, read by Qt's reader for the formats
// the program reads through Qt and by libheif for HEIF; invalid when the
// header does not say or the file is of another format.
QSize DeclaredPictureSize(const QByteArray& file);
