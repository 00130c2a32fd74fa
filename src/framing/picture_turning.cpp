#include "framing/picture_turning.h"

#include "framing/view_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct Channels {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

// The colour at (x, y) between the pixel centres of `source` (centres at
// whole numbers), the edge pixels standing for what lies beyond them.
Channels bilinear(const QImage& source, double x, double y)
{
    const int w = source.width();
    const int h = source.height();
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const float ax = float(x - fx);
    const float ay = float(y - fy);
    const int x0 = std::clamp(int(fx), 0, w - 1);
    const int x1 = std::clamp(int(fx) + 1, 0, w - 1);
    const int y0 = std::clamp(int(fy), 0, h - 1);
    const int y1 = std::clamp(int(fy) + 1, 0, h - 1);
    const auto* top = reinterpret_cast<const QRgb*>(source.constScanLine(y0));
    const auto* bottom = reinterpret_cast<const QRgb*>(source.constScanLine(y1));
    const QRgb p[4] = {top[x0], top[x1], bottom[x0], bottom[x1]};
    const float w4[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
    Channels c;
    for (int k = 0; k < 4; ++k) {
        c.r += w4[k] * float(qRed(p[k]));
        c.g += w4[k] * float(qGreen(p[k]));
        c.b += w4[k] * float(qBlue(p[k]));
    }
    return c;
}

quint32 rounded(float v)
{
    return quint32(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

QImage TurnedScaledRegion(const PictureLevels& levels, QSize scaled, double degrees, QPointF centre,
                          const QRect& region)
{
    if (region.isEmpty() || levels.levels.isEmpty() || scaled.isEmpty())
        return {};
    const QImage& source = LevelFor(levels, scaled);
    // From the turned, scaled picture back to the source copy: undo the turn
    // about the centre, then scale to the copy's pixels (centres at whole numbers).
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double kx = double(source.width()) / scaled.width();
    const double ky = double(source.height()) / scaled.height();
    // Scaled (u, v) → unturned (c·(u−cx) + s·(v−cy) + cx, −s·(u−cx) + c·(v−cy) + cy).
    const double xu = c * kx, xv = s * kx, yu = -s * ky, yv = c * ky;
    const double x0 = (centre.x() - c * centre.x() - s * centre.y()) * kx;
    const double y0 = (centre.y() + s * centre.x() - c * centre.y()) * ky;
    // Two samples each way where a pixel covers more than one of the copy's.
    const int samples = std::max(kx, ky) > 1.0 ? 2 : 1;
    const float share = 1.0f / float(samples * samples);
    const double right = source.width();
    const double bottom = source.height();

    QImage out(region.size(), QImage::Format_ARGB32);
    for (int row = 0; row < region.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
        const double v = region.top() + row + 0.5;
        for (int col = 0; col < region.width(); ++col) {
            const double u = region.left() + col + 0.5;
            const double cx = x0 + xu * u + xv * v;
            const double cy = y0 + yu * u + yv * v;
            if (cx < 0.0 || cy < 0.0 || cx > right || cy > bottom) {
                line[col] = 0;
                continue;
            }
            Channels sum;
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i) {
                    const double du = (i + 0.5) / samples - 0.5;
                    const double dv = (j + 0.5) / samples - 0.5;
                    const Channels one =
                        bilinear(source, cx + xu * du + xv * dv - 0.5, cy + yu * du + yv * dv - 0.5);
                    sum.r += one.r;
                    sum.g += one.g;
                    sum.b += one.b;
                }
            line[col] = 0xFF000000u | rounded(sum.r * share) << 16 | rounded(sum.g * share) << 8 |
                        rounded(sum.b * share);
        }
    }
    return out;
}

QImage TurnedScaledRegion(const QImage& picture, double scale, double degrees, QPointF centre, const QRect& region)
{
    if (picture.isNull())
        return {};
    const QSize scaled = ScaledSize(picture.size(), scale);
    if (scaled.isEmpty())
        return {};
    const QPointF scaledCentre(centre.x() * scaled.width() / picture.width(),
                               centre.y() * scaled.height() / picture.height());
    return TurnedScaledRegion(LevelsFor(picture, scaled), scaled, degrees, scaledCentre, region);
}

QImage TurnedPicture(const QImage& picture, double degrees, QPointF centre)
{
    return TurnedScaledRegion(picture, 1.0, degrees, centre, picture.rect());
}

PhotoTurn QuarterTurned(const PhotoTurn& turn, int quarter, QSize picture)
{
    // Pixel (x, y) goes to (h−1−y, x) clockwise and to (y, w−1−x) the other
    // way: in the turn's coordinates, where pixels span whole numbers, a point
    // goes to (h−y, x) or (y, w−x).
    const QPointF c = turn.centre;
    const QPointF moved = quarter > 0 ? QPointF(picture.height() - c.y(), c.x()) : QPointF(c.y(), picture.width() - c.x());
    return {turn.degrees, moved};
}

namespace {

// Fills the pixels off the photo in a line of `count` pixels `step` apart
// from the nearest one on it; a line wholly off the photo stays so.
void carryAlong(QRgb* first, qsizetype step, int count)
{
    int lastOn = -1;
    for (int i = 0; i < count; ++i) {
        if (qAlpha(first[i * step]) == 0)
            continue;
        // The gap before this pixel: its first half from the last one on the
        // photo (or all of it at the line's start), the rest from this one.
        const int gapStart = lastOn + 1;
        const int middle = lastOn < 0 ? gapStart : (gapStart + i + 1) / 2;
        for (int j = gapStart; j < i; ++j)
            first[j * step] = first[(j < middle ? lastOn : i) * step];
        lastOn = i;
    }
    if (lastOn < 0)
        return;
    for (int j = lastOn + 1; j < count; ++j)
        first[j * step] = first[lastOn * step];
}

} // namespace

QImage EdgesCarriedOut(const QImage& turned)
{
    QImage out = turned.convertToFormat(QImage::Format_ARGB32);
    const int w = out.width();
    const int h = out.height();
    auto* bits = reinterpret_cast<QRgb*>(out.bits());
    const qsizetype stride = out.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (int y = 0; y < h; ++y)
        carryAlong(bits + y * stride, 1, w);
    // Each row is now wholly on the photo or wholly off it: the rows off it
    // take the nearest rows on it in each column.
    for (int x = 0; x < w; ++x)
        carryAlong(bits + x, stride, h);
    return out.convertToFormat(QImage::Format_RGB32);
}

QRect OnPhotoPart(const QImage& turned)
{
    QRect r = turned.rect();
    const auto offAlong = [&turned](QPoint from, QPoint step, int count) {
        int off = 0;
        for (int i = 0; i < count; ++i, from += step)
            off += qAlpha(turned.pixel(from)) == 0 ? 1 : 0;
        return off;
    };
    while (!r.isEmpty()) {
        const int top = offAlong(r.topLeft(), {1, 0}, r.width());
        const int bottom = offAlong(r.bottomLeft(), {1, 0}, r.width());
        const int left = offAlong(r.topLeft(), {0, 1}, r.height());
        const int right = offAlong(r.topRight(), {0, 1}, r.height());
        const int most = std::max({top, bottom, left, right});
        if (most == 0)
            break;
        if (most == top)
            r.setTop(r.top() + 1);
        else if (most == bottom)
            r.setBottom(r.bottom() - 1);
        else if (most == left)
            r.setLeft(r.left() + 1);
        else
            r.setRight(r.right() - 1);
    }
    return r;
}

bool WhollyOnPhoto(const QImage& turned)
{
    for (int y = 0; y < turned.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(turned.constScanLine(y));
        for (int x = 0; x < turned.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}
