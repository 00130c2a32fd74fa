#pragma once
// Decoding pictures for the view: JPEG through libjpeg-turbo (RGB, grey or
// CMYK), BMP, GIF and PNG through Qt's readers, and phone and scanner photos:
// HEIC/HEIF through libheif, WebP and TIFF through Qt's image-format plugins.
// Each is turned upright by its orientation and converted to sRGB by its
// colour profile. The format is taken from the content, not the name. Every
// result is an opaque RGB32 picture; transparent parts are laid on white. A
// picture that cannot be decoded, or is larger than the program takes, gives
// a null image.
#include "imaging/decode/decoded_picture.h"
#include "imaging/decode/opaque_picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>

QImage DecodeImageBytes(const QByteArray& bytes);
QImage DecodeImageFile(const QString& path);

// For showing a photo fitted: a JPEG is decoded reduced by the largest of
// 1/2, 1/4 and 1/8 that still covers `atLeast` in both directions once upright
// (whole when none does); other formats are decoded whole. DecodeImageFile
// gives the whole picture of the same file.
DecodedPicture DecodeImageBytesReduced(const QByteArray& bytes, QSize atLeast);
DecodedPicture DecodeImageFileReduced(const QString& path, QSize atLeast);

// The kind of file, told by its first bytes (HEIF last).
enum class PictureContainer { Unknown, Jpeg, Png, Gif, Bmp, Heif, Webp, Tiff };
PictureContainer PictureContainerOf(const QByteArray& bytes);

// Qt's reader format ("png", "gif", "bmp", "webp", "tiff") for the kinds the
// program reads through Qt; nullptr for the others.
const char* QtReaderFormat(PictureContainer container);
