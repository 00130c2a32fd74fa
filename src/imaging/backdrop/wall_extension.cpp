#include "imaging/backdrop/wall_extension.h"

#include "imaging/backdrop/backdrop_model.h"
#include "imaging/backdrop/cv_picture.h"
#include "imaging/backdrop/person_seeds.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The wall is modelled from the photo's pixels this share of the crop's short
// side deep beside a blank: the wall that the blank continues.
constexpr double kNearShare = 0.12;
// Sure-backdrop pixels straying further than this from the first field (grey
// levels) are something else, hair or a shoulder at the photo's edge: the
// wall's field is made again without them.
constexpr float kSomethingElse = 24.0f;
// The photo's edge strip is not wall where it strays this far from the
// wall's field: three times what the pixels of a wall plain enough stray on average.
constexpr float kOffWall = float(3 * kBusiestBackdrop);
// A pixel is mirrored as wall only if it strays at most this many times as
// far as the wall's pixels do on average, and never by more than kOffWall:
// a faint strand passes the edge's test but would leave its ghost mirrored.
constexpr double kMirroredGrain = 3.0;
constexpr double kLeastMirrorStray = 3.0;
// The strip along the photo's edge beside a blank, checked pixel column by
// pixel column (its rows averaged); this many off-wall columns side by side
// are the person reaching the edge (one may be a speck of dust).
constexpr int kEdgeStripRows = 3;
constexpr int kLeastPersonRun = 2;
// Pixels this close to something that is not wall are not mirrored as wall.
constexpr int kFringe = 2;
// The wall's colour is fitted as a straight line across the edge, the fits
// of neighbouring columns pooled this wide (a share of the crop's long side).
// A line's slope over few rows is uncertain: it is shrunk towards flat as if
// rows this spread (standard deviation) showed no slope, so a column whose
// wall is a short run above the hair does not stand out from its neighbours.
constexpr double kAlongEdgeShare = kModelSigmaShare;
constexpr double kFlatRowSpread = 3.0;
// A gradient is carried on at most this steep (grey levels per pixel), and
// flattens out over the depth the wall was fitted on: a real wall does not
// keep darkening past what was seen.
constexpr double kSteepest = 0.25;
// Grain drawn where no wall lies to mirror: the same every run.
constexpr unsigned kGrainSeed = 5489u;
// The wall's field is made on a copy this many times smaller than the crop
// and enlarged: a blur as wide as the model's costs a sixty-fourth there, and
// the field is smooth anyway.
constexpr int kFieldReduction = 4;

// A cv::Mat of the crop's size, 255 inside `rect`.
cv::Mat MaskOf(cv::Size size, const cv::Rect& rect)
{
    cv::Mat mask = cv::Mat::zeros(size, CV_8U);
    mask(rect).setTo(255);
    return mask;
}

cv::Mat WallField(const cv::Mat& reduced, const cv::Mat& wall, double reducedSigma, cv::Size size)
{
    cv::Mat reducedWall;
    cv::resize(wall, reducedWall, reduced.size(), 0, 0, cv::INTER_AREA);
    // Only reduced pixels made wholly of wall: the blank's white stays out.
    cv::Mat field;
    cv::resize(SmoothColourField(reduced, reducedWall == 255, reducedSigma), field, size, 0, 0, cv::INTER_LINEAR);
    return field;
}

// Whether the photo's edge strip (`strip`, rows across the edge × columns
// along it, in stray levels) holds a run of columns that are not wall.
bool PersonReachesEdge(const cv::Mat& strip)
{
    cv::Mat columns;
    cv::reduce(strip, columns, 0, cv::REDUCE_AVG, CV_32F);
    int run = 0;
    for (int i = 0; i < columns.cols; ++i) {
        run = columns.at<float>(0, i) > kOffWall ? run + 1 : 0;
        if (run >= kLeastPersonRun)
            return true;
    }
    return false;
}

// Reflects `d` back and forth within 0..n-1, the edge row not repeated.
int PingPong(int d, int n)
{
    if (n <= 1)
        return 0;
    const int period = 2 * (n - 1);
    const int m = d % period;
    return m < n ? m : period - m;
}

struct EdgeFit {
    std::vector<cv::Vec3d> atEdge; // the wall's colour on the edge row, per column
    std::vector<cv::Vec3d> inward; // its change per row away from the blank
    bool found = false;             // whether any column had wall to fit
};

