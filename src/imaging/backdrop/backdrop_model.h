#pragma once
// The backdrop as a smooth field of colour, estimated from pixels known to be
// backdrop: a plain wall, a gradient or a light mottle are followed, and what
// the field cannot follow tells a backdrop too busy to model.
#include <opencv2/core.hpp>

// A smooth colour field (CV_32FC3, BGR) from the `known` pixels (CV_8U,
// nonzero): at every pixel the Gaussian-weighted mean of those around it,
// `sigma` pixels wide; where none lie near, the mean of them all. Made of
// backdrop pixels it is the backdrop's colour; of the person's, the person's.
cv::Mat SmoothColourField(const cv::Mat& bgr, const cv::Mat& known, double sigma);

// How far the `known` pixels stray from the smooth field made of them: the
// mean over them of the largest channel difference, in grey levels.
double BackdropBusyness(const cv::Mat& bgr, const cv::Mat& known, double sigma);
