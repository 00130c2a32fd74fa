#include "imaging/face/symmetry_roll.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The part of the face compared with its mirror image, in face widths about
// the eyes' middle of the levelled face: brows, eyes, nose and mouth, not the
// hair or the backdrop, which need not be symmetric.
constexpr double kHalfWidth = 0.46;
constexpr double kAbove = 0.25;
constexpr double kBelow = 0.45;
// How far the mirror axis may lie beside the eyes' middle the eye boxes give.
constexpr double kAxisShift = 0.08;
// The coarse search runs on the face this many pixels wide, in steps of
// kCoarseStep degrees; the fine one at kFineWidth in kFineStep steps about
// the coarse best. These are the least that keep the fixtures' rolls within
// half a degree: each likeness costs about 0.3 ms at the coarse width and
// 0.7 ms at the fine one, and every photo the finder sees pays for them.
constexpr int kCoarseWidth = 96;
constexpr double kCoarseStep = 3.0;
constexpr int kFineWidth = 128;
constexpr double kFineStep = 0.5;
constexpr int kFineSteps = 4;
// Faces too small for the fine view.
constexpr double kLeastFaceWidth = 40.0;
// A face whose best mirror likeness is below this is not a frontal face's.
constexpr double kLeastLikeness = 0.35;

struct View {
    cv::Mat picture; // the face's surroundings at the view's scale
    cv::Point2d middle; // the eyes' middle in it
    double faceWidth = 0.0;
};

View viewOf(const cv::Mat& gray, double faceWidth, cv::Point2d middle, int width)
{
    const double reach = 0.75 * faceWidth;
    const cv::Rect around = cv::Rect(int(std::floor(middle.x - reach)), int(std::floor(middle.y - reach)),
                                     int(std::ceil(2 * reach)), int(std::ceil(2 * reach))) &
                            cv::Rect(0, 0, gray.cols, gray.rows);
    View view;
    if (around.width < 2 || around.height < 2)
        return view;
    const double scale = width / faceWidth;
    cv::resize(gray(around), view.picture, cv::Size(), scale, scale, scale < 1.0 ? cv::INTER_AREA : cv::INTER_LINEAR);
    if (view.picture.depth() != CV_32F)
        view.picture.convertTo(view.picture, CV_32F);
    // The scaled picture's pixel centres stand where the unscaled ones' do scaled.
    view.middle = {(middle.x - around.x + 0.5) * scale - 0.5, (middle.y - around.y + 0.5) * scale - 0.5};
    view.faceWidth = width;
    return view;
}

// The top of the parabola through three equally spaced likenesses, as a
// share of a step from the middle one.
double parabolaTop(double before, double at, double after)
{
    const double bend = before - 2 * at + after;
    if (bend >= 0.0)
        return 0.0;
    return std::clamp(0.5 * (before - after) / bend, -0.5, 0.5);
}

// How alike the face, levelled by turning it back by `roll`, is to its
// mirror image, at the best axis near the eyes' middle: the normalised
// correlation of their upright gradients (the brows', eyes' and mouth's
// edges, which move up and down with a wrong turn; the gradients leave out
// light falling from one side).
struct Likeness {
    double score = 0.0;
    double axis = 0.0; // where the mirror axis crosses the eye line, in view pixels from the eyes' middle
};

Likeness mirrorLikeness(const View& view, double roll)
{
    const double fw = view.faceWidth;
    const int half = int(std::lround(kHalfWidth * fw));
    const int shift = std::max(1, int(std::lround(kAxisShift * fw)));
    const int above = int(std::lround(kAbove * fw));
    const int below = int(std::lround(kBelow * fw));
    const cv::Size size(2 * half + 1, above + below + 1);
    // From the levelled patch's (u, v) to the view: turned by the roll about the eyes' middle.
    const double r = roll * std::numbers::pi / 180.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    const cv::Matx23d toView(c, -s, view.middle.x - c * half + s * above, s, c, view.middle.y - s * half - c * above);
    cv::Mat patch;
    cv::warpAffine(view.picture, patch, cv::Mat(toView), size, cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   cv::BORDER_REPLICATE);
    cv::Mat upright;
    cv::Sobel(patch, upright, CV_32F, 0, 1, 3);
    cv::Mat mirrored;
    cv::flip(upright(cv::Rect(shift, 0, size.width - 2 * shift, size.height)), mirrored, 1);
    cv::Mat likeness;
    cv::matchTemplate(upright, mirrored, likeness, cv::TM_CCOEFF_NORMED);
    double best = 0.0;
    cv::Point at;
    cv::minMaxLoc(likeness, nullptr, &best, nullptr, &at);
    double dx = at.x;
    if (at.x > 0 && at.x < likeness.cols - 1)
        dx += parabolaTop(likeness.at<float>(0, at.x - 1), best, likeness.at<float>(0, at.x + 1));
    // The mirror image shifted by dx matches best: the axis lies half that
    // beside the eyes' middle.
    return {best, (dx - shift) / 2.0};
}

} // namespace

std::optional<FaceSymmetry> SymmetryRoll(const QImage& gray, const QRectF& face, QPointF eyeMiddle)
{
    if (gray.isNull() || gray.format() != QImage::Format_Grayscale8 || face.width() < kLeastFaceWidth)
        return std::nullopt;
    const cv::Mat picture(gray.height(), gray.width(), CV_8UC1, const_cast<uchar*>(gray.constBits()),
                          std::size_t(gray.bytesPerLine()));
    const cv::Point2d middle(eyeMiddle.x(), eyeMiddle.y());

    // The coarse view is made from the fine one: a large photo is reduced once.
    const View fine = viewOf(picture, face.width(), middle, kFineWidth);
    if (fine.picture.empty())
        return std::nullopt;
    const View coarse = viewOf(fine.picture, fine.faceWidth, fine.middle, kCoarseWidth);
    const int coarseSteps = int(std::lround(kMostSymmetryRoll / kCoarseStep));
    std::vector<double> likeness;
    for (int k = -coarseSteps; k <= coarseSteps; ++k)
        likeness.push_back(mirrorLikeness(coarse, k * kCoarseStep).score);
    const auto top = std::max_element(likeness.begin(), likeness.end());
    const int at = int(top - likeness.begin());
    if (*top < kLeastLikeness || at == 0 || at == int(likeness.size()) - 1)
        return std::nullopt;
    const double coarseRoll = (at - coarseSteps) * kCoarseStep;

    std::vector<Likeness> fineLikeness;
    for (int k = -kFineSteps; k <= kFineSteps; ++k)
        fineLikeness.push_back(mirrorLikeness(fine, coarseRoll + k * kFineStep));
    const auto fineTop = std::max_element(fineLikeness.begin(), fineLikeness.end(),
                                          [](const Likeness& a, const Likeness& b) { return a.score < b.score; });
    const int fineAt = int(fineTop - fineLikeness.begin());
    double roll = coarseRoll + (fineAt - kFineSteps) * kFineStep;
    if (fineAt > 0 && fineAt < int(fineLikeness.size()) - 1)
        roll += kFineStep * parabolaTop(fineLikeness[fineAt - 1].score, fineTop->score, fineLikeness[fineAt + 1].score);
    if (std::abs(roll) >= kMostSymmetryRoll)
        return std::nullopt;
    // The axis, along the eye line from the eyes' middle, in the picture's pixels.
    const double along = fineTop->axis * face.width() / fine.faceWidth;
    const double r = roll * std::numbers::pi / 180.0;
    return FaceSymmetry{roll, eyeMiddle + QPointF(along * std::cos(r), along * std::sin(r))};
}