// The wall's colour across the edge as a straight line per column, fitted by
// least squares over the wall-like pixels of rows edge..edge+depth-1, each
// column's sums pooled with its neighbours'.
EdgeFit FitAcrossEdge(const cv::Mat& bgr, const cv::Mat& wallLike, int edge, int depth, double alongSigma)
{
    enum { N, T, TT, V0, V1, V2, TV0, TV1, TV2, kSums };
    cv::Mat sums = cv::Mat::zeros(kSums, bgr.cols, CV_64F);
    for (int t = 0; t < depth; ++t) {
        const auto* pixel = bgr.ptr<cv::Vec3b>(edge + t);
        const uchar* wall = wallLike.ptr<uchar>(edge + t);
        for (int x = 0; x < bgr.cols; ++x) {
            if (!wall[x])
                continue;
            sums.at<double>(N, x) += 1;
            sums.at<double>(T, x) += t;
            sums.at<double>(TT, x) += double(t) * t;
            for (int c = 0; c < 3; ++c) {
                sums.at<double>(V0 + c, x) += pixel[x][c];
                sums.at<double>(TV0 + c, x) += double(t) * pixel[x][c];
            }
        }
    }
    cv::GaussianBlur(sums, sums, cv::Size(0, 1), alongSigma, 0, cv::BORDER_REFLECT);

    EdgeFit fit;
    fit.atEdge.assign(size_t(bgr.cols), cv::Vec3d());
    fit.inward.assign(size_t(bgr.cols), cv::Vec3d());
    std::vector<bool> fitted(size_t(bgr.cols), false);
    for (int x = 0; x < bgr.cols; ++x) {
        const double n = sums.at<double>(N, x);
        if (n < 1e-3)
            continue;
        const double st = sums.at<double>(T, x);
        const double spread = n * sums.at<double>(TT, x) - st * st;
        const double shrunk = spread + n * n * kFlatRowSpread * kFlatRowSpread;
        for (int c = 0; c < 3; ++c) {
            const double sv = sums.at<double>(V0 + c, x);
            const double slope =
                std::clamp((n * sums.at<double>(TV0 + c, x) - st * sv) / shrunk, -kSteepest, kSteepest);
            fit.inward[size_t(x)][c] = slope;
            fit.atEdge[size_t(x)][c] = (sv - slope * st) / n;
        }
        fitted[size_t(x)] = true;
        fit.found = true;
    }
    // Columns with no wall near them take their nearest fitted neighbour's line.
    int last = -1;
    for (int x = 0; x < bgr.cols; ++x) {
        if (fitted[size_t(x)]) {
            for (int i = last + 1; i < x; ++i) {
                const int from = last < 0 || x - i <= i - last ? x : last;
                fit.atEdge[size_t(i)] = fit.atEdge[size_t(from)];
                fit.inward[size_t(i)] = fit.inward[size_t(from)];
            }
            last = x;
        }
    }
    for (int i = last + 1; last >= 0 && i < bgr.cols; ++i) {
        fit.atEdge[size_t(i)] = fit.atEdge[size_t(last)];
        fit.inward[size_t(i)] = fit.inward[size_t(last)];
    }
    return fit;
}

