#include "support/decode_budget.h"

#include "imaging/heif_canvases.h"
#include "imaging/heif_decoder.h"
#include "imaging/image_limits.h"

#include <QBuffer>
#include <QImageReader>

const char* QtFormatOf(const QByteArray& file)
{
    if (file.startsWith("\x89PNG\r\n\x1A\n"))
        return "png";
    if (file.startsWith("GIF87a") || file.startsWith("GIF89a"))
        return "gif";
    if (file.startsWith("BM"))
        return "bmp";
    if (file.startsWith("RIFF") && file.mid(8, 4) == "WEBP")
        return "webp";
    if (file.startsWith(QByteArray("II*\0", 4)) || file.startsWith(QByteArray("MM\0*", 4)))
        return "tiff";
    return nullptr;
}

bool TooLargeToDecodeHere(QSize declared)
{
    return pictureSizeAllowed(declared) && qint64(declared.width()) * declared.height() > kMaxDecodedPixels;
}

QSize DeclaredPictureSize(const QByteArray& file)
{
    QSize heif = LooksLikeHeif(file) ? HeifPictureSize(file) : QSize();
    if (heif.isValid()) {
        // A grid's or overlay's canvas may be larger than the picture says it is.
        for (const QSize canvas : HeifCanvasSizes(file))
            if (canvas.isValid() && qint64(canvas.width()) * canvas.height() > qint64(heif.width()) * heif.height())
                heif = canvas;
        return heif;
    }
    const char* format = QtFormatOf(file);
    if (!format)
        return {}; // a JPEG: its decoder bounds the picture by the file's size
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    return reader.size();
}
