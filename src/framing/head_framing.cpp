#include "framing/head_framing.h"

#include "framing/head_levelling.h"
#include "framing/view_geometry.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

constexpr double kHairTopMiddleShare = (kHairTopLeastShare + kHairTopMostShare) / 2.0;

// The frame's corner is rounded to a whole pixel, which moves the hair and
// the eyes by up to half a pixel: the limits are aimed inside by that much.
constexpr double kRoundingSlack = 0.5;

bool finite(double v)
{
    return std::isfinite(v);
}

bool isHead(const HeadMeasure& h)
{
    return finite(h.headWidth) && finite(h.eyeLineY) && finite(h.hairTopY) && finite(h.faceCentreX) &&
           h.headWidth > 0.0 && h.eyeLineY >= h.hairTopY;
}

// One candidate placement: the scale, where the hair top stands in the
// frame, and how far the face's centre is off the middle.
struct Placement {
    double scale = 1.0;
    double hairAt = 0.0;
    double offCentre = 0.0;
};

struct Placed {
    QPoint frameTopLeft;
    FrameOverhang overhang;
};

// Steps of zoom tried either side of the aimed scale, within the width tolerance.
constexpr int kZoomSteps = 40;

double clampTo(double v, double least, double most)
{
    return std::max(least, std::min(v, most));
}

class PlacementSearch {
public:
    PlacementSearch(const HeadMeasure& measured, QSize output, QSize whole, const PhotoTurn& photoTurn)
        : head(measured), frame(output), picture(whole), turn(photoTurn), ranges(PlacementRangesFor(output))
    {
    }

    // The frame's corner and what of it lies past the photo, as the view
    // would place the scaled picture's pixels.
    Placed place(const Placement& p) const
    {
        const QSize scaled = ScaledSize(picture, p.scale);
        const double sx = double(scaled.width()) / picture.width();
        const double sy = double(scaled.height()) / picture.height();
        const int left = static_cast<int>(std::lround(head.faceCentreX * sx - frame.width() / 2.0 + p.offCentre));
        const int top = static_cast<int>(std::lround(head.hairTopY * sy - p.hairAt));
        Placed placed;
        placed.frameTopLeft = QPoint(left, top);
        if (turn.degrees != 0.0) {
            placed.overhang = pastTurnedPhoto(QRect(placed.frameTopLeft, frame), scaled, sx, sy);
            return placed;
        }
        placed.overhang.top = std::max(0, -top);
        placed.overhang.bottom = std::max(0, top + frame.height() - scaled.height());
        placed.overhang.left = std::max(0, -left);
        placed.overhang.right = std::max(0, left + frame.width() - scaled.width());
        return placed;
    }

