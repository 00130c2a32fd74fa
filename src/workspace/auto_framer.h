#pragma once
// The automatic framing of the window: 自动取景 on the user's command, and
// "打开图片时自动取景", the framing of each picture as it arrives (kept in
// set.dll). A picture that cannot be framed is told in a message on the
// command and in the status bar on arrival, so that a batch run is never
// interrupted; either way the view stays as it was. A tilted head is
// levelled as it is framed, which 撤销 takes back (see PictureUndo). When pictures are not
// framed on arrival, the head is still looked for as each one arrives, off
// the GUI thread, so that the command finds it known and only frames.
#include "imaging/face/face_finder.h"
#include "platform/work_ahead.h"
#include "workspace/picture_model.h"

#include <QObject>

#include <functional>
#include <memory>

class Dialogs;
class QAction;

inline const QString kFramingSection = QStringLiteral("自动取景");
inline const QString kFrameOnArrivalKey = QStringLiteral("打开图片时自动取景");

// Automatic framing: whether each picture that arrives is framed.
struct FramingState {
    bool onArrival = false;
};

class AutoFramer : public QObject {
    Q_OBJECT
public:
    // Reads whether pictures are framed on arrival from the settings folder.
    AutoFramer(PictureModel& picture, const QString& settingsFolder, Dialogs& dialogs, FaceFinderMaker makeFinder,
               QObject* parent);
    ~AutoFramer() override;

    bool framesOnArrival() const { return state_.onArrival; }
    const FramingState& state() const { return state_; }
    FramingState& stateForTest() { return state_; }

    void frameOnCommand();
    // A picture arrived: framed when that is on, else its head is looked
    // for ahead; then arrivalFramed, whatever the outcome.
    void frameOnArrival();
    void setFrameOnArrival(bool on);

    // Its entries of the menu 工具: 自动取景 (Ctrl+J), and 打开图片时自动取景
    // ticked as it is kept.
    QAction* frameAction() const { return frameAction_; }
    QAction* frameOnArrivalAction() const { return frameOnArrivalAction_; }

signals:
    // 自动取景 was chosen: what is under way in the view (a drag, typing)
    // ends before the framing.
    void aboutToFrame();
    // The picture that arrived stands as framing on arrival left it: what
    // else acts on an arriving picture (换底色) acts on the framed view.
    void arrivalFramed();
    // A framing levelled the head of the picture shown as `before`, or
    // carried its wall on past the photo: what 撤销 brings back, named `what`
    // (摆正, 补齐背景).
    void changed(const PictureModel::Shown& before, const QString& what);
    void hint(const QString& text);

private:
    void createActions();
    FaceFinder& finder();
    ViewFraming frame();
    void searchAhead();
    void takeSearchAhead();

    PictureModel& picture_;
    QString settingsFolder_;
    FramingState state_;
    Dialogs& dialogs_;
    FaceFinderMaker makeFinder_;
    std::unique_ptr<FaceFinder> finder_; // made at the first framing
    // The search started on arrival, on the thread pool, with a finder of its
    // own that one search uses at a time (made at the first).
    struct AheadFinder;
    std::shared_ptr<AheadFinder> aheadFinder_;
    std::shared_ptr<WorkAhead<FaceResult>> ahead_;
    qint64 aheadFor_ = 0; // the cacheKey of the picture searched
    QAction* frameAction_ = nullptr;
    QAction* frameOnArrivalAction_ = nullptr;
};
