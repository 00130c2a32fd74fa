/*
 * Turns a picture into GIF bytes in memory: its pixels are split into red, green and blue planes,
 * giflib's quantiser picks a palette and a palette index for each pixel, and one screen and one
 * image are then written row by row through a callback that appends to a QByteArray. Each failing
 * step gives empty data.
 */
#include "imaging/gif_encoder.h"

#include <gif_lib.h>

#include <vector>

namespace {

int appendToByteArray(GifFileType* gif, const GifByteType* data, int length)
{
    // UserData is the QByteArray handed to EGifOpen; giving back the whole length tells giflib
    // that every byte was written.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

} // namespace

QByteArray EncodeGif(const QImage& source)
{
    if (source.isNull())
        return {};
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Counted in size_t so that width times height cannot overflow int.
    const size_t count = size_t(w) * size_t(h);
    std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            red[i] = GifByteType(qRed(line[x]));
            green[i] = GifByteType(qGreen(line[x]));
            blue[i] = GifByteType(qBlue(line[x]));
        }
    }
    // The quantiser reads the wanted palette size here and may write back fewer colours.
    int paletteSize = 256;
    std::vector<GifColorType> palette(256);
    if (GifQuantizeBuffer(unsigned(w), unsigned(h), &paletteSize, red.data(), green.data(), blue.data(),
                          indices.data(), palette.data()) != GIF_OK)
        return {};

    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendToByteArray, &error);
    if (!gif)
        return {};
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    // The screen uses 8-bit colour with background index 0; the single image covers it from (0,
    // 0), is not interlaced and uses no local map.
    bool ok = map && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indices.data() + size_t(y) * size_t(w), w) == GIF_OK;
    GifFreeMapObject(map);
    // The file is closed even after a failed write, so giflib frees its state before the empty
    // result.
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok)
        return {};
    return out;
}