    // The placement at `scale` with the head within its bands as near to
    // `aimed` as keeps the frame inside, or as near inside as the bands allow;
    // none when the bands leave no room for the eye line at that scale. With
    // a turn, more to weigh: the placement as near inside the turned photo,
    // and the band's two ends, where the photo's tilted edges can leave room
    // that the clamps miss when they cannot all be met.
    QList<Placement> withinBands(double scale, const Placement& aimed) const
    {
        const double eyeBelowHair = head.eyeLineY - head.hairTopY;
        const double hairLeast = ranges.hairTopLeast + kRoundingSlack;
        const double hairMost = std::min(ranges.hairTopMost - kRoundingSlack,
                                         ranges.eyeLineLowest - kRoundingSlack - eyeBelowHair * scale);
        if (hairMost < hairLeast)
            return {};
        const QSize scaled = ScaledSize(picture, scale);
        const double sx = double(scaled.width()) / picture.width();
        const double sy = double(scaled.height()) / picture.height();
        // The hair's places that keep the frame's top and bottom on the photo,
        // and the centre's offsets that keep its sides there.
        const double centredLeft = head.faceCentreX * sx - frame.width() / 2.0;
        const double hairInsideLeast = head.hairTopY * sy + frame.height() - scaled.height();
        const double hairInsideMost = head.hairTopY * sy;
        const double slack = std::max(0.0, ranges.centringSlack - kRoundingSlack);
        const auto placedAt = [&](double hairAt) {
            Placement p;
            p.scale = scale;
            p.hairAt = hairAt;
            double offInsideLeast = -centredLeft;
            double offInsideMost = scaled.width() - frame.width() - centredLeft;
            if (turn.degrees != 0.0) {
                const Span lefts = insideTurned(scaled, sx, sy, head.hairTopY * sy - hairAt, Axis::Across);
                offInsideLeast = lefts.least + kRoundingSlack - centredLeft;
                offInsideMost = lefts.most - kRoundingSlack - centredLeft;
            }
            p.offCentre = clampTo(clampTo(0.0, offInsideLeast, offInsideMost), -slack, slack);
            return p;
        };
        // Clamped towards the inside first, then into the band: where the two
        // meet this lies in both, else it is the band's end nearest the inside.
        QList<Placement> placements{
            placedAt(clampTo(clampTo(aimed.hairAt, hairInsideLeast, hairInsideMost), hairLeast, hairMost))};
        if (turn.degrees != 0.0) {
            // The same within the turned photo, half a pixel inside for the
            // rounding of the frame's place, and the band's two ends.
            const Span tops = insideTurned(scaled, sx, sy, centredLeft, Axis::Down);
            const double turnedLeast = head.hairTopY * sy - (tops.most - kRoundingSlack);
            const double turnedMost = head.hairTopY * sy - (tops.least + kRoundingSlack);
            placements << placedAt(clampTo(clampTo(aimed.hairAt, turnedLeast, turnedMost), hairLeast, hairMost))
                       << placedAt(hairLeast) << placedAt(hairMost);
        }
        return placements;
    }

    // An edge of the photo turned about its centre, in the scaled picture's
    // pixels: inside where normal·p <= offset.
    struct Edge {
        QPointF normal;
        double offset = 0.0;
    };

    std::array<Edge, 4> turnedEdges(QSize scaled, double sx, double sy) const
    {
        const QPointF centre(turn.centre.x() * sx, turn.centre.y() * sy);
        const QPointF corners[4] = {
            TurnedPoint(QPointF(0, 0), turn.degrees, centre),
            TurnedPoint(QPointF(scaled.width(), 0), turn.degrees, centre),
            TurnedPoint(QPointF(scaled.width(), scaled.height()), turn.degrees, centre),
            TurnedPoint(QPointF(0, scaled.height()), turn.degrees, centre),
        };
        std::array<Edge, 4> edges;
        for (int i = 0; i < 4; ++i) {
            const QPointF a = corners[i];
            const QPointF b = corners[(i + 1) % 4];
            // The outward normal of the edge a→b (the corners run clockwise on screen).
            QPointF n(b.y() - a.y(), a.x() - b.x());
            n /= std::hypot(n.x(), n.y());
            edges[size_t(i)] = {n, n.x() * a.x() + n.y() * a.y()};
        }
        return edges;
    }

    struct Span {
        double least = -std::numeric_limits<double>::infinity();
        double most = std::numeric_limits<double>::infinity();
    };
    enum class Axis { Down, Across };

    // The frame's tops (Down, its left edge at `at`) or lefts (Across, its
    // top at `at`) that keep every corner of it within the turned photo.
    Span insideTurned(QSize scaled, double sx, double sy, double at, Axis axis) const
    {
        Span span;
        const bool down = axis == Axis::Down;
        const double along = down ? frame.height() : frame.width();
        const double beside = down ? frame.width() : frame.height();
        for (const Edge& e : turnedEdges(scaled, sx, sy)) {
            const double moving = down ? e.normal.y() : e.normal.x();
            const double fixed = down ? e.normal.x() : e.normal.y();
            if (std::abs(moving) < 1e-12)
                continue;
            for (const double across : {at, at + beside})
                for (const double corner : {0.0, along}) {
                    const double bound = (e.offset - fixed * across) / moving - corner;
                    if (moving > 0)
                        span.most = std::min(span.most, bound);
                    else
                        span.least = std::max(span.least, bound);
                }
        }
        return span;
    }

