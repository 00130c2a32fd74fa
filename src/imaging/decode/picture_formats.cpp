#include "imaging/decode/picture_formats.h"

#include "imaging/encode_crop.h"

namespace {

// What follows the last dot (the whole name when there is none), in ASCII
// lower case only, as output names are read.
bool hasOneOf(const QString& name, const QStringList& extensions)
{
    return extensions.contains(LowerCaseExtension(name.mid(name.lastIndexOf(QLatin1Char('.')) + 1)));
}

} // namespace

const QStringList& ClassicPictureExtensions()
{
    static const QStringList extensions{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("gif"), QStringLiteral("png")};
    return extensions;
}

const QStringList& PictureExtensions()
{
    static const QStringList extensions = ClassicPictureExtensions() +
                                          QStringList{QStringLiteral("heic"), QStringLiteral("heif"),
                                                      QStringLiteral("webp"), QStringLiteral("tif"),
                                                      QStringLiteral("tiff")};
    return extensions;
}

bool IsClassicPictureName(const QString& name)
{
    return hasOneOf(name, ClassicPictureExtensions());
}

bool IsPictureName(const QString& name)
{
    return hasOneOf(name, PictureExtensions());
}
