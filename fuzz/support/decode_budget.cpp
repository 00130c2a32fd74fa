#include "support/decode_budget.h"

#include "imaging/decode/heif_canvases.h"
#include "imaging/decode/heif_decoder.h"
#include "imaging/decode/image_decoder.h"
#include "imaging/decode/image_limits.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// The size a file's header declares: by libheif for HEIF, with any grid's or
// overlay's canvas or HEVC stream's coded size larger than the picture says
// it is; by Qt's reader for the kinds the program reads through Qt; invalid
// for a JPEG (its decoder bounds the picture by the file's size) and
// anything else.
QSize declaredSize(const QByteArray& file)
{
    const PictureContainer container = PictureContainerOf(file);
    if (container == PictureContainer::Heif) {
        QSize declared = HeifPictureSize(file);
        for (const QList<QSize>& sizes : {HeifCanvasSizes(file), HeifStreamSizes(file)})
            for (const QSize size : sizes)
                if (size.isValid() &&
                    qint64(size.width()) * size.height() > qint64(declared.width()) * declared.height())
                    declared = size;
        return declared;
    }
    const char* format = QtReaderFormat(container);
    if (!format)
        return {};
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    return reader.size();
}

} // namespace

bool TooLargeToDecodeHere(const QByteArray& file)
{
    const QSize declared = declaredSize(file);
    return PictureSizeAllowed(declared) && qint64(declared.width()) * declared.height() > kMaxDecodedPixels;
}