// Fills rows 0..edge-1 of columns from..to-1, the blank above the edge row,
// with the wall's fitted line carried outwards plus grain: the residual of
// the wall pixel mirrored across the edge where that is wall, else one of
// the wall's residuals drawn at random. Filled pixels become wall-like.
// False, and nothing filled, when no wall lies within `depth` of the edge.
bool FillAbove(cv::Mat& bgr, cv::Mat& wallLike, int edge, int from, int to, int depth, double alongSigma,
               std::mt19937& random)
{
    depth = std::min(depth, bgr.rows - edge);
    if (edge <= 0 || depth <= 0 || from >= to)
        return true;
    const EdgeFit fit = FitAcrossEdge(bgr, wallLike, edge, depth, alongSigma);
    if (!fit.found)
        return false;
    const auto line = [&fit](int x, int t) {
        return fit.atEdge[size_t(x)] + fit.inward[size_t(x)] * double(t);
    };
    const auto residual = [&](int x, int t) {
        const cv::Vec3b p = bgr.at<cv::Vec3b>(edge + t, x);
        return cv::Vec3d(p[0], p[1], p[2]) - line(x, t);
    };
    std::vector<cv::Vec3d> grain;
    for (int t = 0; t < depth; ++t)
        for (int x = from; x < to; ++x)
            if (wallLike.at<uchar>(edge + t, x))
                grain.push_back(residual(x, t));
    std::uniform_int_distribution<size_t> pick(0, grain.empty() ? 0 : grain.size() - 1);

    const double reach = depth;
    for (int d = 1; d <= edge; ++d) {
        const int y = edge - d;
        const int t = PingPong(d, depth);
        const double carried = reach * (1.0 - std::exp(-d / reach));
        auto* out = bgr.ptr<cv::Vec3b>(y);
        for (int x = from; x < to; ++x) {
            cv::Vec3d r;
            if (wallLike.at<uchar>(edge + t, x))
                r = residual(x, t);
            else if (!grain.empty())
                r = grain[pick(random)];
            const cv::Vec3d v = fit.atEdge[size_t(x)] - fit.inward[size_t(x)] * carried + r;
            out[x] = cv::Vec3b(cv::saturate_cast<uchar>(v[0]), cv::saturate_cast<uchar>(v[1]),
                               cv::saturate_cast<uchar>(v[2]));
        }
        wallLike.row(y).colRange(from, to).setTo(255);
    }
    return true;
}

// The crop turned so that the given side lies at the top, and back.
enum class Turn { None, LeftUp, RightUp };

cv::Mat Turned(const cv::Mat& m, Turn turn)
{
    cv::Mat out;
    switch (turn) {
    case Turn::None: return m;
    case Turn::LeftUp: cv::transpose(m, out); return out;
    case Turn::RightUp:
        cv::transpose(m, out);
        cv::flip(out, out, 0);
        return out;
    }
    return m;
}

cv::Mat TurnedBack(const cv::Mat& m, Turn turn)
{
    cv::Mat out;
    switch (turn) {
    case Turn::None: return m;
    case Turn::LeftUp: cv::transpose(m, out); return out;
    case Turn::RightUp:
        cv::flip(m, out, 0);
        cv::transpose(out, out);
        return out;
    }
    return m;
}

} // namespace

