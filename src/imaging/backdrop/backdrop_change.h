#pragma once
// 换底色: the backdrop behind a portrait replaced by a plain colour, offline,
// by classical means: the backdrop modelled from the picture's edges and the
// sides of the head, the person cut out by graph cut around the found head,
// the cut's edge softened into a matte, and the edge pixels' own colour
// freed of the old backdrop before they go onto the new one.
#include "imaging/face/head_measure.h"

#include <QColor>
#include <QImage>

enum class BackdropOutcome { Changed, BusyBackdrop };

struct BackdropChange {
    BackdropOutcome outcome = BackdropOutcome::BusyBackdrop;
    QImage picture; // opaque RGB32, same size as the input; null unless Changed
    QImage alpha;   // Format_Grayscale8, same size: 255 = person, 0 = backdrop; null unless Changed
};

// How the cut's edge is softened into a matte.
enum class EdgeMatting {
    GuidedFilter,    // each band pixel placed between the person's and the backdrop's local
                     // colours, smoothed by a guided filter (ximgproc)
    InformationFlow, // information-flow matting over a trimap (alphamat), on the working copy
    Both,            // the mean of the two, the nearly sure ends made sure: their errors
                     // differ, so the mean errs less than either (the tests measure it)
};

// `picture`: an opaque RGB32 portrait region (the area around the capture
// frame at the view's scale, typically 0.3–1 MP, at most about 2 MP); `head`:
// the head found in it. A backdrop too busy to model changes nothing.
BackdropChange ChangeBackdrop(const QImage& picture, const HeadMeasure& head, const QColor& colour);

// The same with the matting chosen (the plain call takes both).
BackdropChange ChangeBackdrop(const QImage& picture, const HeadMeasure& head, const QColor& colour,
                              EdgeMatting matting);
