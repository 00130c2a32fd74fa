#include "support/tilted_portraits.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cstdlib>

// Helpers for tests on tilted heads: padding a picture by repeating its edge pixels, turning it
// about a point, and comparing two pictures by their mean grey difference.
QImage WidenedPicture(const QImage& picture, int margin)
{
    QImage out(picture.width() + 2 * margin, picture.height() + 2 * margin, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, picture.pixel(std::clamp(x - margin, 0, picture.width() - 1),
                                             std::clamp(y - margin, 0, picture.height() - 1)));
    return out;
}

QImage TiltedPicture(const QImage& picture, double degrees, QPointF about)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    // Corners the turned picture no longer covers take the colour at (2, 2), so the picture must
    // be at least 3 × 3.
    out.fill(picture.pixel(2, 2));
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Translate, rotate, translate back turns the picture about `about`; with y pointing down,
    // positive degrees turn it clockwise on screen.
    painter.setTransform(
        QTransform().translate(about.x(), about.y()).rotate(degrees).translate(-about.x(), -about.y()));
    painter.drawImage(0, 0, picture);
    return out;
}

double MeanGreyDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    // Both pictures must be the same size; the sum is divided by the pixel count of `a`.
    return sum / (a.width() * a.height());
}
