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
