/*
 * Runs fast capture's steps against the shared CameraState. The settings dialog is opened once and
 * tracked through a QPointer. Confirming it writes the fast section of the settings and may bring
 * up the name list. Switching the mode on may ask once per run whether kept settings are used.
 * fastShot checks the folder and naming before handing the grabbed pixels to SaveNamedCrop.
 */
#include "camera/fast_capture.h"

#include "naming/kept_settings.h"
#include "naming/name_list_checks.h"
#include "naming/name_prompt.h"
#include "naming/named_crop_save.h"
#include "platform/dialogs.h"
#include "state/settings.h"
#include "workspace/kept_frame_boxes.h"

#include <QFileInfo>
#include <QWidget>

FastCapture::FastCapture(AppState& state, CameraState& camera, const CropServices& services, QObject* parent)
    : QObject(parent), state_(state), camera_(camera), services_(services)
{
}

FastCapture::~FastCapture()
{
    // A dialog still open is deleted with this object, and fastSettingsOpen is cleared.
    closeSettingsWindow();
}

void FastCapture::openFastSettings(QWidget* parent)
{
    // Only one settings dialog exists at a time.
    if (settingsWindow_) {
        settingsWindow_->raise();
        settingsWindow_->activateWindow();
        return;
    }
    CameraState& camera = camera_;
    auto* w = new FastCaptureSettingsWindow(camera.fast, services_.dialogs, services_.nameList,
                                            services_.nameList.state(), parent);
    // Closing the dialog deletes it. The QPointer then reads null, and the destroyed connection
    // below clears fastSettingsOpen however the dialog went.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::ApplicationModal);
    connect(w, &FastCaptureSettingsWindow::confirmed, this, &FastCapture::onSettingsConfirmed);
    connect(w, &QObject::destroyed, this, [this] { camera_.fastSettingsOpen = false; });
    camera.fastSettingsOpen = true;
    settingsWindow_ = w;
    w->show();
}

void FastCapture::closeSettingsWindow()
{
    // The QPointer is null once the dialog has deleted itself, so only a live dialog is deleted
    // here. The flag is cleared in both cases.
    if (settingsWindow_)
        delete settingsWindow_.data();
    camera_.fastSettingsOpen = false;
}

void FastCapture::onSettingsConfirmed()
{
    CameraState& camera = camera_;
    FastCaptureSettings& fast = camera.fast;
    camera.fastCaptureOn = true;
    // The keep choice is read from the dialog's check box at the moment of confirming, and is
    // false if the dialog is gone.
    fast.keepFastSettings = settingsWindow_ && settingsWindow_->keepSettingsTicked();
    const FrameBoxTexts boxes{services_.frame.boxText(FrameBox::Width), services_.frame.boxText(FrameBox::Height),
                              services_.frame.boxText(FrameBox::JpegSize)};
    // The current frame-box texts go along with the keep flag, and FastSettingsToKeep decides from
    // these what is written.
    WriteSettings(state_.main.settingsFolder, kFastSection, FastSettingsToKeep(fast, fast.keepFastSettings, boxes));
    // Spreadsheet naming needs the name list. An open list is asked for a word for the shot, and a
    // closed one is opened.
    if (FastNamingModeOf(fast.fastNamingMode) == NamingMode::SpreadsheetCell) {
        if (services_.nameList.state().windowOpen)
            services_.nameList.wordFor(NameListContext::Shot);
        else
            services_.nameList.open(NameListContext::Shot);
    }
    // QDialog::accept closes the dialog, which with WA_DeleteOnClose also deletes it. It comes
    // only after the settings are written.
    if (settingsWindow_)
        settingsWindow_->accept();
}

