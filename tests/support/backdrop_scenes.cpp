/*
 * Builds synthetic test pictures: a person from a portrait composited over a drawn backdrop,
 * together with the exact matte and foreground used to make it. DrawBackdrop paints one of five
 * backdrops, using fixed seeds so each is repeatable. PortraitScene scales the portrait into a
 * rectangle of the canvas and evaluates TrueOpacity at each covered pixel, in the portrait's own
 * coordinates. It mixes person over backdrop by that opacity and records both alpha and
 * foreground. The head measure is scaled and offset like the person, so it matches the composite.
 */
#include "support/backdrop_scenes.h"

#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

// The person's shape, in head widths: the head an ellipse a little inside
// the hair as measured, its chin below the eyes, the neck, then shoulders
// rounded into a chest that reaches the bottom edge.
constexpr double kHeadInset = 0.04;
constexpr double kChinBelowEyes = 0.7;
constexpr double kNeckHalfWidth = 0.24;
constexpr double kShouldersBelowChin = 0.25;
constexpr double kChestHalfWidth = 1.6;
// Caps the chest's half-width at 42% of the picture width, so a wide head cannot push the
// shoulders off the picture.
constexpr double kChestMostOfPicture = 0.42;
// The hair's fringe: opacity falls from 1 to 0 over this many pixels (at the
// portrait's size), shifted along the outline by strands of a few pixels.
constexpr double kHairFringe = 7.0;
// Clothing's and skin's edges are nearly sharp.
constexpr double kSharpEdge = 1.5;

// Signed distance to an ellipse's outline, positive inside (first order: exact on the outline).
double EllipseDistance(double x, double y, double cx, double cy, double a, double b)
{
    // r is 1 on the outline. Dividing 1−r by the length of r's gradient turns it into pixels.
    // Example: a circle of radius 10 and a point 5 from its centre gives r=0.5, gradient
    // 0.05/0.5=0.1, distance 0.5/0.1=5. The max calls guard the centre, where r is 0.
    const double dx = x - cx;
    const double dy = y - cy;
    const double r = std::sqrt(dx * dx / (a * a) + dy * dy / (b * b));
    const double gx = dx / (a * a);
    const double gy = dy / (b * b);
    const double gradient = std::sqrt(gx * gx + gy * gy) / std::max(r, 1e-9);
    return (1.0 - r) / std::max(gradient, 1e-9);
}

// Distance 0 maps to 0.5, and ±width/2 reach 1 and 0. With width 7, 3.5 px inside is fully opaque.
double Ramp(double distance, double width) { return std::clamp(distance / width + 0.5, 0.0, 1.0); }

// Strands: an offset of the outline that changes quickly with the angle round the head.
double StrandOffset(double angle)
{
    // The three waves make 29, 71 and 157 cycles per turn. Their amplitudes sum to at most 4 px.
    return 2.0 * std::sin(29.0 * angle + 0.7) + 1.2 * std::sin(71.0 * angle + 2.1) + 0.8 * std::sin(157.0 * angle);
}

// The true matte at the portrait's own size, in 0–1.
double TrueOpacity(const Portrait& p, QSize size, double x, double y)
{
    const double w = p.headWidth;
    const double cx = p.eyeMiddleX;
    const double top = p.hairTopY + kHeadInset * w;
    const double chin = p.eyeLineY + kChinBelowEyes * w;
    const double a = (0.5 - kHeadInset) * w;
    const double b = (chin - top) / 2;
    const double cy = top + b;
    const double angle = std::atan2(y - cy, x - cx);
    const double head =
        Ramp(EllipseDistance(x, y, cx, cy, a, b) + StrandOffset(angle) - kHairFringe / 2, kHairFringe);

    const double neckHalf = kNeckHalfWidth * w;
    // The neck is a vertical band from the head's centre down to the bottom, with nearly sharp
    // sides.
    const double neck = y < cy ? 0.0 : Ramp(neckHalf - std::abs(x - cx), kSharpEdge);

    const double shoulders = chin + kShouldersBelowChin * w;
    const double chestHalf = std::min(kChestHalfWidth * w, kChestMostOfPicture * size.width());
    // The body ellipse's centre lands 0.3 head widths below the bottom edge and its top at the
    // shoulders. bodyA is solved so that the ellipse is exactly chestHalf wide where it crosses
    // the bottom edge.
    const double bodyB = size.height() - shoulders + 0.3 * w;
    const double bodyCy = shoulders + bodyB;
    const double bodyA = chestHalf / std::sqrt(1.0 - std::pow((bodyCy - size.height()) / bodyB, 2));
    const double body = Ramp(EllipseDistance(x, y, cx, bodyCy, bodyA, bodyB), kSharpEdge);
    // Taking the highest of the three opacities unites head, neck and body.
    return std::max({head, neck, body});
}

