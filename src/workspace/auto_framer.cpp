#include "workspace/auto_framer.h"

#include "framing/framing_outcome.h"
#include "framing/head_finding.h"
#include "imaging/face/opencv_face_finder.h"
#include "platform/dialogs.h"
#include "platform/wait_cursor.h"
#include "state/settings.h"

#include <QAction>

#include <mutex>
#include <utility>

namespace {

// What the status bar tells of a framing whose frame reaches past the photo.
QString toldOf(const ViewFraming& framing)
{
    return framing.wallCarried ? WallCarriedHint() : OverhangHint(framing.overhang);
}

} // namespace

// Shared with the searches still running, which may outlive the window.
struct AutoFramer::AheadFinder {
    std::mutex lock;
    FaceFinderMaker make;
};

AutoFramer::AutoFramer(PictureModel& picture, const QString& settingsFolder, Dialogs& dialogs,
                       FaceFinderMaker makeFinder, QObject* parent)
    : QObject(parent), picture_(picture), settingsFolder_(settingsFolder), dialogs_(dialogs),
      makeFinder_(std::move(makeFinder)), aheadFinder_(std::make_shared<AheadFinder>())
{
    aheadFinder_->make = makeFinder_;
    state_.onArrival = ReadSetting(settingsFolder_, kFramingSection, kFrameOnArrivalKey) == kTrueText;
    createActions();
}

AutoFramer::~AutoFramer() = default;

FaceFinder& AutoFramer::finder()
{
    if (!finder_)
        finder_ = makeFinder_();
    return *finder_;
}

void AutoFramer::frameOnCommand()
{
    WaitCursor wait;
    takeSearchAhead();
    const ViewFraming framing = frame();
    wait.end();
    if (framing.outcome == FramingOutcome::Framed) {
        if (!framing.overhang.none())
            emit hint(toldOf(framing));
        return;
    }
    dialogs_.showMessage(QStringLiteral("提示"), FramingMessage(framing.outcome), MessageIcon::None,
                         MessageButtons::Ok);
}

void AutoFramer::frameOnArrival()
{
    if (picture_.view().imageLoaded) {
        if (!state_.onArrival) {
            searchAhead();
        } else {
            const ViewFraming framing = frame();
            const QString told =
                framing.outcome == FramingOutcome::Framed ? toldOf(framing) : FramingMessage(framing.outcome);
            if (!told.isEmpty())
                emit hint(told);
        }
    }
    emit arrivalFramed();
}

ViewFraming AutoFramer::frame()
{
    const PictureModel::Shown before = picture_.shown();
    const ViewFraming framing = picture_.frameAroundHead(finder());
    if (framing.outcome != FramingOutcome::Framed)
        return framing;
    const PhotoTurn& turn = picture_.view().turn;
    const PhotoTurn& turnBefore = before.view.turn;
    if (turn.degrees != 0.0 && (turn.degrees != turnBefore.degrees || turn.centre != turnBefore.centre))
        emit changed(before, QStringLiteral("摆正"));
    else if (framing.wallCarried && before.view.wall.isNull())
        emit changed(before, QStringLiteral("补齐背景"));
    return framing;
}

void AutoFramer::setFrameOnArrival(bool on)
{
    state_.onArrival = on;
    WriteSetting(settingsFolder_, kFramingSection, kFrameOnArrivalKey, BoolSettingText(on));
}

void AutoFramer::searchAhead()
{
    const ViewState& v = picture_.view();
    const qint64 key = v.currentPicture.cacheKey();
    if (v.faceAhead && v.faceFor == key)
        return; // found with the picture's decode ahead
    if (ahead_)
        ahead_->drop(); // the picture before: its search is not wanted any more
    ahead_ = WorkAhead<FaceResult>::start([ahead = aheadFinder_, picture = v.currentPicture] {
        const std::lock_guard guard(ahead->lock);
        // A finder of its own for each search: a finder keeps the buffers of
        // its last search (megabytes beside the photo) until its next one.
        const std::unique_ptr<FaceFinder> finder = ahead->make();
        return FindHead(*finder, picture);
    });
    aheadFor_ = key;
}

// The result of the search ahead for the current picture, waited for when it
// is under way (done here when the pool has not started it); a search on a
// picture changed since is let go.
void AutoFramer::takeSearchAhead()
{
    if (!ahead_)
        return;
    const std::shared_ptr<WorkAhead<FaceResult>> ahead = std::exchange(ahead_, nullptr);
    if (aheadFor_ != picture_.view().currentPicture.cacheKey()) {
        ahead->drop();
        return;
    }
    const FaceResult face = ahead->take();
    if (face.finding != FaceFinding::Unavailable)
        picture_.keepFaceFound(face, aheadFor_);
}

void AutoFramer::createActions()
{
    frameAction_ = new QAction(QStringLiteral("自动取景"), this);
    frameAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    connect(frameAction_, &QAction::triggered, this, [this] {
        emit aboutToFrame();
        frameOnCommand();
    });
    frameOnArrivalAction_ = new QAction(QStringLiteral("打开图片时自动取景"), this);
    frameOnArrivalAction_->setCheckable(true);
    frameOnArrivalAction_->setChecked(state_.onArrival);
    connect(frameOnArrivalAction_, &QAction::toggled, this, &AutoFramer::setFrameOnArrival);
}
