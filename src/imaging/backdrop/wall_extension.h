#pragma once
// A crop whose capture frame reaches past the photo's top or side edge has a
// blank band there. Where the wall behind the person is plain, the band is
// filled with that wall continued from the photo's own wall pixels: its
// smooth colour carried on and its grain. Where the person reaches the
// photo's edge beside the band, or the wall is busy, nothing is invented.
#include "imaging/face/head_measure.h"

#include <QImage>
#include <QRect>

enum class WallSide {
    NotNeeded,    // no blank on this side
    Filled,       // the blank on this side was filled from the wall
    BusyWall,     // refused: the wall beside the blank is too busy to continue, or none is seen there
    PersonAtEdge, // refused: the person (hair, a shoulder) reaches the photo's edge beside the blank
};

struct WallExtension {
    QImage picture; // the crop with its blank filled (RGB32); null when any side was refused
    WallSide top = WallSide::NotNeeded;
    WallSide left = WallSide::NotNeeded;
    WallSide right = WallSide::NotNeeded;
};

// `crop`: an opaque crop at the output's scale; `onPhoto`: the rectangle of
// it that holds the photo's pixels (the rest is blank, to be filled); `head`:
// the head in the crop's pixels. The blank may lie at the top, left and right.
// A blank below is never filled (the person's body lies there): the picture
// is null then. The pixels of `onPhoto` are never changed.
WallExtension ExtendWall(const QImage& crop, const QRect& onPhoto, const HeadMeasure& head);
