#include "imaging/backdrop/person_cut.h"

#include <opencv2/imgproc.hpp>

#include <vector>

namespace {

// Past a few rounds the cut's colour models hardly move on a portrait.
constexpr int kCutIterations = 4;
constexpr uint64 kCutSeed = 0x5eed;
// Backdrop enclosed by the person and smaller than this share of the picture
// is a flaw of the cut (a shirt's highlight, an eye's white), not backdrop.
constexpr double kLargestHoleShare = 0.002;

// The connected part of `mask` (0/255) that holds most of the sure seeds.
cv::Mat PartWithSeeds(const cv::Mat& mask, const cv::Mat& sure)
{
    cv::Mat labels;
    const int count = cv::connectedComponents(mask, labels, 8, CV_32S);
    std::vector<int> seedsIn(size_t(count), 0);
    for (int y = 0; y < mask.rows; ++y) {
        const int* label = labels.ptr<int>(y);
        const uchar* s = sure.ptr<uchar>(y);
        for (int x = 0; x < mask.cols; ++x)
            if (s[x] && label[x] > 0)
                ++seedsIn[size_t(label[x])];
    }
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (seedsIn[size_t(i)] > seedsIn[size_t(best)])
            best = i;
    cv::Mat part = cv::Mat::zeros(mask.size(), CV_8U);
    if (best > 0)
        part.setTo(255, labels == best);
    return part;
}

void CloseSmallHoles(cv::Mat& mask)
{
    cv::Mat holes = 255 - mask;
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    const int count = cv::connectedComponentsWithStats(holes, labels, stats, centroids, 4, CV_32S);
    const double largest = kLargestHoleShare * double(mask.total());
    for (int i = 1; i < count; ++i) {
        const int x = stats.at<int>(i, cv::CC_STAT_LEFT);
        const int y = stats.at<int>(i, cv::CC_STAT_TOP);
        const int w = stats.at<int>(i, cv::CC_STAT_WIDTH);
        const int h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        const bool touchesEdge = x == 0 || y == 0 || x + w == mask.cols || y + h == mask.rows;
        if (!touchesEdge && stats.at<int>(i, cv::CC_STAT_AREA) < largest)
            mask.setTo(255, labels == i);
    }
}

} // namespace

cv::Mat CutPerson(const cv::Mat& bgr, const PersonSeeds& seeds)
{
    cv::Mat cut = seeds.cut.clone();
    cv::Mat backgroundModel;
    cv::Mat foregroundModel;
    // The cut's colour models start from k-means on the thread's random
    // generator: a fixed start makes the same picture give the same cut.
    const cv::RNG before = cv::theRNG();
    cv::theRNG() = cv::RNG(kCutSeed);
    cv::grabCut(bgr, cut, cv::Rect(), backgroundModel, foregroundModel, kCutIterations, cv::GC_INIT_WITH_MASK);
    cv::theRNG() = before;
    const cv::Mat foreground = (cut == cv::GC_FGD) | (cut == cv::GC_PR_FGD);
    cv::Mat person = PartWithSeeds(foreground, seeds.cut == cv::GC_FGD);
    CloseSmallHoles(person);
    return person;
}