void FastCapture::setFastCapture(bool on, QWidget* cameraWindow)
{
    CameraState& camera = camera_;
    // Switching off also closes and resets an open name list.
    if (!on) {
        camera.fastCaptureOn = false;
        if (services_.nameList.state().windowOpen)
            services_.nameList.closeAndReset();
        return;
    }
    camera.fastCaptureOn = true;
    // The question comes only when settings are kept and it has not been asked yet in this run.
    if (camera.fast.keepFastSettings && !camera.fastSettingsAsked) {
        const MessageAnswer answer = services_.dialogs.showMessage(
            QStringLiteral("询问："), kKeepFastSettingsQuestion, MessageIcon::Question, MessageButtons::YesNo);
        // Asked once per run, whatever the answer.
        camera.fastSettingsAsked = true;
        if (answer == MessageAnswer::Yes)
            restoreKeptSizes();
        else
            openFastSettings(cameraWindow);
    } else {
        // With no question, the box texts are written to the kept settings. keepFrameBoxes returns
        // at once unless keepFastSettings is set.
        keepFrameBoxes({true, true, true});
    }
    // Also set on the path without a question, so once fast capture has been switched on, the
    // question never comes later in the run.
    camera.fastSettingsAsked = true;
}

void FastCapture::restoreKeptSizes()
{
    const FastCaptureSettings& fast = camera_.fast;
    RestoreKeptFrameBoxes(services_.frame, state_.main.settingsFolder, kFastSection,
                          fast.fastExtension == kDefaultExtension);
    if (FastNamingModeOf(fast.fastNamingMode) == NamingMode::SpreadsheetCell && !services_.nameList.state().windowOpen)
        services_.nameList.open(NameListContext::Shot);
}

void FastCapture::keepFrameBoxes(KeptBoxes boxes)
{
    const FastCaptureSettings& fast = camera_.fast;
    if (!fast.keepFastSettings)
        return;
    // For example, {true, true, true} with a non-default extension writes only the width and the
    // height.
    boxes.jpegSize = boxes.jpegSize && fast.fastExtension == kDefaultExtension;
    WriteKeptFrameBoxes(services_.frame, state_.main.settingsFolder, kFastSection, boxes);
}

void FastCapture::keepJpegLimit(const QString& limitText)
{
    const FastCaptureSettings& fast = camera_.fast;
    KeepJpegLimit(state_.main.settingsFolder, kFastSection, camera_.fastCaptureOn, fast.keepFastSettings,
                  fast.fastExtension, limitText);
}

QString FastCapture::fastShot(const std::function<QImage()>& grab, QWidget* cameraWindow)
{
    const FastCaptureSettings& fast = camera_.fast;
    Dialogs& dialogs = services_.dialogs;
    // An unusable folder gets a message that tells an unset folder from a missing one. The
    // settings then open, and nothing is grabbed or written.
    if (!IsUsableSaveFolder(fast.fastSaveDir)) {
        dialogs.showMessage(QStringLiteral("提示："),
                            fast.fastSaveDir.isEmpty() ? kFastFolderUnsetMessage : kFastFolderMissingMessage,
                            MessageIcon::None, MessageButtons::Ok);
        openFastSettings(cameraWindow);
        return {};
    }
    const NamingMode mode = FastNamingModeOf(fast.fastNamingMode);
    // When the spreadsheet naming is not ready, the check is given a way to reopen the settings,
    // and the shot is dropped.
    if (mode == NamingMode::SpreadsheetCell &&
        !SpreadsheetNamingReady(services_.nameList.state(), dialogs, services_.nameList, NameListContext::Shot,
                                [this, cameraWindow] { openFastSettings(cameraWindow); }))
        return {};

    NamedCropSave save;
    save.mode = mode;
    save.folder = fast.fastSaveDir;
    save.extension = fast.fastExtension;
    save.customPrefix = fast.fastCustomPrefix;
    if (fast.fastShutterSound)
        save.sound = SoundClip::Shutter;
    save.context = NameListContext::Shot;
    save.promptTitle = kFastPromptTitle;
    save.promptParent = cameraWindow;
    // The pixels are grabbed only after every check has passed. A save that gives no file name
    // becomes the empty text.
    return SaveNamedCrop(services_, state_, grab(), save).value_or(QString());
}
