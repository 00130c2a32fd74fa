/*
 * Drives the capture frame with the left mouse on the view. A press inside a frame zone records
 * the zone in state_.frame.frameDrag and the pointer position. Each move applies the step since
 * the last position and redraws, and a release or a stopped step ends the drag. With no drag under
 * way, moves only set the cursor for the zone under the pointer. While the brush, text or pipette
 * tool is on, the mouse is left to it. The frame panel is told which sides a drag changed, both
 * during the drag and when it ends.
 */
#include "workspace/frame_drag_controller.h"

#include "workspace/frame_panel.h"
#include "workspace/tools/drawing_tools.h"
#include "workspace/view_panel.h"
#include "workspace/view_render.h"

FrameDragController::FrameDragController(AppState& state, Workspace& ws, ViewPanel* view, FramePanel* panel,
                                         DrawingTools& tools, QObject* parent)
    : QObject(parent), state_(state), ws_(ws), view_(view), panel_(panel), tools_(tools)
{
    // Every mouse move reaches dragOrHover, with or without a button held; a move the panel makes
    // itself only needs a redraw.
    connect(view_, &ViewPanel::leftPressed, this, &FrameDragController::onViewLeftPressed);
    connect(view_, &ViewPanel::leftReleased, this, &FrameDragController::onViewLeftReleased);
    connect(view_, &ViewPanel::mouseMoved, this, &FrameDragController::dragOrHover);
    connect(panel_, &FramePanel::frameMoved, this, &FrameDragController::refreshFrame);
}

Qt::CursorShape FrameDragController::cursorFor(FrameDrag zone)
{
    // Edges get one-axis cursors and corners diagonal ones: top-left and bottom-right share one
    // slant, top-right and bottom-left the other; None falls through to the arrow.
    switch (zone) {
    case FrameDrag::Move: return Qt::SizeAllCursor;
    case FrameDrag::Left:
    case FrameDrag::Right: return Qt::SizeHorCursor;
    case FrameDrag::Top:
    case FrameDrag::Bottom: return Qt::SizeVerCursor;
    case FrameDrag::TopLeft:
    case FrameDrag::BottomRight: return Qt::SizeFDiagCursor;
    case FrameDrag::TopRight:
    case FrameDrag::BottomLeft: return Qt::SizeBDiagCursor;
    case FrameDrag::None: break;
    }
    return Qt::ArrowCursor;
}

bool FrameDragController::toolActive() const
{
    const ToolState& t = state_.tools;
    return t.brushOn || t.textOn || t.pipetteOn;
}

void FrameDragController::refreshFrame()
{
    RefreshView(state_, ws_);
    view_->update();
}

// ---- mouse on the view ----

void FrameDragController::onViewLeftPressed(QPoint position)
{
    // With no picture, with a tool on, or with a press outside every zone, nothing starts and
    // frameDrag is not touched.
    if (!state_.view.imageLoaded || toolActive())
        return;
    const FrameDrag zone = FrameZoneAt(state_.frame, position);
    if (zone == FrameDrag::None)
        return;
    state_.frame.frameDrag = zone;
    // The pointer is kept so each later move becomes a step from the last handled position.
    state_.lastPointerX = position.x();
    state_.lastPointerY = position.y();
}

void FrameDragController::onViewLeftReleased()
{
    endFrameDrag();
}

void FrameDragController::dragOrHover(QPoint position)
{
    if (toolActive())
        return;
    FrameState& f = state_.frame;
    if (f.frameDrag == FrameDrag::None) {
        if (state_.view.imageLoaded)
            view_->setCursor(cursorFor(FrameZoneAt(f, position)));
        return;
    }
    const FrameDrag mode = f.frameDrag;
    // Steps are measured from the previous move, not from the press: a move from (100, 50) to
    // (103, 48) gives dx 3 and dy -2.
    const int dx = position.x() - state_.lastPointerX;
    const int dy = position.y() - state_.lastPointerY;
    // When the step cannot be applied, the drag ends at once, as a release would.
    if (ApplyDragStep(f, mode, dx, dy) == DragStep::Stopped) {
        endFrameDrag();
        return;
    }
    // Only the boxes for the sides this zone changes are rewritten, before the view is redrawn.
    panel_->showDraggedSize(ChangesWidth(mode), ChangesHeight(mode));
    state_.lastPointerX = position.x();
    state_.lastPointerY = position.y();
    refreshFrame();
}

void FrameDragController::endFrameDrag()
{
    // If commitStroke reports that it took the release, the frame drag state is left as it is.
    if (tools_.commitStroke())
        return;
    const FrameDrag mode = state_.frame.frameDrag;
    if (mode == FrameDrag::None)
        return;
    // The drag is cleared before the panel is told, so anything the panel's signal reaches finds
    // no resize under way.
    state_.frame.frameDrag = FrameDrag::None;
    panel_->settleDraggedSize(ChangesWidth(mode), ChangesHeight(mode));
}

void FrameDragController::recolourFrame(const QColor& colour)
{
    ws_.frameColour = colour;
    // With no picture the colour is only stored; no redraw is made and focus is not moved.
    if (state_.view.imageLoaded) {
        refreshFrame();
        view_->setFocus();
    }
}
