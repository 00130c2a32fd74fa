#pragma once
// What every decoded picture must be: opaque RGB32, down to the fourth byte
// of each pixel. Qt's readers can give RGB32 pictures whose fourth bytes are
// not (a GIF pixel outside its colour table); the decoders must not pass
// them on.
#include "support/fuzz_check.h"

#include <QImage>

// Pictures past this many pixels have only their format checked, so that
// each input stays quick.
inline constexpr qint64 kMaxCheckedPixels = 512 * 512;

inline bool AllOpaque(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

inline void CheckOpaque(const QImage& picture)
{
    FUZZ_CHECK(picture.format() == QImage::Format_RGB32);
    FUZZ_CHECK(qint64(picture.width()) * picture.height() > kMaxCheckedPixels || AllOpaque(picture));
}
