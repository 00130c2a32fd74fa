#pragma once
// The colours of a CMYK picture (a print shop's or a scanner's JPEG). Its
// ICC profile describes how its press prints the four inks, which Qt's
// colour spaces cannot take; lcms2 applies it, relative colorimetric with
// black point compensation, as print programs show a press file on screen.
// A picture without a usable CMYK profile (none, damaged, or not for CMYK)
// has its inks subtracted plainly, as every reader does: never an error.
// The conversion runs a row at a time on the calling thread.
#include <QByteArray>
#include <QImage>

// `picture` is RGB32 in size and holds in each pixel's four bytes the inks
// C, M, Y and K as libjpeg gives them, stored inverted when `inverted` (as
// Adobe's programs write them). They become the pixel's sRGB colour, in place.
void CmykToSrgb(QImage& picture, bool inverted, const QByteArray& iccProfile);
