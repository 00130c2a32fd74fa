/*
 * A widget that paints a borrowed image over a white fill and turns mouse, wheel, key and drop
 * events into signals for other objects to act on. It holds only a pointer to the buffer.
 * setViewBuffer is the only place here that schedules a repaint, so whoever changes the buffer's
 * pixels must ask for the next one.
 */
#include "workspace/view_panel.h"

#include "framing/view_geometry.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>

ViewPanel::ViewPanel(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers the whole rectangle with white first, so Qt need not erase the background
    // before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking makes mouseMoved fire even when no button is held.
    setMouseTracking(true);
}

void ViewPanel::setViewBuffer(const QImage* buffer)
{
    buffer_ = buffer;
    update();
}

void ViewPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The white shows where the widget is larger than the buffer, and everywhere when there is no
    // buffer or it is null.
    painter.fillRect(rect(), Qt::white);
    if (buffer_ && !buffer_->isNull())
        painter.drawImage(0, 0, *buffer_);
}

void ViewPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit leftPressed(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        emit rightPressed(event->position().toPoint());
}

void ViewPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit leftReleased(event->position().toPoint());
}

void ViewPanel::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->position().toPoint());
}

void ViewPanel::wheelEvent(QWheelEvent* event)
{
    // Only the vertical delta counts. When it yields zero notches nothing is emitted, but the
    // event is still accepted so it does not reach the parent.
    const int notches = WheelNotches(event->angleDelta().y());
    if (notches != 0)
        emit wheelTurned(notches);
    event->accept();
}

void ViewPanel::keyPressEvent(QKeyEvent* event)
{
    emit keyPressed(event);
}

void ViewPanel::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs are accepted, so only those reach dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ViewPanel::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    emit filesDropped(paths);
}
