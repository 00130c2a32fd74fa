/*
 * Reads a face's placed landmarks into eye centres, roll, eye-to-chin distance and jaw width, then
 * sizes a measured head from that distance. SizeHeadByFace takes the head as the outline measured
 * it and sets the chin, width and hair top by the face's proportions, keeping the outline's width
 * aside.
 */
#include "imaging/face/landmark_head.h"

#include <cmath>
#include <numbers>

namespace {

QPointF MeanOf(const FaceLandmarks& marks, int first, int last)
{
    QPointF sum;
    for (int i = first; i <= last; ++i)
        sum += marks.points[std::size_t(i)];
    // Needs first <= last, or the division is by zero or a negative count.
    return sum / (last - first + 1);
}

double Distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

LandmarkReading ReadLandmarks(const FaceLandmarks& marks)
{
    // The mark-up's eyes: 36–41 on the picture's left, 42–47 on its right;
    // the chin's lowest point is 8, the jaw line's ends 0 and 16.
    const QPointF left = MeanOf(marks, 36, 41);
    const QPointF right = MeanOf(marks, 42, 47);
    LandmarkReading reading;
    reading.leftEye = left;
    reading.rightEye = right;
    reading.eyeMiddle = (left + right) / 2.0;
    reading.eyeToChin = Distance(reading.eyeMiddle, marks.points[8]);
    // With y downwards, a right eye lower than the left gives a positive (clockwise) roll: 10
    // pixels lower over 100 across is about 5.7°.
    reading.rollDegrees = std::atan2(right.y() - left.y(), right.x() - left.x()) * 180.0 / std::numbers::pi;
    reading.jawWidth = Distance(marks.points[0], marks.points[16]);
    return reading;
}

void SizeHeadByFace(HeadMeasure& head, const LandmarkReading& reading, std::optional<double> outlineCrown)
{
    const double eyeToChin = reading.eyeToChin;
    head.chinY = head.eyeLineY + eyeToChin;
    // Takes the outline's width before it is replaced, so a second call would store the landmark
    // width here instead.
    head.outlineWidth = head.headWidth;
    head.headWidth = kHeadWidthPerEyeToChin * eyeToChin;
    const double outlineAbove = outlineCrown ? head.eyeLineY - *outlineCrown : 0.0;
    // The outline's crown is trusted only below the picture's top and within the expected span
    // above the eyes; otherwise the crown is set by proportion alone.
    const bool outlineHolds = outlineCrown && *outlineCrown > 0.0 &&
                              outlineAbove >= kLeastOutlineCrownPerEyeToChin * eyeToChin &&
                              outlineAbove <= kMostOutlineCrownPerEyeToChin * eyeToChin;
    head.hairTopY = outlineHolds ? *outlineCrown - kHairTipsPerEyeToChin * eyeToChin
                                 : head.eyeLineY - kCrownAbovePerEyeToChin * eyeToChin;
}
