#pragma once
// Portraits as a camera held askew takes them, for the levelling tests.
#include <QImage>
#include <QPointF>

// The picture on a larger photo, its edge pixels carried out to the new
// edges: the corners a tilt brings in then lie far from the head.
QImage WidenedPicture(const QImage& picture, int margin);

// The picture turned by `degrees` (clockwise positive) about `about`, the
// corners that come in the colour of the picture's top-left backdrop.
QImage TiltedPicture(const QImage& picture, double degrees, QPointF about);

// How far apart two equal-sized pictures are: the mean difference of their
// grey levels.
double MeanGreyDifference(const QImage& a, const QImage& b);