// A per-channel blend, rounded; alpha 1 returns f and alpha 0 returns b.
QRgb Mix(QRgb f, QRgb b, double alpha)
{
    const auto channel = [alpha](int cf, int cb) { return int(std::lround(alpha * cf + (1.0 - alpha) * cb)); };
    return qRgb(channel(qRed(f), qRed(b)), channel(qGreen(f), qGreen(b)), channel(qBlue(f), qBlue(b)));
}

// A smooth random field in about -1..1: bilinear over a coarse grid of random values.
class SoftNoise {
public:
    // Two extra columns and rows keep ix+1 and iy+1 inside the grid even at the last pixel.
    SoftNoise(QSize size, int cell, quint32 seed) : cell_(cell), columns_(size.width() / cell + 2)
    {
        QRandomGenerator random(seed);
        const int rows = size.height() / cell + 2;
        values_.resize(qsizetype(columns_) * rows);
        for (double& v : values_)
            v = random.generateDouble() * 2.0 - 1.0;
    }
    // Interpolates the four grid values around the point, so the result stays within their −1..1
    // range.
    double at(int x, int y) const
    {
        const double fx = double(x) / cell_;
        const double fy = double(y) / cell_;
        const int ix = int(fx);
        const int iy = int(fy);
        const double tx = fx - ix;
        const double ty = fy - iy;
        const auto v = [this](int cx, int cy) { return values_[qsizetype(cy) * columns_ + cx]; };
        return (1 - ty) * ((1 - tx) * v(ix, iy) + tx * v(ix + 1, iy)) + ty * ((1 - tx) * v(ix, iy + 1) + tx * v(ix + 1, iy + 1));
    }

private:
    int cell_;
    int columns_;
    QList<double> values_;
};

// Rounds, then clamps into a colour channel's 0–255.
int Channel(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

} // namespace

const char* BackdropName(BackdropKind kind)
{
    switch (kind) {
    case BackdropKind::Plain: return "plain";
    case BackdropKind::Gradient: return "gradient";
    case BackdropKind::Mottled: return "mottled";
    case BackdropKind::Landscape: return "landscape";
    case BackdropKind::StrongTexture: return "strong_texture";
    }
    // Reached only for a value outside the listed kinds.
    return "?";
}

QImage DrawBackdrop(BackdropKind kind, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    switch (kind) {
    case BackdropKind::Plain:
        image.fill(QColor(92, 140, 196));
        break;
    case BackdropKind::Gradient:
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                // t darkens the colour by up to 80 from top to bottom, and s adds a slight
                // horizontal shift.
                const double t = double(y) / size.height();
                const double s = double(x) / size.width();
                line[x] = qRgb(Channel(168 - 80 * t - 12 * s), Channel(198 - 80 * t - 6 * s), Channel(232 - 60 * t));
            }
        }
        break;
    case BackdropKind::Mottled: {
        // Cells are a tenth of the width but at least 8 px. Both seeds are fixed, and bounded(7)−3
        // gives grain in −3..3.
        const SoftNoise blotches(size, std::max(8, size.width() / 10), 7);
        QRandomGenerator grain(11);
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                const double soft = 10.0 * blotches.at(x, y);
                const double fine = grain.bounded(7) - 3;
                line[x] = qRgb(Channel(176 + soft + fine), Channel(196 + soft + fine), Channel(178 + 0.5 * soft + fine));
            }
        }
        break;
    }
    case BackdropKind::Landscape:
        // The fixture is stretched to the exact size, ignoring its aspect ratio.
        image = QImage(QStringLiteral(IDPHOTO_FIXTURES "/portraits/storm_landscape.jpg"))
                    .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
        break;
    case BackdropKind::StrongTexture: {
        QRandomGenerator random(5);
        QPainter painter(&image);
        // Blocks are 1/64 of the width, at least 4 px. OR-ing in 0xff000000 makes each random
        // colour opaque.
        const int block = std::max(4, size.width() / 64);
        for (int y = 0; y < size.height(); y += block)
            for (int x = 0; x < size.width(); x += block)
                painter.fillRect(x, y, block, block, QColor::fromRgb(random.generate() | 0xff000000u));
        break;
    }
    }
    return image;
}

