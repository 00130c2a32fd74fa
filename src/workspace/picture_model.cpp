/*
 * Keeps the shown picture's view and frame place in AppState and makes each change there announce
 * itself. Framing and backdrop changes emit viewChanged only when their outcome is Framed,
 * showAgain renders before it emits, and takeBack writes without rendering or emitting. shown()
 * and takeBack or showAgain are the pair an undo uses: the first takes a copy, the second puts it
 * back.
 */
#include "workspace/picture_model.h"

#include "workspace/auto_framing.h"
#include "workspace/backdrop_in_view.h"
#include "workspace/view_render.h"

PictureModel::PictureModel(AppState& state, Workspace& ws, QObject* parent)
    : QObject(parent), state_(state), ws_(ws)
{
}

PictureModel::Shown PictureModel::shown() const
{
    // The ViewState is returned by value, so a later change to state_.view does not alter what was
    // kept.
    return {state_.view, state_.frame.frameLeft, state_.frame.frameTop};
}

void PictureModel::arrive()
{
    emit pictureArrived();
}

ViewFraming PictureModel::frameAroundHead(FaceFinder& finder)
{
    const ViewFraming framing = FrameCurrentPicture(state_, ws_, finder);
    if (framing.outcome == FramingOutcome::Framed)
        emit viewChanged();
    return framing;
}

FramingOutcome PictureModel::changeBackdrop(FaceFinder& finder, const QColor& colour)
{
    const FramingOutcome outcome = ChangeBackdropInView(state_, ws_, finder, colour);
    if (outcome == FramingOutcome::Framed)
        emit viewChanged();
    return outcome;
}

void PictureModel::takeBack(const Shown& kept)
{
    state_.view = kept.view;
    state_.frame.frameLeft = kept.frameLeft;
    state_.frame.frameTop = kept.frameTop;
}

void PictureModel::showAgain(const Shown& kept)
{
    takeBack(kept);
    // Rendering comes before viewChanged, so whoever answers the signal finds the restored view
    // already drawn.
    RenderView(state_, ws_);
    emit viewChanged();
}

void PictureModel::edited()
{
    emit pictureEdited();
}

void PictureModel::keepFaceFound(const FaceResult& face, qint64 picture)
{
    state_.view.faceAhead = face;
    state_.view.faceFor = picture;
}
