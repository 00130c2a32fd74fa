#pragma once
// The capture frame under the mouse on the view: a left press on the frame
// starts a drag of its edges or of the whole frame, a move drags it or shows
// the zone under the pointer as the cursor, the release ends it; and the view
// shown again when the frame panel moved the frame or changed its colour. The
// drawing tools take the mouse while one of them is on.
#include "state/app_state.h"
#include "workspace/frame_drag.h"
#include "workspace/workspace.h"

#include <QColor>
#include <QObject>
#include <QPoint>

class DrawingTools;
class FramePanel;
class ViewPanel;

class FrameDragController : public QObject {
    Q_OBJECT
public:
    // Listens to the view's mouse and to the panel's moves of the frame.
    FrameDragController(AppState& state, Workspace& ws, ViewPanel* view, FramePanel* panel, DrawingTools& tools,
                        QObject* parent);

    // Ends a drag under way (a brush stroke in progress is baked instead);
    // the panel's followers hear of the sides it changed.
    void endFrameDrag();
    // The view with the frame where it stands now.
    void refreshFrame();
    // The frame in a new colour.
    void recolourFrame(const QColor& colour);

    void onViewLeftPressed(QPoint position);
    void onViewLeftReleased();
    void dragOrHover(QPoint position);

private:
    static Qt::CursorShape cursorFor(FrameDrag zone);
    bool toolActive() const;

    AppState& state_;
    Workspace& ws_;
    ViewPanel* view_;
    FramePanel* panel_;
    DrawingTools& tools_;
};