WallExtension ExtendWall(const QImage& crop, const QRect& onPhoto, const HeadMeasure& head)
{
    WallExtension result;
    const QRect whole = crop.rect();
    const QRect photo = onPhoto.intersected(whole);
    if (crop.isNull() || photo.isEmpty() || head.face.isEmpty())
        return result;
    const QImage original = crop.convertToFormat(QImage::Format_RGB32);
    if (photo == whole) {
        result.picture = original;
        return result;
    }
    if (photo.bottom() < whole.bottom())
        return result;

    const cv::Mat bgr = BgrMat(original);
    const cv::Size size = bgr.size();
    const cv::Rect photoRect(photo.x(), photo.y(), photo.width(), photo.height());
    const int shortSide = std::min(size.width, size.height);
    const int longSide = std::max(size.width, size.height);
    const int near = std::max(kEdgeStripRows + 1, int(std::lround(kNearShare * shortSide)));

    // The wall: the seeds' sure backdrop of the photo's part, less what
    // strays far from the field first made of it.
    const PersonSeeds seeds = SeedPerson(photoRect.size(), MovedHeadMeasure(head, photo.x(), photo.y()));
    cv::Mat seedWall = cv::Mat::zeros(size, CV_8U);
    seeds.backdrop.copyTo(seedWall(photoRect));
    cv::Mat reduced;
    cv::resize(bgr, reduced,
               cv::Size((size.width + kFieldReduction - 1) / kFieldReduction,
                        (size.height + kFieldReduction - 1) / kFieldReduction),
               0, 0, cv::INTER_AREA);
    const double reducedSigma = kModelSigmaShare * longSide / kFieldReduction;
    const cv::Mat wall =
        seedWall & (StrayFromField(bgr, WallField(reduced, seedWall, reducedSigma, size)) <= kSomethingElse);
    const cv::Mat stray = StrayFromField(bgr, WallField(reduced, wall, reducedSigma, size));

    // Each side with a blank, judged on the photo's pixels beside it (the
    // left and right over the photo's rows; the top over its columns).
    struct Side {
        WallSide* outcome;
        Turn turn;
        int blank;        // the blank's depth
        cv::Rect nearby;  // the photo's pixels within `near` of the edge
        cv::Rect strip;   // the photo's edge strip
    };
    const int nearAcross = std::min(near, photo.width());
    const int nearDown = std::min(near, photo.height());
    const int stripAcross = std::min(kEdgeStripRows, photo.width());
    const int stripDown = std::min(kEdgeStripRows, photo.height());
    std::array<Side, 3> sides{{
        {&result.left, Turn::LeftUp, photo.left(), cv::Rect(photo.left(), photo.top(), nearAcross, photo.height()),
         cv::Rect(photo.left(), photo.top(), stripAcross, photo.height())},
        {&result.right, Turn::RightUp, whole.right() - photo.right(),
         cv::Rect(photo.right() + 1 - nearAcross, photo.top(), nearAcross, photo.height()),
         cv::Rect(photo.right() + 1 - stripAcross, photo.top(), stripAcross, photo.height())},
        {&result.top, Turn::None, photo.top(), cv::Rect(photo.left(), photo.top(), photo.width(), nearDown),
         cv::Rect(photo.left(), photo.top(), photo.width(), stripDown)},
    }};
    bool refused = false;
    for (Side& side : sides) {
        if (side.blank <= 0)
            continue;
        const cv::Mat nearWall = wall(side.nearby);
        if (cv::countNonZero(nearWall) == 0 || cv::mean(stray(side.nearby), nearWall)[0] > kBusiestBackdrop) {
            *side.outcome = WallSide::BusyWall;
        } else {
            // Rows across the edge, columns along it.
            const cv::Mat strip = side.turn == Turn::None ? stray(side.strip) : cv::Mat(stray(side.strip).t());
            *side.outcome = PersonReachesEdge(strip) ? WallSide::PersonAtEdge : WallSide::Filled;
        }
        refused = refused || *side.outcome != WallSide::Filled;
    }
    if (refused)
        return result;

    // The sides first, over the photo's rows; then the top across the whole
    // width, its corners continuing the sides just filled.
    cv::Mat personSeed = cv::Mat::zeros(size, CV_8U);
    personSeed(photoRect).setTo(255, (seeds.cut == cv::GC_FGD) | (seeds.cut == cv::GC_PR_FGD));
    const cv::Mat onPhotoMask = MaskOf(size, photoRect);
    const double mirrorStray =
        std::clamp(kMirroredGrain * cv::mean(stray, wall)[0], kLeastMirrorStray, double(kOffWall));
    cv::Mat wallLike = onPhotoMask & ~personSeed & (stray <= mirrorStray);
    // Nor is the wall just beside something else: a strand's faint fringe
    // passes as wall but, mirrored, would draw the strand's ghost.
    cv::Mat beside;
    cv::dilate(onPhotoMask & ~wallLike, beside,
               cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * kFringe + 1, 2 * kFringe + 1)));
    wallLike &= ~beside;
    cv::Mat filled = bgr.clone();
    std::mt19937 random(kGrainSeed);
    const double alongSigma = kAlongEdgeShare * longSide;
    for (const Side& side : sides) {
        if (side.blank <= 0)
            continue;
        cv::Mat picture = Turned(filled, side.turn);
        cv::Mat mask = Turned(wallLike, side.turn);
        const bool across = side.turn == Turn::None;
        const int from = across ? 0 : photo.top();
        const int to = across ? size.width : photo.bottom() + 1;
        if (!FillAbove(picture, mask, side.blank, from, to, near, alongSigma, random)) {
            // Every pixel near the edge was the person's or strayed: nothing to continue.
            *side.outcome = WallSide::BusyWall;
            return result;
        }
        filled = TurnedBack(picture, side.turn);
        wallLike = TurnedBack(mask, side.turn);
    }

    // Only the blank is written: the photo's pixels stay exactly as they came.
    result.picture = original;
    for (int y = 0; y < size.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.picture.scanLine(y));
        const auto* source = filled.ptr<cv::Vec3b>(y);
        for (int x = 0; x < size.width; ++x)
            if (!photo.contains(x, y))
                line[x] = qRgb(source[x][2], source[x][1], source[x][0]);
    }
    return result;
}
