#include "imaging/picture_formats.h"

namespace {

// What follows the last dot (the whole name when there is none), in ASCII
// lower case only: a file name's other letters are left as they are.
QString extensionOf(const QString& name)
{
    QString extension = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    for (QChar& c : extension) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return extension;
}

bool hasOneOf(const QString& name, const QStringList& extensions)
{
    return extensions.contains(extensionOf(name));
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
