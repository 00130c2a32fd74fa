/*
 * Sets each output pixel from the matte. Where alpha is 0 it gets the plain colour and where alpha
 * is 255 the original pixel; in between, the person's recovered colour is mixed with the new
 * colour by opacity.
 */
#include "imaging/backdrop/backdrop_composite.h"

#include <algorithm>
#include <cmath>

QImage CompositeOnColour(const cv::Mat& bgr, const cv::Mat& alpha, const cv::Mat& backdrop, const QColor& colour)
{
    QImage out(bgr.cols, bgr.rows, QImage::Format_RGB32);
    const QRgb plain = qRgb(colour.red(), colour.green(), colour.blue());
    // In BGR order, to match the cv::Mat channels.
    const float wanted[3] = {float(colour.blue()), float(colour.green()), float(colour.red())};
    for (int y = 0; y < bgr.rows; ++y) {
        const auto* pixel = bgr.ptr<cv::Vec3b>(y);
        const uchar* a = alpha.ptr<uchar>(y);
        const auto* old = backdrop.ptr<cv::Vec3f>(y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < bgr.cols; ++x) {
            // Handling the sure ends here also keeps the division below away from a zero opacity.
            if (a[x] == 0) {
                line[x] = plain;
                continue;
            }
            if (a[x] == 255) {
                line[x] = qRgb(pixel[x][2], pixel[x][1], pixel[x][0]);
                continue;
            }
            const float opacity = float(a[x]) / 255.0f;
            int mixed[3];
            for (int c = 0; c < 3; ++c) {
                // F from the compositing equation, kept within the colours there are.
                const float person =
                    std::clamp((float(pixel[x][c]) - (1.0f - opacity) * old[x][c]) / opacity, 0.0f, 255.0f);
                // For example, with opacity 0.5, pixel 150 and old backdrop 200, person = (150 −
                // 100) / 0.5 = 100, and with a wanted value of 0 the result is 50.
                mixed[c] = int(std::lround(opacity * person + (1.0f - opacity) * wanted[c]));
            }
            // Swaps the channels back from BGR into qRgb's red, green, blue order.
            line[x] = qRgb(mixed[2], mixed[1], mixed[0]);
        }
    }
    return out;
}
