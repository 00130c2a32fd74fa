#pragma once
// Automatic framing of the shown picture: the head is found on a small copy
// of the picture, the framing rule gives the view scale and the frame's place
// for the frame's size, and the view takes them.
#include "framing/framing_outcome.h"
#include "framing/head_finding.h"
#include "state/app_state.h"
#include "workspace/workspace.h"

#include <QPoint>

// Shows the current picture at `scale`, the scaled picture's pixel
// `frameInPicture` under the frame's corner where the picture scrolls (see
// PlaceFrameOnAxis), and renders the view.
void ShowFramedAt(AppState& state, Workspace& ws, double scale, QPoint frameInPicture);

// A framing of the view, and where its frame still reaches past the photo
// (see FrameHead): the view shows the wall carried on there or the blank,
// and the status bar says which.
struct ViewFraming {
    FramingOutcome outcome = FramingOutcome::NoPicture;
    FrameOverhang overhang;
    bool wallCarried = false;
};

// Frames the current picture around `face` (found in currentPicture's
// pixels): sets the view scale, the scroll ratios and the frame's place,
// and renders the view. A head more than a degree off level is levelled:
// the view's turn is set (see ViewState::turn) and the frame placed within
// the turned photo; a level head clears the turn. Where the frame still
// reaches past the photo's top or sides, the wall is carried on when it can
// be (see CarryWallOnInView). Anything but Framed leaves the view as it was.
ViewFraming FrameAroundFace(AppState& state, Workspace& ws, const FaceResult& face);

// The head found ahead for the current picture when there is one, else found
// now; then framed as above.
ViewFraming FrameCurrentPicture(AppState& state, Workspace& ws, FaceFinder& finder);
