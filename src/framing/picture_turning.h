#pragma once
// The picture turned by a small angle (to level a tilted head), resampled
// once straight from the picture at the size it is wanted: a crop at the
// output's scale, or the whole picture at its own size for the window.
//
// The turned picture keeps the unturned one's coordinates: a point of the
// picture lands where the turn about the centre takes it, and the corners
// the turn brings in lie off the photo. Those pixels come back transparent
// (alpha 0), every pixel on the photo opaque, so the caller sees which ones
// to fill or refuses the crop.
//
// Reductions read the halved copy of picture_scaling.h that is still at
// least the scaled size, two samples each way per pixel, so a large photo
// reduced to a small crop does not alias; otherwise one bilinear sample.
#include "framing/head_framing.h"
#include "framing/picture_scaling.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

// The pixels inside `region` of the picture scaled to `scaled` (as in
// ScaledRegion) and turned by `degrees` (clockwise positive) about `centre`,
// given in the scaled picture's pixels: a Format_ARGB32 image of the
// region's size, transparent where it lies off the photo; null for an empty
// region or no picture.
QImage TurnedScaledRegion(const PictureLevels& levels, QSize scaled, double degrees, QPointF centre,
                          const QRect& region);

// The same for `picture` scaled by `scale` (ScaledSize) and turned about
// `centre`, given in `picture`'s pixels; `region` is in the scaled, turned
// picture's pixels.
QImage TurnedScaledRegion(const QImage& picture, double scale, double degrees, QPointF centre, const QRect& region);

// The whole picture turned about `centre`, at its own size, corners off the
// photo transparent.
QImage TurnedPicture(const QImage& picture, double degrees, QPointF centre);

// A turned picture or crop made opaque: each pixel off the photo takes the
// colour of the nearest pixel on it in its row, or, in a row wholly off the
// photo, in its column (black when there is none). A stand-in for work that
// must see every pixel, such as the backdrop's matting, which would take a
// corner of another colour for a busy wall; not a picture to show.
QImage EdgesCarriedOut(const QImage& turned);

// The largest rectangle of a turned crop whose pixels all lie on the photo
// (found by moving in the side with the most pixels off the photo until none
// is left); empty when none does.
QRect OnPhotoPart(const QImage& turned);

// Whether every pixel of a turned picture or crop lies on the photo.
bool WhollyOnPhoto(const QImage& turned);

// The turn that shows a picture turned a quarter (`quarter` 90, clockwise, or
// −90) as `turn` showed the picture before: the same angle about the point
// the quarter turn takes the centre to. `picture` is the size before the
// quarter turn.
PhotoTurn QuarterTurned(const PhotoTurn& turn, int quarter, QSize picture);
