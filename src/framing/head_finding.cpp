/*
 * Runs a face finder on a picture, shrinking it first when its long side exceeds kFinderLongSide
 * and mapping a found head back to full-size pixels.
 */
#include "framing/head_finding.h"

#include "imaging/face/opencv_face_finder.h"

#include <algorithm>
#include <memory>

FaceResult FindHead(FaceFinder& finder, const QImage& picture)
{
    if (picture.isNull())
        return {};
    const int longSide = std::max(picture.width(), picture.height());
    if (longSide <= kFinderLongSide)
        return finder.find(picture);
    // For example 4000×3000 scales by 0.2 to 800×600.
    const QImage copy = picture.scaled(picture.size() * (double(kFinderLongSide) / longSide), Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation);
    FaceResult result = finder.find(copy);
    if (result.finding == FaceFinding::Found)
        result.head = ScaledHeadMeasure(result.head, double(picture.width()) / copy.width(),
                                        double(picture.height()) / copy.height());
    return result;
}

FaceResult FindHeadOnThisThread(const QImage& picture)
{
    // Made at a thread's first call and destroyed when that thread ends, so no two threads use one
    // finder.
    thread_local std::unique_ptr<OpenCvFaceFinder> finder;
    if (!finder)
        finder = std::make_unique<OpenCvFaceFinder>();
    return FindHead(*finder, picture);
}
