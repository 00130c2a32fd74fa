/*
 * Holds the device's latest picture and a copy scaled to the widget, made only when asked for.
 * showFrame, setTurn and resizing just mark the copy stale, and shownPicture rebuilds it the next
 * time paintEvent or pixelsIn reads it. Because both read the same copy, the pixels a shot takes
 * are the ones last painted.
 */
#include "camera/camera_preview.h"

#include "framing/picture_turning.h"

#include <QPainter>

CameraPreview::CameraPreview(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted here; nothing of the parent needs to show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CameraPreview::showFrame(const QImage& frame)
{
    frame_ = frame;
    stale_ = true;
    update();
}

void CameraPreview::clear()
{
    frame_ = QImage();
    shown_ = QImage();
    stale_ = false;
    update();
}

const QImage& CameraPreview::shownPicture()
{
    // Scaled when it is needed, so that pictures that come faster than the
    // screen is painted cost nothing.
    if (stale_) {
        stale_ = false;
        // With no picture, or a widget with no area, nothing is shown, and paintEvent then fills
        // the background.
        if (frame_.isNull() || width() <= 0 || height() <= 0) {
            shown_ = QImage();
        } else if (!turn_) {
            // Stretched on each axis to the widget size and made RGB32, the same format the turned
            // branch builds.
            shown_ = frame_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
        } else {
            // The corners the turn brings in show the background, as past the picture.
            shown_ = QImage(size(), QImage::Format_RGB32);
            shown_.fill(palette().color(QPalette::Window));
            QPainter(&shown_).drawImage(0, 0, TurnedScaledRegion(LevelsFor(frame_, size()), size(),
                                                                 turn_->degrees, turn_->centre, rect()));
        }
    }
    return shown_;
}

void CameraPreview::setTurn(const std::optional<PhotoTurn>& turn)
{
    const bool same = turn.has_value() == turn_.has_value() &&
                      (!turn || (turn->degrees == turn_->degrees && turn->centre == turn_->centre));
    if (same)
        return;
    turn_ = turn;
    // Only a held picture needs scaling again; with none, shown_ stays as it was.
    stale_ = !frame_.isNull();
    update();
}

QImage CameraPreview::pixelsIn(const QRect& area, const QColor& background)
{
    QImage pixels(area.size(), QImage::Format_RGB32);
    pixels.fill(background);
    const QImage& shown = shownPicture();
    // Only the overlap is copied, shifted by the area's corner. For example, a 10 × 10 area at
    // (-5, -5) over a 100 × 100 picture copies the picture's (0, 0, 5, 5) to (5, 5), and the rest
    // stays background.
    const QRect inside = area & shown.rect();
    if (!inside.isEmpty()) {
        QPainter painter(&pixels);
        painter.drawImage(inside.topLeft() - area.topLeft(), shown, inside);
    }
    return pixels;
}

void CameraPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& shown = shownPicture();
    if (shown.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.drawImage(QPoint(0, 0), shown);
}

void CameraPreview::resizeEvent(QResizeEvent*)
{
    stale_ = !frame_.isNull();
}
