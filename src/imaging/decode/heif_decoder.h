#pragma once
// Phone photos in HEIF (HEIC, as iPhones save them) through libheif. The
// picture is decoded whole and upright: the file's own rotation, mirroring
// and cropping are applied, and its EXIF orientation is not, since a HEIF
// file's transformations already say how to show it (phones write both, and
// applying both would turn the photo twice). Its colours go to sRGB by its
// ICC profile or its colour description (nclx); transparent parts are laid
// on white.
#include <QByteArray>
#include <QImage>

// Whether the bytes start like a HEIF file libheif can decode.
bool LooksLikeHeif(const QByteArray& file);

// The size the file's primary picture declares (not yet turned by the file's
// transformations); invalid when libheif cannot read the file.
QSize HeifPictureSize(const QByteArray& file);

// The picture, opaque RGB32; null when it cannot be decoded, is larger than
// the program takes, or the process cannot start the thread libheif's HEVC
// decoder works on.
QImage DecodeHeif(const QByteArray& file);