    // The frame's rows and columns past the photo turned about its centre:
    // each edge of the turned photo is a line the frame may not cross, and
    // how far the frame's farthest corner crosses it counts against the
    // frame's side that faces that edge.
    FrameOverhang pastTurnedPhoto(const QRect& at, QSize scaled, double sx, double sy) const
    {
        const double x0 = at.left(), y0 = at.top(), x1 = at.left() + at.width(), y1 = at.top() + at.height();
        FrameOverhang past;
        for (const Edge& e : turnedEdges(scaled, sx, sy)) {
            const QPointF n = e.normal;
            const double reach = n.x() * (n.x() > 0 ? x1 : x0) + n.y() * (n.y() > 0 ? y1 : y0);
            const double crossed = reach - e.offset;
            if (crossed <= 1e-9)
                continue;
            if (std::abs(n.y()) >= std::abs(n.x())) {
                int& side = n.y() < 0 ? past.top : past.bottom;
                side = std::max(side, static_cast<int>(std::ceil(crossed / std::abs(n.y()))));
            } else {
                int& side = n.x() < 0 ? past.left : past.right;
                side = std::max(side, static_cast<int>(std::ceil(crossed / std::abs(n.x()))));
            }
        }
        return past;
    }

    const HeadMeasure& head;
    const QSize frame;
    const QSize picture;
    const PhotoTurn turn;
    const PlacementRanges ranges;
};

int blankArea(const FrameOverhang& o, QSize frame)
{
    return (o.top + o.bottom) * frame.width() + (o.left + o.right) * frame.height();
}

} // namespace

PlacementRanges PlacementRangesFor(QSize frame)
{
    const double w = frame.width();
    const double h = frame.height();
    PlacementRanges r;
    r.headWidthLeast = (kHeadWidthShare - kHeadWidthTolerance) * w;
    r.headWidthMost = (kHeadWidthShare + kHeadWidthTolerance) * w;
    r.eyeToChinLeast = (kEyeToChinShare - kEyeToChinTolerance) * w;
    r.eyeToChinMost = (kEyeToChinShare + kEyeToChinTolerance) * w;
    r.hairTopLeast = kHairTopLeastShare * h;
    r.hairTopMost = kHairTopMostShare * h;
    r.eyeLineLowest = (1.0 - kEyeLineLeastShareAboveBottom) * h;
    r.centringSlack = kCentringSlackShare * w;
    return r;
}

