#include "imaging/opaque_picture.h"

#include "imaging/colour_profile.h"
#include "imaging/picture_memory.h"

#include <algorithm>

QImage opaqueOnWhite(const QImage& image)
{
    if (image.isNull())
        return {};
    // Qt converts large pictures on its thread pool and paints them with
    // threads; a process that cannot start threads would wait for ever. The
    // picture is converted here in bands small enough that Qt does each on
    // the calling thread, and laid on white by hand.
    constexpr qint64 kBandPixels = 65536;
    const int bandRows = int(std::clamp<qint64>(kBandPixels / std::max(image.width(), 1), 1, image.height()));
    const bool transparent = image.hasAlphaChannel();
    const QImage::Format bandFormat = transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage opaque = newRgb32Picture(image.size());
    if (opaque.isNull())
        return {};
    for (int top = 0; top < image.height(); top += bandRows) {
        const int rows = std::min(bandRows, image.height() - top);
        // A view of the band's rows, not a copy; the colour table travels with it.
        QImage band(image.constScanLine(top), image.width(), rows, image.bytesPerLine(), image.format());
        band.setColorTable(image.colorTable());
        const QImage converted = band.convertToFormat(bandFormat);
        for (int y = 0; y < rows; ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(converted.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(opaque.scanLine(top + y));
            if (!transparent) {
                // Opaque whatever a reader left in the fourth byte.
                for (int x = 0; x < image.width(); ++x)
                    to[x] = from[x] | 0xFF000000u;
                continue;
            }
            // Premultiplied colour over white: c + (255 - alpha).
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = from[x];
                const int white = 255 - qAlpha(p);
                to[x] = qRgb(qRed(p) + white, qGreen(p) + white, qBlue(p) + white);
            }
        }
    }
    return opaque;
}

QImage InSrgbOnWhite(QImage image, const QColorSpace& space)
{
    if (!image.isNull() && NeedsConvertingToSrgb(space)) {
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        ConvertToSrgb(image, space);
    }
    return opaqueOnWhite(image);
}
