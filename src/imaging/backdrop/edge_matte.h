#pragma once
// The person's edge softened into a matte: a band along the cut's outline is
// left open (a trimap) and its pixels' opacity is worked out from their colours.
#include <opencv2/core.hpp>

constexpr uchar kTrimapUnknown = 128;

// The trimap of a cut (CV_8U, 255 = person): 255 and 0 more than `band`
// pixels inside and outside the outline, kTrimapUnknown within it.
cv::Mat EdgeTrimap(const cv::Mat& person, int band);

// The band's opacity from the local colours of the person and the backdrop
// on either side (`person`, `backdrop`: CV_32FC3 fields, see
// imaging/backdrop_model.h): each pixel's colour placed on the line between
// the two, then smoothed with the picture as guide (He, Sun and Tang's guided
// filter, `radius` pixels, `eps` for colours scaled to 0–1) so that noise does
// not speckle it. Where the two colours are too alike to tell, the cut
// (`cut`, 255 = person) is taken instead. The sure parts keep the trimap's values.
cv::Mat GuidedEdgeMatte(const cv::Mat& bgr, const cv::Mat& trimap, const cv::Mat& cut, const cv::Mat& person,
                        const cv::Mat& backdrop, int radius, double eps);

// Information-flow matting (Aksoy, Aydin and Pollefeys) over the trimap's
// band, on the band's bounding box only.
cv::Mat FlowEdgeMatte(const cv::Mat& bgr, const cv::Mat& trimap);

// The band of two mattes of one trimap averaged; an opacity under an eighth
// is taken for backdrop (the haze that would tint the new colour) and one
// over nine tenths for person.
cv::Mat MeanEdgeMatte(const cv::Mat& first, const cv::Mat& second, const cv::Mat& trimap);
