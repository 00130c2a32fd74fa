// Batch crop mode: the status bar's batch item, the settings window, and the
// start, resume and end of a run.
#include "batch/batch_crop_mode.h"

#include "batch/batch_crop_settings_window.h"
#include "batch/batch_rules.h"
#include "batch/navigation_keys.h"
#include "naming/kept_settings.h"
#include "naming/name_list_seam.h"
#include "naming/output_naming.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "state/program_texts.h"
#include "workspace/kept_frame_boxes.h"
#include "workspace/picture_host.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>

// batch_ is declared before keys_, so it is built before the NavigationKeys that hold it. The mode
// is a child of the main window and goes with it.
BatchCropMode::BatchCropMode(AppState& state, const CropServices& services, QWidget* window,
                             QWidget* statusBar, QCheckBox* batchItem)
    : QObject(window), state_(state), services_(services), window_(window), statusBar_(statusBar),
      batchItem_(batchItem), keys_(new NavigationKeys(batch_, this))
{
    connect(keys_, &NavigationKeys::navigate, this, &BatchCropMode::navigate);
    // The item answers the mouse through this mode only: it never ticks itself.
    statusBar_->installEventFilter(this);
    // Mouse events reach the child under the pointer, not the bar, so every child present now gets
    // the filter too. Mouse tracking lets moves arrive with no button held, so the hint follows
    // the pointer.
    for (QWidget* part : statusBar_->findChildren<QWidget*>()) {
        part->setMouseTracking(true);
        part->installEventFilter(this);
    }
}

BatchCropMode::~BatchCropMode()
{
    shutdown();
}

void BatchCropMode::shutdown()
{
    keys_->releaseNavigationKeys();
}

