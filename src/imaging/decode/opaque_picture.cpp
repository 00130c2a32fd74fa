#include "imaging/decode/opaque_picture.h"

#include "imaging/decode/colour_profile.h"
#include "imaging/decode/picture_bands.h"
#include "imaging/decode/picture_memory.h"

#include <QColorTransform>

#include <algorithm>
#include <optional>

namespace {

// The picture opaque on white, each band's colours first taken to sRGB by
// `toSrgb` where there is one. Every conversion is made a band at a time
// (see picture_bands.h), and the laying on white by hand.
QImage onWhite(const QImage& image, const std::optional<QColorTransform>& toSrgb)
{
    if (image.isNull())
        return {};
    const int bandRows = BandRows(image);
    const bool transparent = image.hasAlphaChannel();
    const QImage::Format bandFormat = transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage opaque = NewRgb32Picture(image.size());
    if (opaque.isNull())
        return {};
    for (int top = 0; top < image.height(); top += bandRows) {
        const int rows = std::min(bandRows, image.height() - top);
        QImage band = BandOf(image, top, rows);
        if (toSrgb) {
            // The view is read-only: the transform works on a copy of the band.
            band = band.convertToFormat(transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            band.applyColorTransform(*toSrgb);
        }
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

} // namespace

QImage OpaqueOnWhite(const QImage& image)
{
    return onWhite(image, std::nullopt);
}

QImage InSrgbOnWhite(const QImage& image, const QColorSpace& space)
{
    if (!NeedsConvertingToSrgb(space))
        return onWhite(image, std::nullopt);
    return onWhite(image, space.transformationToColorSpace(QColorSpace::SRgb));
}
