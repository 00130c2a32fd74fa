/*
 * Estimates a smooth colour field by normalised Gaussian convolution. The known pixels' colours
 * and a 0/1 weight are blurred alike and then divided, so each pixel gets the weighted mean of the
 * known pixels near it. A pixel's stray from that field is its largest channel difference, and
 * busyness is the mean stray over the known pixels.
 */
#include "imaging/backdrop/backdrop_model.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Below this share of a full weight the neighbourhood holds too little backdrop to average.
constexpr float kLeastWeight = 1e-3f;

} // namespace

cv::Mat SmoothColourField(const cv::Mat& bgr, const cv::Mat& known, double sigma)
{
    cv::Mat weight;
    known.convertTo(weight, CV_32F, 1.0 / 255.0);
    // Any nonzero known value becomes a full weight of 1, whatever its grey level.
    cv::threshold(weight, weight, 0.0, 1.0, cv::THRESH_BINARY);
    cv::Mat colour;
    bgr.convertTo(colour, CV_32FC3);
    // This is the fallback colour where no known pixel lies near; with no known pixels at all,
    // cv::mean gives zeros.
    const cv::Scalar overall = cv::mean(colour, known);

    cv::Mat weighted;
    cv::Mat weight3;
    cv::merge(std::vector<cv::Mat>{weight, weight, weight}, weight3);
    cv::multiply(colour, weight3, weighted);
    // Both blurs use the same sigma and border, so their ratio stays a true weighted mean.
    cv::GaussianBlur(weighted, weighted, cv::Size(), sigma, sigma, cv::BORDER_REPLICATE);
    // weight3 was built from the unblurred weight before this in-place blur, as the product above
    // needs.
    cv::GaussianBlur(weight, weight, cv::Size(), sigma, sigma, cv::BORDER_REPLICATE);

    cv::Mat field(bgr.size(), CV_32FC3);
    for (int y = 0; y < bgr.rows; ++y) {
        const auto* sum = weighted.ptr<cv::Vec3f>(y);
        const auto* w = weight.ptr<float>(y);
        auto* out = field.ptr<cv::Vec3f>(y);
        for (int x = 0; x < bgr.cols; ++x) {
            // For example, if only half a pixel's neighbourhood is known, w is 0.5 and the sum
            // halves too, so their ratio is still the known pixels' mean colour.
            if (w[x] > kLeastWeight)
                out[x] = sum[x] / w[x];
            else
                out[x] = cv::Vec3f(float(overall[0]), float(overall[1]), float(overall[2]));
        }
    }
    return field;
}

cv::Mat StrayFromField(const cv::Mat& bgr, const cv::Mat& field)
{
    cv::Mat stray(bgr.size(), CV_32F);
    for (int y = 0; y < bgr.rows; ++y) {
        const auto* pixel = bgr.ptr<cv::Vec3b>(y);
        const auto* smooth = field.ptr<cv::Vec3f>(y);
        auto* out = stray.ptr<float>(y);
        for (int x = 0; x < bgr.cols; ++x) {
            float d = 0.0f;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(float(pixel[x][c]) - smooth[x][c]));
            out[x] = d;
        }
    }
    return stray;
}

double BackdropBusyness(const cv::Mat& bgr, const cv::Mat& known, double sigma)
{
    const cv::Mat stray = StrayFromField(bgr, SmoothColourField(bgr, known, sigma));
    const int count = cv::countNonZero(known);
    double sum = 0.0;
    for (int y = 0; y < bgr.rows; ++y) {
        const auto* d = stray.ptr<float>(y);
        const auto* k = known.ptr<uchar>(y);
        for (int x = 0; x < bgr.cols; ++x)
            if (k[x])
                sum += d[x];
    }
    // With no known pixels the busyness is 0, so an empty sample never counts as busy.
    return count ? sum / count : 0.0;
}