BackdropScene PortraitScene(const Portrait& portrait, BackdropKind kind, QSize canvas, const QRect& place)
{
    const QImage person = LoadPortrait(portrait);
    // k, the ratio of the place's width to the portrait's width, is used for both axes when
    // mapping canvas pixels back to the portrait.
    const double k = double(place.width()) / person.width();
    const QImage scaledPerson = person.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    BackdropScene scene;
    scene.picture = DrawBackdrop(kind, canvas);
    scene.alpha = QImage(canvas, QImage::Format_Grayscale8);
    scene.alpha.fill(0);
    scene.foreground = QImage(canvas, QImage::Format_RGB32);
    scene.foreground.fill(Qt::black);
    // place may reach past the canvas, so only its part inside the canvas is visited.
    const QRect inside = place.intersected(QRect(QPoint(0, 0), canvas));
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        auto* picture = reinterpret_cast<QRgb*>(scene.picture.scanLine(y));
        auto* foreground = reinterpret_cast<QRgb*>(scene.foreground.scanLine(y));
        const auto* personLine = reinterpret_cast<const QRgb*>(scaledPerson.constScanLine(y - place.top()));
        uchar* alpha = scene.alpha.scanLine(y);
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // The matte is drawn at the portrait's own size and scaled with it.
            const double opacity =
                TrueOpacity(portrait, person.size(), (x - place.left() + 0.5) / k - 0.5, (y - place.top() + 0.5) / k - 0.5);
            const int a = int(std::lround(255.0 * opacity));
            // Fully transparent pixels keep alpha 0, a black foreground and the backdrop
            // untouched.
            if (a == 0)
                continue;
            const QRgb f = personLine[x - place.left()];
            alpha[x] = uchar(a);
            foreground[x] = f;
            // Mixing with the rounded a/255 rather than the raw opacity keeps the picture
            // consistent with the stored alpha.
            picture[x] = Mix(f, picture[x], a / 255.0);
        }
    }
    const HeadMeasure own = MeasuredHead(portrait);
    // Scaled by k on both axes, then moved by the place's top-left, like the person.
    scene.head = ScaledHeadMeasure(own, k, k);
    scene.head.face.translate(place.topLeft());
    scene.head.eyeLineY += place.top();
    scene.head.hairTopY += place.top();
    scene.head.faceCentreX += place.left();
    return scene;
}

BackdropScene PortraitScene(const Portrait& portrait, BackdropKind kind)
{
    const QSize size = LoadPortrait(portrait).size();
    // Canvas and place are both the portrait's own size, so k is 1 and nothing moves.
    return PortraitScene(portrait, kind, size, QRect(QPoint(0, 0), size));
}

HeadMeasure MeasuredHead(const Portrait& p)
{
    HeadMeasure head;
    // The face is a square 0.75 head widths across, centred on the eyes' middle, with its top 0.38
    // of its side above the eye line. Head width 200 gives a side of 150 and a top 57 above the
    // eyes.
    const double side = 0.75 * p.headWidth;
    head.face = QRectF(p.eyeMiddleX - side / 2, p.eyeLineY - 0.38 * side, side, side);
    head.eyeLineY = p.eyeLineY;
    head.hairTopY = p.hairTopY;
    head.headWidth = p.headWidth;
    head.faceCentreX = p.eyeMiddleX;
    return head;
}
