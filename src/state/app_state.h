#pragma once
// The state every feature of the running program shares, plain data: the
// main window's sizes and settings folder, the shown picture's view, the
// capture frame, the drawing tools, where the picture came from, and the
// pointer and move-button counters. One instance lives for the whole run,
// owned by the application and passed by reference. What one feature alone
// uses is that feature's own: batch crop's, the camera's, the name list's
// and automatic framing's state live with them.
#include "framing/head_framing.h"
#include "imaging/face/face_finder.h"

#include <QImage>
#include <QString>

#include <optional>

inline const QString kStartHint = QStringLiteral("请打开或拖拽一图片文件或通过拍照来采集头像");

enum class FrameDrag { None, Move, Left, Right, Top, Bottom, TopLeft, BottomRight, TopRight, BottomLeft };

// A move button of the capture frame or of the camera window's preview frame.
enum class FrameMove { Up, Down, Left, Right };

// Which move button is held.
struct HeldMove {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};

enum class ImageOrigin { BatchTask, UserFile };

struct MainWindowState {
    int screenWidth = 0;
    int screenHeight = 0;
    // Border allowances: how much the window's outer size exceeds the design
    // allowance (8 × 54) around the 586 × 360 client area on this system.
    int ncW = 0;
    int ncH = 0;
    int mainWidth = 0;
    int mainHeight = 0;
    QString settingsFolder;
};

struct ViewState {
    bool imageLoaded = false;
    QImage currentPicture;
    // When the picture was opened reduced (a large photo shown small): the
    // whole picture's size and its file, to decode it whole when the view
    // needs more pixels. Empty when currentPicture is the whole picture.
    QSize reducedFrom;
    QString pictureFile;
    double viewScale = 0.0;
    int scaledWidth = 0;
    int scaledHeight = 0;
    double scrollRatioX = 0.0;
    double scrollRatioY = 0.0;
    int scrollX = 0;
    int scrollY = 0;
    int marginX = 0;
    int marginY = 0;
    int shownWidth = 0;
    int shownHeight = 0;
    int viewCentreX = 0;
    int viewCentreY = 0;
    QString statusHint;
    // The turn that levels the shown head (automatic framing found it
    // tilted), its centre in the whole picture's pixels: the view and the
    // capture show the picture turned, resampled once at the view's scale,
    // while currentPicture stays as it came. None (0°) for a picture shown
    // as it came.
    PhotoTurn turn;
    // The photo's plain wall carried on where automatic framing left the
    // frame past the photo's top or sides: pixels at the view scale
    // `wallScale`, placed at `wallAt` in the scaled picture, transparent
    // where the photo's own pixels show. Shown at that scale only; dropped
    // when the picture or its turn changes.
    QImage wall;
    QPoint wallAt;
    double wallScale = 0.0;
    // The head of the current picture (in its pixels) when it was found
    // already, ahead while its file was decoded or by an earlier framing;
    // good while currentPicture's cacheKey is faceFor.
    std::optional<FaceResult> faceAhead;
    qint64 faceFor = 0;
};

struct FrameState {
    int frameLeft = 0;
    int frameTop = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    FrameDrag frameDrag = FrameDrag::None;
    HeldMove frameMove;
    double jpegLimitKB = 0.0;
};

struct ToolState {
    bool paletteShown = false;
    bool brushOn = false;
    bool textOn = false;
    bool pipetteOn = false;
    bool strokeActive = false;
    int textCharWidth = 0;
    int textLineHeight = 0;
};

struct ImportState {
    ImageOrigin imageOrigin = ImageOrigin::BatchTask;
    QString userFilePath;
};

struct AppState {
    MainWindowState main;
    ViewState view;
    FrameState frame;
    int moveTicks = 0;     // shared by the frame's and the camera window's move buttons
    int lastPointerX = 0;  // shared by frame drags and the brush
    int lastPointerY = 0;
    ToolState tools;
    ImportState import;
};
