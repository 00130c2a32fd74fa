// The main window's view: the view panel's keys and wheel, the scroll bars
// and the status-bar hints of every unit.
#include "app/main_window.h"

#include "batch/batch_crop_mode.h"
#include "framing/view_geometry.h"
#include "platform/clipboard.h"
#include "workspace/frame_drag_controller.h"
#include "workspace/frame_panel.h"
#include "workspace/move_buttons.h"
#include "workspace/picture_import.h"
#include "workspace/picture_model.h"
#include "workspace/status_hints.h"
#include "workspace/tools/drawing_tools.h"
#include "workspace/view_keys.h"
#include "workspace/view_panel.h"
#include "workspace/view_render.h"
#include "workspace/whole_picture_loader.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>

void MainWindow::bindViewEvents()
{
    connect(viewPanel_, &ViewPanel::keyPressed, this, &MainWindow::onViewKey);
    connect(viewPanel_, &ViewPanel::wheelTurned, this, &MainWindow::onViewWheel);
    connect(viewPanel_, &ViewPanel::rightPressed, this, &MainWindow::onViewRightPressed);
    // Both bars share one handler, which reads both values each time.
    connect(hScrollBar_, &QScrollBar::valueChanged, this, &MainWindow::onScrollBarMoved);
    connect(vScrollBar_, &QScrollBar::valueChanged, this, &MainWindow::onScrollBarMoved);
}

// Shows the panels as rendered: the scroll bars take the renderer's
// settings (without that counting as the user scrolling) and the view repaints.
void MainWindow::showWorkspace()
{
    // Setting the range and value emits valueChanged; the flag makes onScrollBarMoved ignore those
    // signals so they do not scroll the view again.
    applyingScrollBars_ = true;
    const auto apply = [](QScrollBar* bar, const ScrollBarSetting& s, int page) {
        // A disabled bar keeps range 0 and value 0, whatever maximum the renderer computed.
        bar->setRange(0, s.enabled ? s.maximum : 0);
        // The page step is the view's extent and a single step a twentieth of it, both at least 1:
        // a view 411 wide pages by 411 and steps by 20.
        bar->setPageStep(std::max(1, page));
        bar->setSingleStep(std::max(1, page / 20));
        bar->setValue(s.enabled ? s.position : 0);
        bar->setEnabled(s.enabled);
    };
    apply(hScrollBar_, ws_.hBar, ws_.image.width());
    apply(vScrollBar_, ws_.vBar, ws_.image.height());
    applyingScrollBars_ = false;
    viewPanel_->update();
}

void MainWindow::copyCrop()
{
    clipboard_.setBitmap(CaptureFrameImage(state_, ws_));
}

void MainWindow::zoomFromUser(double factor)
{
    // The drag and any open text entry end before the scale changes.
    frameDrag_->endFrameDrag();
    tools_->endTextEntry();
    ZoomView(state_, ws_, factor);
    wholePicture_->fetchIfNeeded();
    // Pushes the new scroll ranges from the zoom into the bars.
    showWorkspace();
    viewPanel_->setFocus();
}

void MainWindow::onViewKey(QKeyEvent* event)
{
    const ViewKeyCommand command = ViewKeyCommandFor(event->key(), event->modifiers());
    switch (command) {
    // Paste, copy and zoom work without a picture; only the frame nudges below need one.
    case ViewKeyCommand::None: return;
    case ViewKeyCommand::Paste: pictureImport_->pasteImage(); return;
    case ViewKeyCommand::Copy: copyCrop(); return;
    case ViewKeyCommand::ZoomIn: zoomFromUser(1.02); return;
    case ViewKeyCommand::ZoomOut: zoomFromUser(0.98); return;
    default: break;
    }
    if (!state_.view.imageLoaded)
        return;
    // The chain maps left, up and right, and any other command that reached here moves the frame
    // down one step.
    MoveByOne(state_.frame.frameLeft, state_.frame.frameTop,
              command == ViewKeyCommand::NudgeLeft   ? FrameMove::Left
              : command == ViewKeyCommand::NudgeUp   ? FrameMove::Up
              : command == ViewKeyCommand::NudgeRight ? FrameMove::Right
                                                      : FrameMove::Down);
    frameDrag_->refreshFrame();
}

