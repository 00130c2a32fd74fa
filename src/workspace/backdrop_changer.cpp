#include "workspace/backdrop_changer.h"

#include "platform/dialogs.h"
#include "platform/wait_cursor.h"
#include "state/settings.h"
#include "framing/backdrop_colours.h"
#include "workspace/backdrop_in_view.h"
#include "workspace/view_render.h"

#include <QAction>

#include <utility>

BackdropChanger::BackdropChanger(AppState& state, Workspace& ws, Dialogs& dialogs, FaceFinderMaker makeFinder,
                                 QObject* parent)
    : QObject(parent), state_(state), ws_(ws), dialogs_(dialogs), makeFinder_(std::move(makeFinder)),
      colour_(KeptBackdropColour(state.main.settingsFolder)),
      onArrival_(ReadSetting(state.main.settingsFolder, kBackdropSection, kBackdropOnArrivalKey) == kTrueText)
{
    createActions();
}

BackdropChanger::~BackdropChanger() = default;

void BackdropChanger::changeTo(const QColor& colour)
{
    colour_ = colour;
    KeepBackdropColour(state_.main.settingsFolder, colour);
    change(colour, Told::InAMessage);
}

void BackdropChanger::setChangeOnArrival(bool on)
{
    onArrival_ = on;
    WriteSetting(state_.main.settingsFolder, kBackdropSection, kBackdropOnArrivalKey, boolSettingText(on));
}

void BackdropChanger::changeOnArrival()
{
    if (onArrival_ && state_.view.imageLoaded)
        change(colour_, Told::InTheStatusBar);
}

void BackdropChanger::change(const QColor& colour, Told told)
{
    if (!finder_)
        finder_ = makeFinder_();
    // Another colour for a picture just changed starts again from the picture
    // before the change, so that its edges are matted once, from the photo's
    // own pixels; 撤销换底色 then goes back to that picture.
    const Before shown{state_.view, state_.frame, 0};
    const bool again = changedPictureShown();
    if (again)
        restore(*before_);
    const Before before{state_.view, state_.frame, 0};
    WaitCursor wait;
    const FramingOutcome outcome = ChangeBackdropInView(state_, ws_, *finder_, colour);
    wait.end();
    if (outcome != FramingOutcome::Framed) {
        if (again) {
            restore(shown);
            RenderView(state_, ws_);
        }
        if (told == Told::InTheStatusBar)
            emit hint(BackdropMessage(outcome));
        else
            dialogs_.showMessage(QStringLiteral("提示"), BackdropMessage(outcome), MessageIcon::None,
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
    restore(*before_);
    forgetUndo();
    RenderView(state_, ws_);
    emit changed();
}

void BackdropChanger::restore(const Before& view)
{
    state_.view = view.view;
    state_.frame.frameLeft = view.frame.frameLeft;
    state_.frame.frameTop = view.frame.frameTop;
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

void BackdropChanger::createActions()
{
    for (const BackdropColourChoice& choice : BackdropColourChoices()) {
        auto* action = new QAction(choice.caption, this);
        connect(action, &QAction::triggered, this, [this, colour = choice.colour] {
            emit aboutToChange();
            changeTo(colour);
        });
        colourActions_.append(action);
    }
    auto* other = new QAction(QStringLiteral("其他颜色…"), this);
    connect(other, &QAction::triggered, this, [this] {
        emit aboutToChange();
        chooseAndChange();
    });
    colourActions_.append(other);
    undoAction_ = new QAction(QStringLiteral("撤销换底色"), this);
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undoAction_->setEnabled(false);
    connect(undoAction_, &QAction::triggered, this, &BackdropChanger::undo);
    connect(this, &BackdropChanger::undoAvailable, undoAction_, &QAction::setEnabled);
    changeOnArrivalAction_ = new QAction(QStringLiteral("打开图片时换底色"), this);
    changeOnArrivalAction_->setCheckable(true);
    changeOnArrivalAction_->setChecked(onArrival_);
    connect(changeOnArrivalAction_, &QAction::toggled, this, &BackdropChanger::setChangeOnArrival);
}
