/*
 * Owns the camera window and the capture device and carries requests between them and the main
 * window. The device is made by the maker on the first open and kept for later windows; the window
 * is reused while it exists. Frame changes from the main window reach the window only while the
 * camera is open and a window exists. While fast capture is on, they also tell the fast-capture
 * part which of its frame boxes to keep. A shot goes to the fast-capture part, or as the device's
 * full picture to the main window.
 */
#include "camera/camera.h"

#include "camera/camera_window.h"
#include "naming/name_list_seam.h"
#include "platform/capture_device.h"
#include "workspace/frame_panel.h"
#include "workspace/picture_host.h"

Camera::Camera(AppState& state, const CropServices& services, CaptureDeviceMaker makeDevice,
               QWidget* mainWindow)
    : QObject(mainWindow), state_(state), services_(services), makeDevice_(std::move(makeDevice)),
      mainWindow_(mainWindow), fast_(state, camera_, services)
{
}

Camera::~Camera()
{
    // Destruction goes through shutdown, so the fast settings window is closed and the camera
    // window deleted with this object.
    shutdown();
}

CameraWindow* Camera::windowForTest() const
{
    return window_;
}

void Camera::openCameraWindow()
{
    // A second open brings the existing window forward rather than making another.
    if (window_) {
        window_->showNormal();
        window_->raise();
        window_->activateWindow();
        return;
    }
    if (!device_)
        device_ = makeDevice_();
    auto* w = new CameraWindow(state_, camera_, *device_, services_.dialogs, services_.frame.colour(),
                              services_.framesOnArrival, mainWindow_);
    window_ = w;
    connect(w, &CameraWindow::shootRequested, this, &Camera::shoot);
    connect(w, &CameraWindow::fastCaptureClicked, this, &Camera::onFastCaptureClicked);
    connect(w, &CameraWindow::fastSettingsRequested, this, [this] { fast_.openFastSettings(window_); });
    connect(w, &CameraWindow::closing, this, &Camera::onWindowClosing);
    w->start(mainWindow_->frameGeometry().topLeft());
    // Reopening while fast capture is still on, with the device connected, keeps all three boxes.
    if (camera_.fastCaptureOn && w->connected())
        fast_.keepFrameBoxes({true, true, true});
    w->show();
}

void Camera::followFrameWidth()
{
    followFrameSide(&CameraWindow::followFrameWidth, {true, false, false});
}

void Camera::followFrameHeight()
{
    followFrameSide(&CameraWindow::followFrameHeight, {false, true, false});
}

// One side of the frame changed: the window follows, and while fast capture
// is on the kept settings take the side's box.
void Camera::followFrameSide(void (CameraWindow::*follow)(), KeptBoxes box)
{
    if (!camera_.cameraOpen || !window_)
        return;
    (window_->*follow)();
    if (camera_.fastCaptureOn)
        fast_.keepFrameBoxes(box);
}

void Camera::followFrameDrag(bool width, bool height)
{
    // Both sides changing at once is taken as a change of frame type. That path keeps the width
    // and height boxes without testing fastCaptureOn, unlike a single side.
    if (width && height)
        followFrameType();
    else if (width)
        followFrameWidth();
    else if (height)
        followFrameHeight();
}

void Camera::followFrameType()
{
    if (!camera_.cameraOpen || !window_)
        return;
    window_->followFrameType();
    fast_.keepFrameBoxes({true, true, false});
}

void Camera::recolourPreviewFrame(const QColor& colour)
{
    if (camera_.cameraOpen && window_)
        window_->recolourPreviewFrame(colour);
}

void Camera::closeForBatchCrop()
{
    if (camera_.cameraOpen)
        closeCameraWindows();
}

void Camera::closeCameraWindows()
{
    if (window_)
        window_->close();
    // Fast capture and its settings window are closed whether or not a camera window was open.
    camera_.fastCaptureOn = false;
    fast_.closeSettingsWindow();
}

void Camera::shutdown()
{
    fast_.closeSettingsWindow();
    if (window_)
        delete window_.data();
}

void Camera::onFastCaptureClicked(bool on)
{
    CameraWindow* w = window_;
    fast_.setFastCapture(on, w);
    // window_ is read again after setFastCapture, so nothing below touches a window that is gone
    // by then.
    if (!window_)
        return;
    if (on) {
        window_->centrePreviewFrame(window_->previewSize());
        window_->placePreviewFrame();
        window_->followFaceAfresh();
    }
    // The fast units show only when fast capture is on and the device is connected, and are hidden
    // in every other case.
    window_->showFastUnits(on && window_->connected());
}

void Camera::shoot()
{
    if (!window_ || !window_->connected())
        return;
    if (camera_.fastCaptureOn)
        fast_.fastShot([this] { return window_ ? window_->framedPixels() : QImage(); }, window_);
    else
        normalShot();
}

// The device's own full picture becomes the main window's picture; the
// camera window stays open for the next shot.
void Camera::normalShot()
{
    const QImage frame = window_->deviceFrame();
    // A null device frame changes neither the last shot nor the main window's picture.
    if (frame.isNull())
        return;
    camera_.lastShotImage = frame;
    services_.host.showShot(frame);
}

void Camera::onWindowClosing()
{
    // Closing the camera window also closes and resets the name list window when it is open.
    if (services_.nameList.state().windowOpen)
        services_.nameList.closeAndReset();
}
