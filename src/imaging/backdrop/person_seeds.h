#pragma once
// Where a portrait's person surely is, probably is and surely is not, from
// the found head alone: the seeds a graph cut grows the person from.
#include "imaging/face/head_measure.h"

#include <opencv2/core.hpp>

struct PersonSeeds {
    cv::Mat cut;      // CV_8U, cv::GC_BGD / GC_FGD / GC_PR_BGD / GC_PR_FGD per pixel
    cv::Mat backdrop; // CV_8U, 255 where the pixels sampled for the backdrop lie
};

// Seeds for a picture of `size` whose head is `head` (in that picture's
// pixels): the face sure, the hair above it and a neck and shoulders widening
// down to the bottom edge probable, the top and side edges and the backdrop
// beside the head sure backdrop.
PersonSeeds SeedPerson(cv::Size size, const HeadMeasure& head);
