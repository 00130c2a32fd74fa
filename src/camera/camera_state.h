#pragma once
// Where the camera stands, owned by the camera feature.
#include "state/app_state.h"
#include "state/settings.h"

#include <QImage>

struct CameraState {
    bool cameraOpen = false;
    bool cameraInitialising = false;
    double deviceAspect = 0.0;
    // The preview frame's top-left corner in the preview group.
    int previewFrameX = 0;
    int previewFrameY = 0;
    // The client size the program last gave the camera window.
    int lastCameraWidth = 0;
    int lastCameraHeight = 0;
    HeldMove previewMove;
    bool frameDragActive = false;
    int dragStartFrameX = 0;
    int dragStartFrameY = 0;
    int dragStartMouseX = 0;
    int dragStartMouseY = 0;
    QImage lastShotImage; // the last normal shot
    bool fastCaptureOn = false;
    bool fastSettingsAsked = false; // the kept-settings question was put this run
    bool fastSettingsOpen = false;
    FastCaptureSettings fast;
    CameraSettings device; // the camera chosen in 设备参数, kept for the run and in set.dll
};
