#pragma once
// Where a head lies in a picture, in that picture's pixel coordinates (y
// downwards): what the face finder measures and the automatic framing places.
#include <QRectF>

#include <algorithm>

struct HeadMeasure {
    QRectF face;             // the detected face box
    double eyeLineY = 0.0;   // the line through the eye centres, at the face's centre
    double hairTopY = 0.0;   // the top of the head: hair, or whatever covers it
    double headWidth = 0.0;  // ear to ear, at the cheeks: the head's size, which framing scales by
    // The head's width as its outline against the wall gives it, hair and
    // all; 0 where the head was measured by its outline alone (headWidth is
    // that then).
    double outlineWidth = 0.0;
    double faceCentreX = 0.0;
    double rollDegrees = 0.0; // tilt of the eye line, clockwise positive; 0 when the face gave no clear one
    // The chin, as far below the eye line as it lies from the eyes' middle
    // (where it stands once the head is level); 0 when the face's landmarks
    // were not placed.
    double chinY = 0.0;

    bool hasChin() const { return chinY > eyeLineY; }
    // Where the person ends beside the head, for telling them from the wall:
    // the outline, or the face's proportions where the outline is narrower.
    double widthWithHair() const { return std::max(outlineWidth, headWidth); }
    double eyeToChin() const { return hasChin() ? chinY - eyeLineY : 0.0; }
};

// The same head in a part of the picture whose corner is (dx, dy).
inline HeadMeasure MovedHeadMeasure(const HeadMeasure& head, double dx, double dy)
{
    HeadMeasure m = head;
    m.face = head.face.translated(-dx, -dy);
    m.eyeLineY = head.eyeLineY - dy;
    m.hairTopY = head.hairTopY - dy;
    if (head.hasChin())
        m.chinY = head.chinY - dy;
    m.faceCentreX = head.faceCentreX - dx;
    return m;
}

// The same head in a copy of the picture resized by fx across and fy down
// (a reduced copy measured, the whole picture framed). The roll is kept: the
// copies the program makes keep the picture's proportions.
inline HeadMeasure ScaledHeadMeasure(const HeadMeasure& head, double fx, double fy)
{
    HeadMeasure m = head;
    m.face = QRectF(head.face.x() * fx, head.face.y() * fy, head.face.width() * fx, head.face.height() * fy);
    m.eyeLineY = head.eyeLineY * fy;
    m.hairTopY = head.hairTopY * fy;
    m.chinY = head.chinY * fy;
    m.headWidth = head.headWidth * fx;
    m.outlineWidth = head.outlineWidth * fx;
    m.faceCentreX = head.faceCentreX * fx;
    return m;
}
