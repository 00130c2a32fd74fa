#pragma once
// The backdrop as a smooth field of colour, estimated from pixels known to be
// backdrop: a plain wall, a gradient or a light mottle are followed, and what
// the field cannot follow tells a backdrop too busy to model.
#include <opencv2/core.hpp>

// Backdrops whose sampled pixels stray from their smooth field by more than
// this (grey levels, mean of the largest channel difference) are too busy to
// model. Measured: plain 0.0001, gradient 0.7–1.1, mottled cloth 1.7–1.8;
// a landscape photo 7–8, strong random texture 90
// (tests/imaging/backdrop/backdrop_change_test.cpp).
constexpr double kBusiestBackdrop = 4.0;
// The smooth field that judges a backdrop is this share of the picture's long
// side wide (the picture about 400 pixels long, as the threshold was measured).
constexpr double kModelSigmaShare = 0.05;

// A smooth colour field (CV_32FC3, BGR) from the `known` pixels (CV_8U,
// nonzero): at every pixel the Gaussian-weighted mean of those around it,
// `sigma` pixels wide; where none lie near, the mean of them all. Made of
// backdrop pixels it is the backdrop's colour; of the person's, the person's.
cv::Mat SmoothColourField(const cv::Mat& bgr, const cv::Mat& known, double sigma);

// How far each pixel strays from `field`: its largest channel difference,
// in grey levels (CV_32F).
cv::Mat StrayFromField(const cv::Mat& bgr, const cv::Mat& field);

// How far the `known` pixels stray from the smooth field made of them: the
// mean over them of the largest channel difference, in grey levels.
double BackdropBusyness(const cv::Mat& bgr, const cv::Mat& known, double sigma);
