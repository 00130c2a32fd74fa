#pragma once
// The shown picture, its view and the capture frame's place as the features
// change them. The data stays in AppState::view and ::frame, where the
// renderer's plain functions read it; the features change it through this
// object, which renders the view and says what changed, so that none of them
// has to remember to render or to show the view again.
#include "framing/framing_outcome.h"
#include "imaging/face/face_finder.h"
#include "state/app_state.h"
#include "workspace/auto_framing.h"
#include "workspace/workspace.h"

#include <QColor>
#include <QObject>

class PictureModel : public QObject {
    Q_OBJECT
public:
    PictureModel(AppState& state, Workspace& ws, QObject* parent = nullptr);

    const ViewState& view() const { return state_.view; }
    const FrameState& frame() const { return state_.frame; }

    // The picture and the view as shown, with the frame's place: what
    // 撤销 brings back.
    struct Shown {
        ViewState view;
        int frameLeft = 0;
        int frameTop = 0;
    };
    Shown shown() const;

    // A picture was made current (opened, dropped, pasted, a batch step, a
    // camera shot) and is shown fitted.
    void arrive();

    // Frames the shown picture around its head (the one found ahead when it
    // is known). On Framed the view is rendered and viewChanged emitted;
    // anything else leaves the view as it was.
    ViewFraming frameAroundHead(FaceFinder& finder);
    // Changes the backdrop of the shown picture to `colour`. On Framed the
    // changed region is the picture, rendered, and viewChanged emitted;
    // anything else leaves the picture and the view as they were.
    FramingOutcome changeBackdrop(FaceFinder& finder, const QColor& colour);
    // Puts a kept picture and view back without showing them: a step of a
    // change that shows its own outcome.
    void takeBack(const Shown& kept);
    // Puts a kept picture and view back, renders and shows them.
    void showAgain(const Shown& kept);
    // A drawing baked in or a turn made another picture of the shown one.
    void edited();
    // The head found for the picture whose cacheKey is `picture`, kept for
    // the next framing while that picture is shown.
    void keepFaceFound(const FaceResult& face, qint64 picture);

signals:
    // A picture arrived; see arrive().
    void pictureArrived();
    // The view shows another scale, place or picture, rendered: it is to be
    // shown again (scroll bars, the whole picture where the scale needs it).
    void viewChanged();
    // The shown picture was edited (see edited()): it is to be shown again,
    // and what was kept of the picture before it (the one 撤销 would
    // bring back) is gone.
    void pictureEdited();

private:
    AppState& state_;
    Workspace& ws_;
};
