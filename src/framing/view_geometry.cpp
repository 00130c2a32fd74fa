/*
 * Geometry helpers for showing a picture in a view: the fit scale, scaled sizes kept within
 * bounds, one axis's margin or scroll layout, and wheel zoom steps. Only LayoutAxis writes back,
 * through its ratio argument.
 */
#include "framing/view_geometry.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr qint64 kMaxScaledPixels = 120'000'000; // 480 MB of pixels
constexpr int kMaxScaledSide = 32000;
} // namespace

double FitScale(QSize picture, QSize view)
{
    const double w = picture.width();
    const double h = picture.height();
    const double vw = view.width();
    const double vh = view.height();
    if (w <= 0 || h <= 0 || vw <= 0 || vh <= 0)
        return 1.0;
    // A picture relatively at least as wide as the view fits by width: 4000×3000 in 800×800 gives
    // 0.2. Pictures that already fit keep a scale of 1.
    if (w / h - vw / vh >= -kTolerance)
        return w > vw ? vw / w : 1.0;
    return h > vh ? vh / h : 1.0;
}

static int scaledExtent(int extent, double scale)
{
    const double v = std::trunc(extent * scale);
    if (!(v >= 1.0)) // also catches NaN
        return 1;
    // The cap keeps the int conversion from overflowing; ScaledSizeAllowed applies the stricter
    // 32000 limit.
    return v > kMaxScaledSide * 4.0 ? kMaxScaledSide * 4 : static_cast<int>(v);
}

QSize ScaledSize(QSize picture, double scale)
{
    return {scaledExtent(picture.width(), scale), scaledExtent(picture.height(), scale)};
}

bool ScaledSizeAllowed(QSize scaled)
{
    return scaled.width() <= kMaxScaledSide && scaled.height() <= kMaxScaledSide &&
           qint64(scaled.width()) * scaled.height() <= kMaxScaledPixels;
}

AxisLayout LayoutAxis(int scaled, int view, double& ratio)
{
    AxisLayout a;
    if (scaled < view) {
        a.margin = (view - scaled) / 2;
        if (a.margin < 1)
            a.margin = 0;
        a.clearMargins = a.margin >= 1;
        a.shown = scaled;
    } else if (scaled == view) {
        a.shown = scaled;
    } else {
        a.scrolls = true;
        a.maximum = scaled - view;
        // A ratio near zero is reset to the middle and written back: a maximum of 400 then gives
        // position 200.
        if (std::abs(ratio) <= kTolerance)
            ratio = 0.5;
        a.position = static_cast<int>(a.maximum * ratio);
        a.position = std::clamp(a.position, 0, a.maximum);
        a.shown = view;
    }
    return a;
}

double WheelZoomFactor(int notches)
{
    // Each notch changes the scale by 2% and positive notches shrink it: 3 notches give 0.94.
    return 1.0 - 0.02 * notches;
}

int WheelNotches(int angleDelta)
{
    // Qt reports 120 units per wheel notch; smaller deltas truncate to 0.
    return angleDelta / 120;
}
