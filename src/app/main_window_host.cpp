// What the main window does for batch crop and the camera: the picture in
// the view (brought in by picture import), the capture, the hint and the focus.
#include "app/main_window.h"

#include "workspace/crop_and_save.h"
#include "workspace/picture_import.h"
#include "workspace/picture_model.h"
#include "workspace/view_panel.h"
#include "workspace/view_render.h"

bool MainWindow::showPictureFile(const QString& path, const DecodedPicture& decoded)
{
    if (!pictureImport_->showDecoded(path, decoded)) {
        showNoPicture();
        return false;
    }
    return true;
}

void MainWindow::showShot(const QImage& picture)
{
    pictureImport_->showShot(picture);
}

void MainWindow::showNoPicture()
{
    state_.view.imageLoaded = false;
    state_.view.currentPicture = QImage();
    ws_.levels = {};
    ws_.hBar = {};
    ws_.vBar = {};
    ClearViewPanels(ws_);
    showWorkspace();
}

QImage MainWindow::captureFrame()
{
    return CaptureFrameImage(state_, ws_);
}

void MainWindow::writeStatusHint(const QString& hint)
{
    statusBarHint(hint);
}

void MainWindow::focusView()
{
    viewPanel_->setFocus();
}
