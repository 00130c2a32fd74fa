#pragma once
// Pictures handed to OpenCV: 8-bit BGR, whatever the byte order of the machine.
#include <QImage>

#include <opencv2/core.hpp>

// An owned BGR copy of an opaque picture.
cv::Mat BgrMat(const QImage& picture);
