#include "imaging/backdrop/backdrop_change.h"

#include "imaging/backdrop/backdrop_composite.h"
#include "imaging/backdrop/backdrop_model.h"
#include "imaging/backdrop/cv_picture.h"
#include "imaging/backdrop/edge_matte.h"
#include "imaging/backdrop/person_cut.h"
#include "imaging/backdrop/person_seeds.h"
#include "platform/work_ahead.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The cut and the backdrop's model work on a copy this long on its long side:
// their cost stays bounded whatever region is passed, and the cut's outline
// is refined at full size by the matte.
constexpr int kWorkingSide = 400;
// The backdrop's smooth field is judged kModelSigmaShare of the working
// copy's long side wide (backdrop_model.h), and is narrower when it stands
// behind the edge.
constexpr double kLocalSigmaShare = 0.012;
// The open band along the outline: two working pixels (the cut's own
// uncertainty once enlarged) or 3.5% of the head's width (hair), whichever is wider.
constexpr double kBandWorkingPixels = 2.0;
constexpr double kBandHeadShare = 0.035;
constexpr int kLeastBand = 3;
// The guided filter only smooths the projected opacity: the smallest window
// (wider ones blur the strands), and a regularisation (colours scaled to 0–1)
// that keeps the colours' edges; much smaller ones make OpenCV's filter
// unstable where the window holds only two colours.
constexpr int kGuidedRadius = 1;
constexpr double kGuidedEps = 1e-2;

BackdropChange Unchanged() { return {}; }

QImage GreyImage(const cv::Mat& grey)
{
    QImage image(grey.cols, grey.rows, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.rows; ++y)
        std::copy_n(grey.ptr<uchar>(y), grey.cols, image.scanLine(y));
    return image;
}

cv::Mat Enlarged(const cv::Mat& m, cv::Size size)
{
    cv::Mat out;
    cv::resize(m, out, size, 0, 0, cv::INTER_LINEAR);
    return out;
}

} // namespace

BackdropChange ChangeBackdrop(const QImage& picture, const HeadMeasure& head, const QColor& colour)
{
    return ChangeBackdrop(picture, head, colour, EdgeMatting::Both);
}

BackdropChange ChangeBackdrop(const QImage& picture, const HeadMeasure& head, const QColor& colour,
                              EdgeMatting matting)
{
    if (picture.isNull() || head.face.isEmpty())
        return Unchanged();
    const cv::Mat full = BgrMat(picture);
    const double scale = std::min(1.0, double(kWorkingSide) / std::max(full.cols, full.rows));
    cv::Mat small;
    if (scale < 1.0)
        cv::resize(full, small, cv::Size(), scale, scale, cv::INTER_AREA);
    else
        small = full;
    const double fx = double(small.cols) / full.cols;
    const double fy = double(small.rows) / full.rows;
    const HeadMeasure smallHead = ScaledHeadMeasure(head, fx, fy);
    const int longSide = std::max(small.cols, small.rows);

    const PersonSeeds seeds = SeedPerson(small.size(), smallHead);
    if (BackdropBusyness(small, seeds.backdrop, kModelSigmaShare * longSide) > kBusiestBackdrop)
        return Unchanged();
    const cv::Mat cut = CutPerson(small, seeds);
    if (cv::countNonZero(cut) == 0)
        return Unchanged();

    const double headWidth = head.widthWithHair() > 0 ? head.widthWithHair() : 1.2 * head.face.width();
    const int band = std::max(
        kLeastBand, int(std::lround(std::max(kBandWorkingPixels / scale, kBandHeadShare * headWidth))));
    // Information flow is costly: it runs on the working copy, on a second
    // processor while the rest is done here, and its matte is enlarged into
    // the full-size band when taken.
    std::shared_ptr<WorkAhead<cv::Mat>> flowAhead;
    if (matting != EdgeMatting::GuidedFilter) {
        const int smallBand = std::max(kLeastBand, int(std::lround(band * scale)));
        flowAhead = WorkAhead<cv::Mat>::start(
            [small, cut, smallBand] { return FlowEdgeMatte(small, EdgeTrimap(cut, smallBand)); });
    }
    cv::Mat person;
    cv::threshold(Enlarged(cut, full.size()), person, 127, 255, cv::THRESH_BINARY);
    const cv::Mat trimap = EdgeTrimap(person, band);

    // The old backdrop and the person on either side of the band, from what lies clear of it.
    const cv::Mat smallTrimap = EdgeTrimap(cut, std::max(2, int(std::lround(band * scale))));
    const double sigma = kLocalSigmaShare * longSide;
    const cv::Mat backdrop = Enlarged(SmoothColourField(small, smallTrimap == 0, sigma), full.size());

    cv::Mat guided;
    if (matting != EdgeMatting::InformationFlow) {
        const cv::Mat personColour = Enlarged(SmoothColourField(small, smallTrimap == 255, sigma), full.size());
        guided = GuidedEdgeMatte(full, trimap, person, personColour, backdrop, kGuidedRadius, kGuidedEps);
    }
    cv::Mat flowed;
    if (flowAhead) {
        flowed = trimap.clone();
        Enlarged(flowAhead->take(), full.size()).copyTo(flowed, trimap == kTrimapUnknown);
    }
    const cv::Mat alpha = matting == EdgeMatting::GuidedFilter      ? guided
                          : matting == EdgeMatting::InformationFlow ? flowed
                                                                    : MeanEdgeMatte(guided, flowed, trimap);

    BackdropChange change;
    change.outcome = BackdropOutcome::Changed;
    change.picture = CompositeOnColour(full, alpha, backdrop, colour);
    change.alpha = GreyImage(alpha);
    return change;
}
