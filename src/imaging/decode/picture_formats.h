#pragma once
// The file names the program takes for pictures, by extension (any letter
// case): the five it has always taken, which batch crop walks a folder for,
// and beside them those of phone and scanner photos, which the open dialog,
// a drop and unattended framing take as well. The content decides how a
// file is decoded; the name only decides whether it is offered.
#include <QString>
#include <QStringList>

// "bmp", "jpg", "jpeg", "gif", "png".
const QStringList& ClassicPictureExtensions();
// The classic five, then "heic", "heif", "webp", "tif", "tiff".
const QStringList& PictureExtensions();

bool IsClassicPictureName(const QString& name);
bool IsPictureName(const QString& name);
