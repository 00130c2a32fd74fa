#pragma once
// Where 换底色 works: the capture frame with room around it, so the change
// costs what the frame's size costs, not the photo's.
#include <QRect>
#include <QSize>

// The region of the scaled picture the change works on: the frame (in the
// scaled picture's pixels) with a frame's width beside it on each side and
// half its height above and below, within the scaled picture. Empty when the
// frame lies off the picture.
QRect BackdropRegion(const QRect& frameInScaled, QSize scaled);
