#include "workspace/backdrop_in_view.h"

#include "framing/backdrop_region.h"
#include "framing/picture_scaling.h"
#include "imaging/backdrop/backdrop_change.h"
#include "workspace/auto_framing.h"
#include "workspace/view_render.h"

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
    const QImage shown = ScaledRegion(ws.levels, scaled, region);
    const FaceResult face = FindHead(finder, shown);
    if (face.finding != FaceFinding::Found)
        return OutcomeOfFinding(face.finding);
    const BackdropChange change = ChangeBackdrop(shown, face.head, colour);
    if (change.outcome != BackdropOutcome::Changed)
        return FramingOutcome::BusyBackdrop;

    v.currentPicture = change.picture;
    v.reducedFrom = {};
    // The head is known in the new picture: framing it again needs no search.
    v.faceAhead = face;
    v.faceFor = v.currentPicture.cacheKey();
    ShowFramedAt(state, ws, 1.0, frame.topLeft() - region.topLeft());
    return FramingOutcome::Framed;
}
