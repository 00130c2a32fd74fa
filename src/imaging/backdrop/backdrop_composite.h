#pragma once
// The person put onto a plain colour through a matte. Where the matte is
// partial the pixel mixes the person with the old backdrop (I = αF + (1−α)B);
// the person's own colour F is taken out of it with the old backdrop's local
// colour, so no fringe of the old backdrop stays around hair and shoulders.
#include <QColor>
#include <QImage>

#include <opencv2/core.hpp>

// `bgr` the picture, `alpha` its matte (CV_8U, 255 = person), `backdrop` the
// old backdrop's local colour (CV_32FC3, BGR, the same size). Returns an
// opaque RGB32 picture: exactly `colour` where alpha is 0, the picture where it is 255.
QImage CompositeOnColour(const cv::Mat& bgr, const cv::Mat& alpha, const cv::Mat& backdrop, const QColor& colour);
