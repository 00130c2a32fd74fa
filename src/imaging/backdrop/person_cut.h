#pragma once
// The person cut out of a (small) picture by OpenCV's graph cut from seeds.
#include "imaging/backdrop/person_seeds.h"

#include <opencv2/core.hpp>

// The person as CV_8U, 255 inside, 0 outside: the graph cut's foreground,
// only the part that holds the sure seeds, with the small holes in it closed.
cv::Mat CutPerson(const cv::Mat& bgr, const PersonSeeds& seeds);
