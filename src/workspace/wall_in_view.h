#pragma once
// The wall carried on in the window where automatic framing left the frame
// past the photo's top or sides: the same extension of the photo's plain
// wall as the unattended batch makes on its crop, made on the frame's pixels
// as the view shows them and kept beside the picture (ViewState::wall), so
// the view, the capture and a save show it while the scale stays.
#include "imaging/face/head_measure.h"
#include "state/app_state.h"
#include "workspace/workspace.h"

// Carries the wall on into the part of the frame past the photo, the view
// framed and rendered, `head` standing in the whole picture's pixels as the
// view shows it (turned with the view's turn). True when it was carried on
// and the view rendered again; false when the wall beside the blank is busy,
// the person reaches the photo's edge there, or the blank lies below.
bool CarryWallOnInView(AppState& state, Workspace& ws, const HeadMeasure& head);
