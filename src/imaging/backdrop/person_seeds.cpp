#include "imaging/backdrop/person_seeds.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Proportions in head widths, from portraits: the face box's sure middle, the
// hair's reach above the measured top and beside the head, the neck and the
// shoulders below the face, the sure clothing below the chin.
constexpr double kSureFaceShare = 0.8;
constexpr double kHairAbove = 0.12;
constexpr double kHeadHalfWidth = 0.62;
constexpr double kNeckHalfWidth = 0.4;
constexpr double kShouldersBelowChin = 0.5;
constexpr double kShoulderHalfWidth = 1.2;
constexpr double kChestHalfWidth = 1.5;
constexpr double kSureBodyBelowChin = 0.35;
constexpr double kSureBodyHalfWidth = 0.25;
// The backdrop sampled beside the head starts this far beyond its side,
// clear of the hair, and runs down the face's upper part.
constexpr double kBesideHeadGap = 0.45;
constexpr double kBesideHeadRows = 0.8;
// The sure-backdrop strip along the top and sides, as a share of the short side.
constexpr double kEdgeStrip = 0.03;

int Px(double v) { return int(std::lround(v)); }

} // namespace

PersonSeeds SeedPerson(cv::Size size, const HeadMeasure& head)
{
    const QRectF face = head.face;
    const double width = head.widthWithHair() > 0 ? head.widthWithHair() : 1.2 * face.width();
    const double cx = head.faceCentreX > 0 ? head.faceCentreX : face.center().x();
    const double top = std::min(head.hairTopY, face.top());
    const double chin = face.bottom();

    PersonSeeds seeds;
    seeds.cut = cv::Mat(size, CV_8U, cv::Scalar(cv::GC_PR_BGD));
    seeds.backdrop = cv::Mat::zeros(size, CV_8U);

    // The top and side edges, and the backdrop beside the head.
    const int strip = std::max(2, Px(kEdgeStrip * std::min(size.width, size.height)));
    const int besideTop = std::max(0, Px(face.top()));
    const int besideBottom = std::min(size.height, Px(face.top() + kBesideHeadRows * face.height()));
    const int leftEnd = std::clamp(Px(cx - (0.5 + kBesideHeadGap) * width), 0, size.width);
    const int rightStart = std::clamp(Px(cx + (0.5 + kBesideHeadGap) * width), 0, size.width);
    seeds.backdrop(cv::Rect(0, 0, size.width, strip)).setTo(255);
    seeds.backdrop(cv::Rect(0, 0, strip, size.height)).setTo(255);
    seeds.backdrop(cv::Rect(size.width - strip, 0, strip, size.height)).setTo(255);
    if (besideBottom > besideTop) {
        seeds.backdrop(cv::Rect(0, besideTop, leftEnd, besideBottom - besideTop)).setTo(255);
        seeds.backdrop(cv::Rect(rightStart, besideTop, size.width - rightStart, besideBottom - besideTop)).setTo(255);
    }

    // The person, probable: the head with its hair, turned with the eye line,
    // and the neck widening into shoulders and chest down to the bottom edge.
    cv::Mat person = cv::Mat::zeros(size, CV_8U);
    const double headTop = top - kHairAbove * width;
    const cv::Point2f headCentre(float(cx), float((headTop + chin) / 2));
    const cv::Size2f headSize(float(2 * kHeadHalfWidth * width), float(chin - headTop));
    cv::ellipse(person, cv::RotatedRect(headCentre, headSize, float(head.rollDegrees)), cv::Scalar(255), cv::FILLED);
    const double shoulders = chin + kShouldersBelowChin * width;
    const double bottom = std::max(double(size.height), shoulders + width);
    const std::vector<cv::Point> body{
        {Px(cx - kNeckHalfWidth * width), Px(chin - 0.1 * width)},
        {Px(cx + kNeckHalfWidth * width), Px(chin - 0.1 * width)},
        {Px(cx + kShoulderHalfWidth * width), Px(shoulders)},
        {Px(cx + kChestHalfWidth * width), Px(bottom)},
        {Px(cx - kChestHalfWidth * width), Px(bottom)},
        {Px(cx - kShoulderHalfWidth * width), Px(shoulders)},
    };
    cv::fillConvexPoly(person, body, cv::Scalar(255));
    // The region passed is well wider than the shoulders: its top and side
    // edges stay backdrop even where the body's guess reaches them.
    cv::Mat edges = cv::Mat::zeros(size, CV_8U);
    edges(cv::Rect(0, 0, size.width, strip)).setTo(255);
    edges(cv::Rect(0, 0, strip, size.height)).setTo(255);
    edges(cv::Rect(size.width - strip, 0, strip, size.height)).setTo(255);
    person.setTo(0, edges);
    seeds.backdrop.setTo(0, person);
    seeds.cut.setTo(cv::GC_PR_FGD, person);
    seeds.cut.setTo(cv::GC_BGD, seeds.backdrop);

    // The person, sure: the face box's middle and the clothing below the chin.
    // The face is an oval in its box: the box's lower corners lie beside the
    // jaw, often on backdrop, so only the oval is sure.
    const cv::Rect frame(0, 0, size.width, size.height);
    cv::Mat sureFace = cv::Mat::zeros(size, CV_8U);
    const cv::Point2f faceCentre(float(face.center().x()), float(face.center().y()));
    const cv::Size2f faceOval(float(kSureFaceShare * face.width()), float(face.height()));
    cv::ellipse(sureFace, cv::RotatedRect(faceCentre, faceOval, float(head.rollDegrees)), cv::Scalar(255), cv::FILLED);
    seeds.cut.setTo(cv::GC_FGD, sureFace);
    const int bodyTop = Px(chin + kSureBodyBelowChin * width);
    const cv::Rect sureBody(Px(cx - kSureBodyHalfWidth * width), bodyTop, Px(2 * kSureBodyHalfWidth * width),
                            std::max(0, size.height - bodyTop));
    seeds.cut(sureBody & frame).setTo(cv::GC_FGD);
    return seeds;
}
