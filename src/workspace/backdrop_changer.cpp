/*
 * Changes the shown picture's backdrop to a colour from the menu, to another colour chosen in a
 * dialog, or to the kept colour on each arriving picture when that is switched on. The colour and
 * the on-arrival switch are read from the settings folder at construction and written back when
 * they change. Each successful change emits changed with the picture shown before it, for 撤销. It
 * also remembers that change, so another colour on the same changed picture starts again from the
 * unchanged one.
 */
#include "workspace/backdrop_changer.h"

#include "framing/backdrop_colours.h"
#include "platform/dialogs.h"
#include "platform/wait_cursor.h"
#include "state/settings.h"

#include <QAction>

#include <utility>

BackdropChanger::BackdropChanger(PictureModel& picture, const QString& settingsFolder, Dialogs& dialogs,
                                 FaceFinderMaker makeFinder, QObject* parent)
    : QObject(parent), picture_(picture), settingsFolder_(settingsFolder), dialogs_(dialogs),
      makeFinder_(std::move(makeFinder)), colour_(KeptBackdropColour(settingsFolder)),
      onArrival_(ReadSetting(settingsFolder, kBackdropSection, kBackdropOnArrivalKey) == kTrueText)
{
    createActions();
}

BackdropChanger::~BackdropChanger() = default;

void BackdropChanger::changeTo(const QColor& colour)
{
    colour_ = colour;
    KeepBackdropColour(settingsFolder_, colour);
    change(colour, Told::InAMessage);
}

void BackdropChanger::setChangeOnArrival(bool on)
{
    onArrival_ = on;
    WriteSetting(settingsFolder_, kBackdropSection, kBackdropOnArrivalKey, BoolSettingText(on));
}

void BackdropChanger::changeOnArrival()
{
    // An arriving picture is another picture, so a new colour on it must not start from the
    // previous picture's before.
    forgetLastChange();
    if (onArrival_ && picture_.view().imageLoaded)
        change(colour_, Told::InTheStatusBar);
}

void BackdropChanger::change(const QColor& colour, Told told)
{
    if (!finder_)
        finder_ = makeFinder_();
    // Another colour for a picture just changed starts again from the picture
    // before the change, so that its edges are matted once, from the photo's
    // own pixels; 撤销 then goes back to that picture.
    const PictureModel::Shown shown = picture_.shown();
    const bool again = changedPictureShown();
    if (again)
        picture_.takeBack(before_->shown);
    // This is taken after any take-back, so 撤销 returns to the unchanged picture rather than to the
    // first colour.
    const Before before{picture_.shown(), 0};
    WaitCursor wait;
    const FramingOutcome outcome = picture_.changeBackdrop(*finder_, colour);
    wait.end();
    if (outcome != FramingOutcome::Framed) {
        // If the change fails, the picture that was taken back is replaced by the one shown
        // before, so a failed second colour leaves the first colour standing.
        if (again)
            picture_.showAgain(shown);
        if (told == Told::InTheStatusBar)
            emit hint(BackdropMessage(outcome));
        else
            dialogs_.showMessage(QStringLiteral("提示"), BackdropMessage(outcome), MessageIcon::None,
                                 MessageButtons::Ok);
        return;
    }
    before_ = before;
    // The key of the picture now shown marks it as this change's result; changedPictureShown
    // compares against it.
    before_->changedPicture = picture_.view().currentPicture.cacheKey();
    emit changed(before.shown, QStringLiteral("换底色"));
}

void BackdropChanger::chooseAndChange()
{
    if (const std::optional<QColor> colour = dialogs_.chooseColour(colour_))
        changeTo(*colour);
}

bool BackdropChanger::changedPictureShown() const
{
    const ViewState& v = picture_.view();
    // This is false once another picture is loaded, since its cacheKey differs, or after
    // forgetLastChange.
    return before_ && v.imageLoaded && v.currentPicture.cacheKey() == before_->changedPicture;
}

void BackdropChanger::forgetLastChange()
{
    before_.reset();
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
    changeOnArrivalAction_ = new QAction(QStringLiteral("打开图片时换底色"), this);
    changeOnArrivalAction_->setCheckable(true);
    changeOnArrivalAction_->setChecked(onArrival_);
    connect(changeOnArrivalAction_, &QAction::toggled, this, &BackdropChanger::setChangeOnArrival);
}
