#pragma once
// Portraits on drawn backdrops whose true matte is known: a person's shape
// (head, neck, shoulders) with a soft, strand-like hair fringe is laid around
// a test portrait's measured head, the portrait's pixels are the person's
// colour F, and each pixel is αF + (1−α)B over a backdrop B drawn here.
#include "imaging/face/head_measure.h"
#include "support/portraits.h"

#include <QImage>
#include <QRect>

#include <ostream>

enum class BackdropKind {
    Plain,         // one colour
    Gradient,      // light blue-grey at the top to darker at the bottom, a little across
    Mottled,       // a studio's cloth: soft blotches and a fine grain
    Landscape,     // the storm photo of the fixtures
    StrongTexture, // large random blocks of any colour
};

const char* BackdropName(BackdropKind kind);
inline void PrintTo(BackdropKind kind, std::ostream* os) { *os << BackdropName(kind); }

// The backdrop of `size`, the same every time.
QImage DrawBackdrop(BackdropKind kind, QSize size);

struct BackdropScene {
    QImage picture;    // RGB32: the composite
    QImage alpha;      // Grayscale8: the true matte, 255 = person
    QImage foreground; // RGB32: the person's colour F wherever alpha is above 0
    HeadMeasure head;  // the hand-measured head, in the picture's pixels
};

// The portrait, scaled into `place`, on a `canvas`-sized backdrop of `kind`.
BackdropScene PortraitScene(const Portrait& portrait, BackdropKind kind, QSize canvas, const QRect& place);
// The portrait at its own size on the backdrop.
BackdropScene PortraitScene(const Portrait& portrait, BackdropKind kind);

// The hand-measured head in the portrait's own pixels: the face box where a
// face finder puts it (about three quarters of the head wide, the eyes at
// nearly two fifths of its height).
HeadMeasure MeasuredHead(const Portrait& portrait);