void MainWindow::onViewWheel(int notches)
{
    if (!state_.view.imageLoaded)
        return;
    // Unlike the zoom keys, the wheel does nothing while no picture is loaded.
    zoomFromUser(WheelZoomFactor(notches));
}

void MainWindow::onViewRightPressed()
{
    viewPanel_->unsetCursor();
    if (state_.view.imageLoaded) {
        RefreshView(state_, ws_);
        viewPanel_->update();
    }
}

// The frame's drag or hover has seen the move already.
void MainWindow::onViewMouseMoved()
{
    statusBarHint(ViewHint(state_, textEntry_->isVisible(), batchMode_->state().keysRegistered));
}

void MainWindow::onScrollBarMoved()
{
    // The bars are being set by showWorkspace, not moved by the user.
    if (applyingScrollBars_)
        return;
    tools_->endTextEntry();
    ScrollView(state_, ws_, hScrollBar_->value(), vScrollBar_->value());
    viewPanel_->update();
}

// Every unit outside the view reports its mouse moves here, its inner
// widgets (a spin box's editor, a toolbar's buttons) included.
void MainWindow::watchUnitMouseMoves()
{
    // The units whose hint never changes.
    unitHints_ = framePanel_->fixedHints();
    // The scroll bars join the frame panel's fixed hints, which replace whatever the table held
    // before.
    unitHints_.insert(hScrollBar_, Hint::scrollAcross);
    unitHints_.insert(vScrollBar_, Hint::scrollDown);
    // The client's filter also catches its Resize events, which re-run the layout.
    client_->installEventFilter(this);
    // findChildren is recursive but sees only the widgets that exist now, so widgets created later
    // get no filter.
    for (QWidget* w : client_->findChildren<QWidget*>()) {
        if (w == viewPanel_ || viewPanel_->isAncestorOf(w))
            continue;
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

// Walks up from the widget to the first ancestor with a name of its own, skipping empty names and
// Qt's internal "qt_" names and stopping at the window. A spin box's inner editor thus reports the
// named unit around it, or null when none is found.
QWidget* MainWindow::unitOf(QObject* object) const
{
    for (auto* w = qobject_cast<QWidget*>(object); w && w != this; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w;
    }
    return nullptr;
}

void MainWindow::onUnitMouseMoved(QWidget* unit)
{
    // The frame panel gives hints of its own and the view's moves go to onViewMouseMoved.
    if (unit == framePanel_ || unit == viewPanel_)
        return;
    if (unit == textEntry_) {
        statusBarHint(Hint::textEntry);
        return;
    }
    // Every other unit ends a drag of the frame, since the pointer has left the view.
    frameDrag_->endFrameDrag();
    const bool keys = batchMode_->state().keysRegistered;
    // Over the bare client area the hint is cleared unless batch keys are registered.
    if (unit == client_)
        statusBarHint(keys ? Hint::navigationKeys : QString());
    else if (unit == toolbar_)
        statusBarHint(ToolbarHint(state_));
    else if (unit == framePanel_->saveButton())
        statusBarHint(keys ? Hint::saveWithKeys : Hint::save);
    else if (const auto fixed = unitHints_.constFind(unit); fixed != unitHints_.constEnd())
        statusBarHint(*fixed);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == client_)
            layoutMainWindow();
        break;
    case QEvent::MouseMove: {
        // A move that a widget leaves unhandled reaches its parents too; only
        // the innermost widget under the pointer counts.
        auto* widget = qobject_cast<QWidget*>(watched);
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // A pointer over a child means the child is the innermost widget; acting only when there
        // is no child keeps a parent from overwriting the child's hint.
        if (widget && !widget->childAt(at)) {
            if (QWidget* unit = unitOf(widget))
                onUnitMouseMoved(unit);
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // Left presses on a bar end the frame's drag, and the release gives the focus back to the
        // view so its keys keep working.
        if ((watched == hScrollBar_ || watched == vScrollBar_) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            frameDrag_->endFrameDrag();
        break;
    case QEvent::MouseButtonRelease:
        if ((watched == hScrollBar_ || watched == vScrollBar_) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            viewPanel_->setFocus();
        break;
    default:
        break;
    }
    // The base result is returned, so no event is consumed here.
    return QMainWindow::eventFilter(watched, event);
}