std::optional<HeadFraming> FrameHead(const HeadMeasure& head, QSize frame, QSize picture, const PhotoTurn& turn)
{
    if (!isHead(head) || frame.isEmpty() || picture.isEmpty())
        return std::nullopt;
    const double w = frame.width();
    const double h = frame.height();
    const double eyeBelowHair = head.eyeLineY - head.hairTopY;
    // The lowest the eye line may be, and the highest the hair top may be, in the frame.
    const double eyeLimit = (1.0 - kEyeLineLeastShareAboveBottom) * h - kRoundingSlack;
    const double hairLeast = kHairTopLeastShare * h + kRoundingSlack;

    HeadFraming framing;
    double scale = kHeadWidthShare * w / head.headWidth;
    double hairAt = kHairTopMiddleShare * h;
    if (hairAt + eyeBelowHair * scale > eyeLimit) {
        hairAt = std::max(hairLeast, eyeLimit - eyeBelowHair * scale);
        if (hairAt + eyeBelowHair * scale > eyeLimit && eyeLimit > hairAt) {
            scale = (eyeLimit - hairAt) / eyeBelowHair;
            // The scaled picture's size is truncated, so the head may come out
            // up to a pixel narrower than the scale says.
            const double narrowest = ((kHeadWidthShare - kHeadWidthTolerance) * w + 1.0) / head.headWidth;
            framing.headWidthHeld = scale >= narrowest;
        }
    }
    const Placement aimed{scale, hairAt, 0.0};
    const PlacementSearch search(head, frame, picture, turn);
    Placement best = aimed;
    Placed bestPlaced = search.place(aimed);
    if (!bestPlaced.overhang.none() && framing.headWidthHeld) {
        // The zoom the width tolerance allows (the scaled size is truncated, so
        // the narrowest allows a pixel), and no enlargement past the limit
        // that the aim itself did not ask for.
        const PlacementRanges& r = search.ranges;
        const double least = (r.headWidthLeast + 1.0) / head.headWidth;
        double most = r.headWidthMost / head.headWidth;
        if (aimed.scale <= kMostHeadEnlargement)
            most = std::min(most, kMostHeadEnlargement);
        QList<double> scales;
        for (int i = 1; i <= kZoomSteps; ++i) {
            const double s = aimed.scale + (most - aimed.scale) * i / kZoomSteps;
            if (s > aimed.scale)
                scales.append(s);
        }
        // First a little more zoom with the head where it was aimed.
        bool found = false;
        for (const double s : scales) {
            Placement p = aimed;
            p.scale = s;
            if (p.hairAt + eyeBelowHair * s > eyeLimit)
                break;
            const Placed placed = search.place(p);
            if (placed.overhang.none()) {
                best = p;
                bestPlaced = placed;
                found = true;
                break;
            }
        }
        // Then the head anywhere within its bands, at any zoom the tolerance
        // allows: the least blank, then the least change from the aim.
        if (!found) {
            for (int i = 1; i <= kZoomSteps; ++i) {
                const double s = aimed.scale - (aimed.scale - least) * i / kZoomSteps;
                if (s < aimed.scale && s > 0.0)
                    scales.append(s);
            }
            scales.prepend(aimed.scale);
            double bestChange = std::numeric_limits<double>::infinity();
            int bestBottom = bestPlaced.overhang.bottom;
            int bestBlank = blankArea(bestPlaced.overhang, frame);
            for (const double s : scales) {
                for (const Placement& p : search.withinBands(s, aimed)) {
                const Placed placed = search.place(p);
                const int blank = blankArea(placed.overhang, frame);
                const double change = std::abs(p.hairAt - aimed.hairAt) / h + std::abs(p.offCentre) / w
                                      + std::abs(s / aimed.scale - 1.0);
                // Below the shoulders nothing can be filled in: a frame that
                // stays above the photo's lower edge comes first.
                const int bottom = placed.overhang.bottom;
                if (std::tie(bottom, blank) < std::tie(bestBottom, bestBlank) ||
                    (bottom == bestBottom && blank == bestBlank && change < bestChange)) {
                    best = p;
                    bestPlaced = placed;
                    bestBottom = bottom;
                    bestBlank = blank;
                    bestChange = change;
                }
                }
            }
        }
    }
    framing.scale = best.scale;
    framing.tooEnlarged = best.scale > kMostHeadEnlargement;
    framing.frameTopLeft = bestPlaced.frameTopLeft;
    framing.overhang = bestPlaced.overhang;
    return framing;
}

FramedAxis PlaceFrameOnAxis(int scaled, int view, int frameInPicture, int frameInView)
{
    FramedAxis axis;
    double ratio = axis.scrollRatio;
    const AxisLayout layout = LayoutAxis(scaled, view, ratio);
    if (!layout.scrolls) {
        axis.frameInView = frameInPicture + layout.margin;
        return axis;
    }
    const int position = std::clamp(frameInPicture - frameInView, 0, layout.maximum);
    // The middle of the position's span: LayoutAxis truncates maximum × ratio
    // back to exactly this position, and position 0 is not read as unset.
    axis.scrollRatio = (position + 0.5) / layout.maximum;
    axis.frameInView = frameInPicture - position;
    return axis;
}

QString HeadTooSmallMessage()
{
    return QStringLiteral("图片分辨率不足，头像放大后会模糊。");
}
