#include "workspace/backdrop_changer.h"

#include "platform/dialogs.h"
#include "platform/wait_cursor.h"
#include "workspace/backdrop_colours.h"
#include "workspace/backdrop_in_view.h"
#include "workspace/view_render.h"

#include <utility>

BackdropChanger::BackdropChanger(AppState& state, Workspace& ws, Dialogs& dialogs, FaceFinderMaker makeFinder,
                                 QObject* parent)
    : QObject(parent), state_(state), ws_(ws), dialogs_(dialogs), makeFinder_(std::move(makeFinder)),
      colour_(KeptBackdropColour(state.main.settingsFolder))
{
}

BackdropChanger::~BackdropChanger() = default;

void BackdropChanger::changeTo(const QColor& colour)
{
    colour_ = colour;
    KeepBackdropColour(state_.main.settingsFolder, colour);
    if (!finder_)
        finder_ = makeFinder_();
    // Another colour for a picture just changed starts again from the picture
    // before the change, so that its edges are matted once, from the photo's
    // own pixels; 撤销换底色 then goes back to that picture.
    const Before shown{state_.view, state_.frame, 0};
    const bool again = changedPictureShown();
    if (again) {
        state_.view = before_->view;
        state_.frame.frameLeft = before_->frame.frameLeft;
        state_.frame.frameTop = before_->frame.frameTop;
    }
    const Before before{state_.view, state_.frame, 0};
    WaitCursor wait;
    const BackdropInView outcome = ChangeBackdropInView(state_, ws_, *finder_, colour);
    wait.end();
    if (outcome != BackdropInView::Changed) {
        if (again) {
            state_.view = shown.view;
            state_.frame = shown.frame;
            RenderView(state_, ws_);
        }
        dialogs_.showMessage(QStringLiteral("提示"), BackdropInViewMessage(outcome), MessageIcon::None,
                             MessageButtons::Ok);
        return;
    }
    before_ = before;
    before_->changedPicture = state_.view.currentPicture.cacheKey();
    emit undoAvailable(true);
    emit changed();
}

void BackdropChanger::chooseAndChange()
{
    if (const std::optional<QColor> colour = dialogs_.chooseColour(colour_))
        changeTo(*colour);
}

void BackdropChanger::undo()
{
    // Only the picture the change made is replaced: a drawing or a turn since
    // made another picture, which is not thrown away.
    if (!changedPictureShown())
        return;
    state_.view = before_->view;
    state_.frame.frameLeft = before_->frame.frameLeft;
    state_.frame.frameTop = before_->frame.frameTop;
    forgetUndo();
    RenderView(state_, ws_);
    emit changed();
}

bool BackdropChanger::changedPictureShown() const
{
    return before_ && state_.view.imageLoaded && state_.view.currentPicture.cacheKey() == before_->changedPicture;
}

void BackdropChanger::forgetUndo()
{
    if (!before_)
        return;
    before_.reset();
    emit undoAvailable(false);
}
