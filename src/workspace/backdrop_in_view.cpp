#include "workspace/backdrop_in_view.h"

#include "framing/backdrop_region.h"
#include "framing/picture_scaling.h"
#include "framing/picture_turning.h"
#include "imaging/backdrop/backdrop_change.h"
#include "workspace/auto_framing.h"
#include "workspace/view_render.h"

namespace {

// `changed` with the pixels that lie off the photo in `turned` in `colour`.
QImage OffPhotoFilled(QImage changed, const QImage& turned, const QColor& colour)
{
    const QRgb fill = colour.rgb();
    for (int y = 0; y < changed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(changed.scanLine(y));
        const auto* marks = reinterpret_cast<const QRgb*>(turned.constScanLine(y));
        for (int x = 0; x < changed.width(); ++x)
            if (qAlpha(marks[x]) == 0)
                line[x] = fill;
    }
    return changed;
}

} // namespace

FramingOutcome ChangeBackdropInView(AppState& state, Workspace& ws, FaceFinder& finder, const QColor& colour)
{
    ViewState& v = state.view;
    if (!v.imageLoaded)
        return FramingOutcome::NoPicture;
    const QSize scaled(v.scaledWidth, v.scaledHeight);
    const QRect frame = FrameInScaled(state);
    const QRect region = BackdropRegion(frame, scaled);
    if (region.isEmpty())
        return FramingOutcome::NoFace;
    PrepareLevels(ws.levels, v.currentPicture);
    // Turned to level the head, the region holds corners off the photo: the
    // matting sees the photo's edges carried out there, and the corners
    // then take the new colour.
    const QImage turned = v.turn.degrees != 0.0 ? ScaledPictureRegion(state, ws, region) : QImage();
    const QImage shown = turned.isNull() ? ScaledPictureRegion(state, ws, region) : EdgesCarriedOut(turned);
    const FaceResult face = FindHead(finder, shown);
    if (face.finding != FaceFinding::Found)
        return OutcomeOfFinding(face.finding);
    const BackdropChange change = ChangeBackdrop(shown, face.head, colour);
    if (change.outcome != BackdropOutcome::Changed)
        return FramingOutcome::BusyBackdrop;

    v.currentPicture = turned.isNull() ? change.picture : OffPhotoFilled(change.picture, turned, colour);
    v.reducedFrom = {};
    v.turn = {}; // the turn is in the changed pixels
    v.wall = {};
    // The head is known in the new picture: framing it again needs no search.
    v.faceAhead = face;
    v.faceFor = v.currentPicture.cacheKey();
    ShowFramedAt(state, ws, 1.0, frame.topLeft() - region.topLeft());
    return FramingOutcome::Framed;
}
