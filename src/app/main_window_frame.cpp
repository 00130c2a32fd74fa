// The main window and the capture frame's panel: the focus after the
// panel's commands, its save button, and room in the window for a frame
// that outgrows the view.
#include "app/main_window.h"

#include "platform/dialogs.h"
#include "workspace/frame_drag_controller.h"
#include "workspace/frame_panel.h"
#include "workspace/view_panel.h"

void MainWindow::bindFrameEvents()
{
    connect(framePanel_, &FramePanel::sizeTypeChosen, viewPanel_, qOverload<>(&QWidget::setFocus));
    connect(framePanel_, &FramePanel::moveEnded, viewPanel_, qOverload<>(&QWidget::setFocus));
    connect(framePanel_, &FramePanel::saveClicked, this, &MainWindow::cropAndSave);
}

// The frame took a new side from the panel: when the view is too small for
// it, the window grows so that the view is the side plus 30.
void MainWindow::makeRoomForFrame(bool across, int side)
{
    const int viewExtent = across ? ws_.image.width() : ws_.image.height();
    if (side + 30 < viewExtent) {
        if (state_.view.imageLoaded)
            frameDrag_->refreshFrame();
        return;
    }
    const MainWindowState& m = state_.main;
    const QSize client = clientSize();
    const QSize grown = across ? QSize(side + 205, client.height()) : QSize(client.width(), side + 111);
    // A window that keeps its size has no size change to handle: the frame
    // stays where the user put it.
    if (grown != client)
        resizeClient(grown);
    const int outer = across ? side + m.ncW + 213 : side + m.ncH + 165;
    const int beyondScreen = across ? outer + 10 - m.screenWidth : outer + 20 - m.screenHeight;
    if (beyondScreen > 0) {
        dialogs_.showMessage(QStringLiteral("提示"), QStringLiteral("此电脑屏幕像素分辩率不够高，不满足操作要求。"),
                             MessageIcon::None, MessageButtons::Ok);
    }
}
