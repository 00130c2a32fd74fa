#pragma once
// 换底色 on the shown picture. The change works on the picture as the view
// shows it, at the view's scale, in a region around the capture frame: its
// cost follows the frame's size, not the photo's. The changed region then
// becomes the picture, at scale 1, with the frame over the same pixels it
// framed before; the rest of the photo is set aside with the picture as it
// was, which 撤销 brings back.
#include "framing/framing_outcome.h"
#include "imaging/face/face_finder.h"
#include "state/app_state.h"
#include "workspace/workspace.h"

#include <QColor>

// Changes the backdrop of the current picture to `colour`. On Framed, the
// view takes the changed region and is rendered again; anything else leaves
// the picture and the view exactly as they were.
FramingOutcome ChangeBackdropInView(AppState& state, Workspace& ws, FaceFinder& finder, const QColor& colour);
