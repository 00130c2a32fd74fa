#pragma once
// What a face's landmarks tell of its head: the eyes, the chin and the roll,
// and from them the head's size by the face's own proportions, so that hair
// spreading beside or piled above the head does not set an ID photo's scale.
#include "imaging/face/face_landmarks.h"
#include "imaging/face/head_measure.h"

#include <optional>

struct LandmarkReading {
    QPointF leftEye;         // the eye on the picture's left, its centre
    QPointF rightEye;
    QPointF eyeMiddle;       // between the two eyes' centres
    double eyeToChin = 0.0;  // from the eyes' middle to the chin's lowest point
    double rollDegrees = 0.0; // tilt of the line through the eyes' centres, clockwise positive
    double jawWidth = 0.0;   // between the jaw line's ends, by the ears
};

LandmarkReading ReadLandmarks(const FaceLandmarks& marks);

// A head's proportions to its eye-to-chin distance, measured on real
// portraits' landmarks and outlines: the head's width at the cheeks, hair
// over the ears included (1.25–1.35 on short hair with the ears showing,
// 1.5–1.6 where hair covers them; the middle keeps a class's faces as large
// as the outline made them on average), the crown's height above the eye
// line (0.8–1.25, taken high so that the estimate does not cut the hair),
// the range within which a crown the outline found is taken for the head's
// own, and how far above that outline the hair's tips reach (they fade into
// the wall: the outline stops a few rows inside them, most on white or fair
// hair before a light wall).
inline constexpr double kHeadWidthPerEyeToChin = 1.5;
inline constexpr double kCrownAbovePerEyeToChin = 1.05;
inline constexpr double kLeastOutlineCrownPerEyeToChin = 0.7;
inline constexpr double kMostOutlineCrownPerEyeToChin = 1.6;
inline constexpr double kHairTipsPerEyeToChin = 0.045;

// Sizes `head` by its face: the chin from the landmarks, the head's width
// from the eye-to-chin distance, so hair beside the head never widens it,
// and the crown from `outlineCrown` (the hair's top row as the outline found
// it, raised by the hair's tips) where that lies where a head's crown can,
// otherwise from the face's proportions. The outline's width, hair and
// all, is kept as outlineWidth. An outline at the picture's top (row 0) is
// no crown: a busy wall reaches the top as well as a head does. The eye line
// and the outline's head width must be set.
void SizeHeadByFace(HeadMeasure& head, const LandmarkReading& reading, std::optional<double> outlineCrown);
