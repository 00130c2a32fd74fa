/*
 * Builds a trimap from a hard cut by eroding and dilating it with an elliptical kernel. It then
 * fills the trimap's unknown band with soft opacity in one of three ways. The first projects each
 * pixel's colour onto the line between the local person and backdrop colours and smooths the
 * result with a guided filter. The second uses information-flow matting, and the third averages
 * two mattes. The two matting routines work only inside the band's bounding box widened by a
 * margin, and they write back only the unknown pixels, so the sure areas keep 0 and 255.
 */
#include "imaging/backdrop/edge_matte.h"

#include <opencv2/alphamat.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc.hpp>

#include <algorithm>

namespace {

// Person and backdrop colours closer than this (grey levels) say nothing of the opacity between them.
constexpr float kLeastSpan = 24.0f;

// The bounding box of the band, widened by `margin` and kept in the picture.
cv::Rect BandBox(const cv::Mat& trimap, int margin)
{
    // With no unknown pixels the box is empty, and the callers then return the trimap unchanged.
    const cv::Rect box = cv::boundingRect(trimap == kTrimapUnknown);
    const cv::Rect widened(box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin);
    // The intersection clips any margin that runs past the picture's edges.
    return widened & cv::Rect(0, 0, trimap.cols, trimap.rows);
}

// The trimap with its band's pixels taken from `soft` (CV_8U, the box's size).
cv::Mat FillBand(const cv::Mat& trimap, const cv::Rect& box, const cv::Mat& soft)
{
    cv::Mat alpha = trimap.clone();
    // inBox is a view into alpha, so copying into it writes the full-size result.
    cv::Mat inBox = alpha(box);
    soft.copyTo(inBox, trimap(box) == kTrimapUnknown);
    return alpha;
}

} // namespace

cv::Mat EdgeTrimap(const cv::Mat& person, int band)
{
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * band + 1, 2 * band + 1));
    cv::Mat inside;
    cv::Mat reach;
    cv::erode(person, inside, kernel);
    cv::dilate(person, reach, kernel);
    cv::Mat trimap(person.size(), CV_8U, cv::Scalar(0));
    // The dilated reach is marked unknown first and the eroded interior then overwrites it with
    // 255, so the band is the reach minus the inside. For example, band 3 gives a 7×7 ellipse and
    // leaves about three pixels on each side of the outline unknown.
    trimap.setTo(kTrimapUnknown, reach);
    trimap.setTo(255, inside);
    return trimap;
}

cv::Mat GuidedEdgeMatte(const cv::Mat& bgr, const cv::Mat& trimap, const cv::Mat& cut, const cv::Mat& person,
                        const cv::Mat& backdrop, int radius, double eps)
{
    // A margin of twice the radius gives the filter's windows context beyond the band.
    const cv::Rect box = BandBox(trimap, 2 * radius);
    if (box.empty())
        return trimap.clone();
    cv::Mat projected(box.size(), CV_32F);
    for (int y = 0; y < box.height; ++y) {
        const auto* pixel = bgr.ptr<cv::Vec3b>(box.y + y) + box.x;
        const auto* f = person.ptr<cv::Vec3f>(box.y + y) + box.x;
        const auto* b = backdrop.ptr<cv::Vec3f>(box.y + y) + box.x;
        const uchar* hard = cut.ptr<uchar>(box.y + y) + box.x;
        auto* out = projected.ptr<float>(y);
        for (int x = 0; x < box.width; ++x) {
            const cv::Vec3f span = f[x] - b[x];
            const float length = span.dot(span);
            // Comparing squared lengths avoids a square root; person and backdrop colours under 24
            // levels apart fall back to the hard cut.
            if (length < kLeastSpan * kLeastSpan) {
                out[x] = hard[x] ? 1.0f : 0.0f;
                continue;
            }
            const cv::Vec3f offset = cv::Vec3f(pixel[x][0], pixel[x][1], pixel[x][2]) - b[x];
            // This is the pixel's fraction along the line from backdrop to person. With backdrop
            // 100, person 200 and pixel 175 in each channel, span·span = 30000 and offset·span =
            // 22500, giving 0.75.
            out[x] = std::clamp(offset.dot(span) / length, 0.0f, 1.0f);
        }
    }
    cv::Mat guide;
    bgr(box).convertTo(guide, CV_32FC3, 1.0 / 255.0);
    cv::Mat filtered;
    cv::ximgproc::guidedFilter(guide, projected, filtered, radius, eps);
    cv::Mat soft;
    filtered.convertTo(soft, CV_8U, 255.0); // saturates to 0–255
    return FillBand(trimap, box, soft);
}

cv::Mat FlowEdgeMatte(const cv::Mat& bgr, const cv::Mat& trimap)
{
    const cv::Rect box = BandBox(trimap, 4);
    if (box.empty())
        return trimap.clone();
    cv::Mat flowed;
    // The clones hand the matting contiguous copies of the box rather than views into the larger
    // matrices.
    cv::alphamat::infoFlow(bgr(box).clone(), trimap(box).clone(), flowed);
    cv::Mat soft;
    flowed.convertTo(soft, CV_8U);
    return FillBand(trimap, box, soft);
}

cv::Mat MeanEdgeMatte(const cv::Mat& first, const cv::Mat& second, const cv::Mat& trimap)
{
    constexpr int kSureBackdropBelow = 32;
    constexpr int kSurePersonAbove = 230;
    cv::Mat mean;
    cv::addWeighted(first, 0.5, second, 0.5, 0.0, mean);
    // For example, a mean of 20 becomes 0 and a mean of 240 becomes 255.
    mean.setTo(0, mean < kSureBackdropBelow);
    mean.setTo(255, mean > kSurePersonAbove);
    cv::Mat alpha = trimap.clone();
    // Only the band takes the mean; elsewhere the trimap's sure values stand, whatever the two
    // mattes hold there.
    mean.copyTo(alpha, trimap == kTrimapUnknown);
    return alpha;
}