bool BatchCropMode::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* part = static_cast<QWidget*>(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        // x is mapped into the status bar's coordinates, because InBatchItemRegion measures from
        // the bar's right edge whichever child got the event.
        const int x = part->mapTo(statusBar_, mouse->position().toPoint()).x();
        onStatusBarMouse(event, x);
        // The check item must not toggle itself on a click.
        return event->type() != QEvent::MouseMove;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

// Every move rewrites the hint. Releases and double clicks are swallowed by the filter but change
// nothing here.
void BatchCropMode::onStatusBarMouse(QEvent* event, int x)
{
    const MainWindowState& m = state_.main;
    const bool inRegion = InBatchItemRegion(x, m.mainWidth, m.ncW);
    if (event->type() == QEvent::MouseMove) {
        services_.host.writeStatusHint(
            BatchStatusHint(inRegion, batch_.keysRegistered, state_.view.imageLoaded));
        return;
    }
    if (event->type() != QEvent::MouseButtonPress || !inRegion)
        return;
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    if (button == Qt::LeftButton) {
        // The item's check state changes only through tickItem, so it tells whether the mode is
        // on. Checked leaves the mode; unchecked enters it.
        if (batchItem_->isChecked())
            leaveBatchCrop();
        else
            enterBatchCrop();
    } else if (button == Qt::RightButton) {
        openSettingsWindow();
    }
}

// Only batch crop's own setting is written here. The run state, keep choice and output format are
// passed on for KeepJpegLimit to decide.
void BatchCropMode::keepJpegLimit(const QString& limitText)
{
    // A handed-over task's limit is its own, not batch crop's setting.
    if (handed_)
        return;
    const BatchCropSettings& s = batch_.settings;
    KeepJpegLimit(state_.main.settingsFolder, kBatchSection, batch_.batchActive, s.keepSettings,
                  s.outputExtension, limitText);
}

void BatchCropMode::setTitle(const QString& title)
{
    window_->setWindowTitle(title);
}

void BatchCropMode::tickItem(bool ticked)
{
    batchItem_->setChecked(ticked);
}

QString BatchCropMode::taskPath() const
{
    return TaskFilePath(state_.main.settingsFolder);
}

// These references point into handed_ or the settings. They must not be held across
// handed_.reset() or a settings change.
const QString& BatchCropMode::sourceFolder() const
{
    return handed_ ? handed_->sourceFolder : batch_.settings.sourceFolder;
}

const QString& BatchCropMode::saveFolder() const
{
    return handed_ ? handed_->saveFolder : batch_.settings.saveFolder;
}

const QString& BatchCropMode::outputExtension() const
{
    return handed_ ? handed_->extension : batch_.settings.outputExtension;
}

// The item is ticked before the question. Cancelling the settings window later unticks it in
// onSettingsWindowClosed.
void BatchCropMode::enterBatchCrop()
{
    emit entering();
    tickItem(true);
    if (batch_.settings.keepSettings) {
        const MessageAnswer answer = services_.dialogs.showMessage(
            QStringLiteral("询问："), kResumeQuestion, MessageIcon::Question, MessageButtons::YesNo);
        if (answer == MessageAnswer::Yes) {
            resumeBatchCrop();
            return;
        }
    }
    openSettingsWindow();
}

// The mode is marked active before the folder checks. The terms come from the task file, so a
// handed-over task survives leaving and a restart.
void BatchCropMode::resumeBatchCrop()
{
    BatchState& batch = batch_;
    const QString folder = state_.main.settingsFolder;
    batch.batchActive = true;
    // A kept run brings back its frame size and JPEG limit; a task handed
    // over has its own.
    handed_ = StoredHandedTerms(taskPath());
    if (handed_)
        applyHandedTerms(*handed_);
    else
        RestoreKeptFrameBoxes(services_.frame, folder, kBatchSection,
                              batch.settings.outputExtension == kDefaultExtension);

    const BatchCropSettings& s = batch.settings;
    const auto tell = [this](const QString& text) {
        services_.dialogs.showMessage(QStringLiteral("提示："), text, MessageIcon::None, MessageButtons::Ok);
    };
    // Both checks use the folders of the task in hand, which are a handed-over task's own when
    // there is one. A failed check sends the user to the settings window instead of starting.
    if (!QFileInfo(sourceFolder()).isDir()) {
        tell(kSourceFolderMissingMessage);
        openSettingsWindow();
        return;
    }
    if (const std::optional<QString> refused = BatchSaveFolderRefusal(saveFolder())) {
        tell(*refused);
        openSettingsWindow();
        return;
    }
    // The keys are taken only once both folders pass, so a refused resume leaves typing free.
    keys_->registerNavigationKeys();
    emit resuming();
    // The stored list and position are used as they are; the folder is not scanned.
    batch.task.imageCount = StoredImageCount(taskPath());
    showBatchImage(NavigationDirection::Current);
    // A handed-over task's pictures have their names.
    if (!handed_ && BatchNamingModeOf(s.namingText) == NamingMode::SpreadsheetCell &&
        !services_.nameList.state().windowOpen)
        services_.nameList.open(NameListContext::Crop);
}

// Leave::ForCamera keeps the count, position and handed terms. Fully zeroes them. Both drop the
// prefetched pictures and free the keys.
void BatchCropMode::leaveBatchCrop(Leave how)
{
    BatchState& batch = batch_;
    batch.batchActive = false;
    tickItem(false);
    setTitle(kMainTitle);
    // The task file stays as it is, for a later resume; the camera keeps the
    // position too.
    if (how == Leave::Fully) {
        batch.task.currentPosition = 0;
        batch.task.imageCount = 0;
        handed_.reset();
    }
    prefetch_.clear();
    keys_->releaseNavigationKeys();
}

// settingsWindow_ is a QPointer, and WA_DeleteOnClose deletes the window on close. The pointer
// then reads null, so the next call builds a fresh window, while a second call during an open
// window only brings it forward.
void BatchCropMode::openSettingsWindow(bool modal)
{
    if (settingsWindow_) {
        settingsWindow_->raise();
        settingsWindow_->activateWindow();
        return;
    }
    // Typing in the window's boxes must reach the boxes.
    keys_->releaseNavigationKeys();
    auto* w = new BatchCropSettingsWindow(batch_, services_.dialogs, services_.nameList, services_.nameList.state(),
                                          window_);
    w->setAttribute(Qt::WA_DeleteOnClose);
    connect(w, &BatchCropSettingsWindow::confirmed, this, &BatchCropMode::onSettingsConfirmed);
    // finished fires on every close, the accept in onSettingsConfirmed included.
    connect(w, &QDialog::finished, this, &BatchCropMode::onSettingsWindowClosed);
    settingsWindow_ = w;
    // open() makes the dialog window-modal; show() leaves the main window usable.
    if (modal)
        w->open();
    else
        w->show();
}

// The width, height and JPEG boxes are read from the frame panel at the moment of OK, so what is
// kept is what is shown then.
void BatchCropMode::persistSettings(bool keep)
{
    BatchCropSettings& s = batch_.settings;
    s.keepSettings = keep;
    const FrameBoxTexts boxes{services_.frame.boxText(FrameBox::Width), services_.frame.boxText(FrameBox::Height),
                              services_.frame.boxText(FrameBox::JpegSize)};
    WriteSettings(state_.main.settingsFolder, kBatchSection, BatchSettingsToKeep(s, keep, boxes));
}

// The old task file is removed before the scan. An empty folder therefore leaves no task and a
// count of 0.
void BatchCropMode::startRun()
{
    BatchTaskState& task = batch_.task;
    // A new run may walk another folder.
    prefetch_.clear();
    handed_.reset();
    QFile::remove(taskPath());
    const QStringList names = ScanImageFolder(batch_.settings.sourceFolder);
    if (names.isEmpty()) {
        task.imageCount = 0;
        services_.dialogs.showMessage(QStringLiteral("提示"), kNoImagesMessage, MessageIcon::None,
                                      MessageButtons::Ok);
        return;
    }
    CreateTaskFile(taskPath(), names);
    // For example, 12 scanned names give an imageCount of 12. Which image shows first is left to
    // StepTask with Current.
    task.imageCount = int(names.size());
    showBatchImage(NavigationDirection::Current);
}

bool BatchCropMode::takeTask(const HandedTask& task)
{
    // An empty task is refused before any question is asked. Unlike a resume, no folder checks are
    // made here.
    if (task.pictures.isEmpty() || !mayReplaceTask())
        return false;
    emit entering();
    // Known before the boxes change, so that batch crop's kept limit stays.
    handed_ = task.terms;
    applyHandedTerms(task.terms);
    BatchState& batch = batch_;
    prefetch_.clear();
    QFile::remove(taskPath());
    CreateHandedTaskFile(taskPath(), task);
    batch.task.imageCount = int(task.pictures.size());
    batch.batchActive = true;
    tickItem(true);
    keys_->registerNavigationKeys();
    showBatchImage(NavigationDirection::Current);
    return true;
}

// Only a task the user can go back to (kept, or the one in hand) is worth
// asking about, and only while it has images left to crop.
bool BatchCropMode::mayReplaceTask()
{
    const BatchState& batch = batch_;
    // If there is no kept task and no run on, the task is replaced without reading the file. With
    // 5 uncropped images, the question names 5 and only Yes lets the task go.
    if (!batch.settings.keepSettings && !batch.batchActive)
        return true;
    const int uncropped = UncroppedImageCount(taskPath());
    if (uncropped == 0)
        return true;
    return services_.dialogs.showMessage(QStringLiteral("询问："), ReplaceTaskQuestion(uncropped),
                                         MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

void BatchCropMode::applyHandedTerms(const HandedTaskTerms& terms)
{
    FramePanel& frame = services_.frame;
    // A width or height of 0 or less leaves that box as it is.
    if (terms.output.width() > 0)
        frame.writeBoxText(FrameBox::Width, QString::number(terms.output.width()));
    if (terms.output.height() > 0)
        frame.writeBoxText(FrameBox::Height, QString::number(terms.output.height()));
    // The limit is written only for ".jpg" output in any letter case, such as ".JPG", and only
    // when it is above 0.
    if (terms.extension.compare(QStringLiteral(".jpg"), Qt::CaseInsensitive) == 0 && terms.jpegLimitKB > 0)
        frame.writeBoxText(FrameBox::JpegSize, NumberText(terms.jpegLimitKB));
}

void BatchCropMode::onSettingsConfirmed()
{
    BatchState& batch = batch_;
    // The QPointer guards the case where the window is already gone. The settings are written
    // before startRun, which removes and rebuilds the task file.
    persistSettings(settingsWindow_ && settingsWindow_->keepSettingsTicked());
    startRun();
    if (BatchNamingModeOf(batch.settings.namingText) == NamingMode::SpreadsheetCell) {
        if (services_.nameList.state().windowOpen)
            services_.nameList.wordFor(NameListContext::Crop);
        else
            services_.nameList.open(NameListContext::Crop);
    }
    // The mode turns on even when startRun found no images. With imageCount 0, a navigation key
    // then scans the folder again through navigate.
    batch.batchActive = true;
    tickItem(true);
    keys_->registerNavigationKeys();
    // This is set before accept(), because accept() emits finished at once. onSettingsWindowClosed
    // must see the OK.
    batch.settingsConfirmed = true;
    if (settingsWindow_)
        settingsWindow_->accept();
}

// Every close of the settings window: after OK, by the close box, or otherwise.
void BatchCropMode::onSettingsWindowClosed()
{
    BatchState& batch = batch_;
    // Only a close without OK and with no run on unticks the item. When a run is on, the keys
    // released by openSettingsWindow are taken back.
    if (!batch.settingsConfirmed && !batch.batchActive) {
        tickItem(false);
        setTitle(kMainTitle);
        keys_->releaseNavigationKeys();
    }
    if (batch.batchActive)
        keys_->registerNavigationKeys();
    window_->activateWindow();
}
