#include "workspace/auto_framing.h"

#include "framing/head_framing.h"
#include "framing/head_levelling.h"
#include "framing/view_geometry.h"
#include "workspace/view_render.h"
#include "workspace/wall_in_view.h"

ViewFraming FrameAroundFace(AppState& state, Workspace& ws, const FaceResult& face)
{
    ViewState& v = state.view;
    if (!v.imageLoaded)
        return {FramingOutcome::NoPicture, {}};
    if (face.finding != FaceFinding::Found)
        return {OutcomeOfFinding(face.finding), {}};
    // The rule frames the whole picture; the current one may be a reduced copy.
    const QSize whole = PictureSize(v);
    const HeadMeasure found = ScaledHeadMeasure(face.head, double(whole.width()) / v.currentPicture.width(),
                                                double(whole.height()) / v.currentPicture.height());
    // A tilted head is framed as it stands once its eyes are level: the view
    // shows the picture turned about the face, as the unattended batch crops it.
    const std::optional<double> levelling = LevellingTurn(found);
    const PhotoTurn turn = levelling ? PhotoTurn{*levelling, found.face.center()} : PhotoTurn{};
    const HeadMeasure head = levelling ? TurnedHeadMeasure(found, turn.degrees, turn.centre) : found;
    FrameState& f = state.frame;
    const auto framing = FrameHead(head, QSize(f.frameWidth, f.frameHeight), whole, turn);
    if (!framing)
        return {FramingOutcome::NoFace, {}};
    if (framing->tooEnlarged)
        return {FramingOutcome::TooSmall, {}};
    const QSize scaled = ScaledSize(whole, framing->scale);
    if (!ScaledSizeAllowed(scaled))
        return {FramingOutcome::TooSmall, {}};
    v.turn = turn;
    v.wall = {};
    ShowFramedAt(state, ws, framing->scale, framing->frameTopLeft);
    // Past the photo's top or sides a plain wall is carried on; below, the
    // person's body would be invented: the blank stays and is told.
    const FrameOverhang& overhang = framing->overhang;
    const bool wallCarried = !overhang.none() && overhang.bottom == 0 && CarryWallOnInView(state, ws, head);
    return {FramingOutcome::Framed, overhang, wallCarried};
}

void ShowFramedAt(AppState& state, Workspace& ws, double scale, QPoint frameInPicture)
{
    ViewState& v = state.view;
    FrameState& f = state.frame;
    const QSize scaled = ScaledSize(PictureSize(v), scale);
    const QSize view = ws.image.size();
    const FramedAxis across = PlaceFrameOnAxis(scaled.width(), view.width(), frameInPicture.x(), f.frameLeft);
    const FramedAxis down = PlaceFrameOnAxis(scaled.height(), view.height(), frameInPicture.y(), f.frameTop);
    v.viewScale = scale;
    v.scrollRatioX = across.scrollRatio;
    v.scrollRatioY = down.scrollRatio;
    f.frameLeft = across.frameInView;
    f.frameTop = down.frameInView;
    RenderView(state, ws);
}

ViewFraming FrameCurrentPicture(AppState& state, Workspace& ws, FaceFinder& finder)
{
    ViewState& v = state.view;
    if (!v.imageLoaded)
        return {FramingOutcome::NoPicture, {}};
    // A turn, a drawing baked in or the whole picture swapped in make another picture.
    const bool known = v.faceAhead && v.faceFor == v.currentPicture.cacheKey();
    const FaceResult face = known ? *v.faceAhead : FindHead(finder, v.currentPicture);
    // A second framing of the same picture needs no second search; a finder
    // that could not work is asked again.
    if (face.finding != FaceFinding::Unavailable) {
        v.faceAhead = face;
        v.faceFor = v.currentPicture.cacheKey();
    }
    return FrameAroundFace(state, ws, face);
}
