/*
 * Reads the clipboard's image and makes it a 24-bit BMP file in memory, flattened on white. An
 * absent, null or oversized image gives an empty array, which pasteImage treats as nothing to
 * paste.
 */
#include "workspace/qt_clipboard.h"

#include "imaging/bmp_file.h"
#include "imaging/decode/image_decoder.h"
#include "imaging/decode/image_limits.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QByteArray QtClipboard::bitmapAsBmpFile()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasImage())
        return {};
    const QImage image = clipboard->image();
    if (image.isNull() || !PictureSizeAllowed(image.size()))
        return {};
    return EncodeBmp24(OpaqueOnWhite(image));
}

void QtClipboard::setBitmap(const QImage& image)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setImage(image);
    }
}
