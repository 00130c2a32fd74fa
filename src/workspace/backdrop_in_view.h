#pragma once
// 换底色 on the shown picture. The change works on the picture as the view
// shows it, at the view's scale, in a region around the capture frame: its
// cost follows the frame's size, not the photo's. The changed region then
// becomes the picture, at scale 1, with the frame over the same pixels it
// framed before; the rest of the photo is set aside with the picture as it
// was, which 撤销换底色 brings back.
#include "imaging/face_finder.h"
#include "state/app_state.h"
#include "workspace/workspace.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

enum class BackdropInView { Changed, NoPicture, NoFace, SeveralFaces, BusyBackdrop, Unavailable };

// The region of the scaled picture the change works on: the frame (in the
// scaled picture's pixels) with a frame's width beside it on each side and
// half its height above and below, within the scaled picture. Empty when the
// frame lies off the picture.
QRect BackdropRegion(const QRect& frameInScaled, QSize scaled);

// Changes the backdrop of the current picture to `colour`. On Changed, the
// view takes the changed region and is rendered again; anything else leaves
// the picture and the view exactly as they were.
BackdropInView ChangeBackdropInView(AppState& state, Workspace& ws, FaceFinder& finder, const QColor& colour);

// What the user is told when nothing was changed; empty for Changed.
QString BackdropInViewMessage(BackdropInView outcome);
