/*
 * Renders the view from the picture's levels into the workspace's image panel, then copies that
 * panel to the view panel and draws the frame outline on the copy. RenderView recomputes the
 * scaled size and the scroll layout of each axis, while ScrollView only moves the scroll
 * positions. Both then call paintImagePanel and RefreshView. The ViewState fields
 * scaledWidth/Height, margin, shown and scroll are written by RenderView and read by every other
 * function here, so RenderView must run after any change of picture or scale. drawScaledPart
 * serves the panel, the bake and the frame capture alike, so all three show the same pixels.
 */
#include "workspace/view_render.h"

#include "framing/picture_turning.h"
#include "framing/view_geometry.h"

#include <QPainter>

namespace {

QImage blankPanel(QSize size, const QColor& colour)
{
    // expandedTo keeps the image non-null for a zero size: QSize(0, 300) gives a 1×300 panel.
    QImage panel(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    panel.fill(colour);
    return panel;
}

QSize scaledSize(const ViewState& v)
{
    return {v.scaledWidth, v.scaledHeight};
}

bool turned(const ViewState& v)
{
    return v.turn.degrees != 0.0;
}

bool wallShown(const ViewState& v)
{
    // The wall is drawn only at the scale it was made at. After a zoom it is hidden, but it is
    // kept in the state.
    return !v.wall.isNull() && v.wallScale == v.viewScale;
}

// Draws the part `inScaled` of the scaled picture onto `target`, whose
// top-left corner lies at `targetCorner` in scaled-picture coordinates,
// with the wall carried on past the photo. A turned picture reaches past
// the unturned one's rectangle, and the corners the turn brings in leave
// the target as it was.
void drawScaledPart(const AppState& state, const Workspace& ws, QImage& target, const QRect& inScaled,
                    QPoint targetCorner)
{
    const ViewState& v = state.view;
    QPainter painter(&target);
    // The clip is the requested region in target coordinates: with inScaled at (100,50) and
    // targetCorner at (80,40), it starts at (20,10).
    painter.setClipRect(QRect(inScaled.topLeft() - targetCorner, inScaled.size()));
    if (turned(v)) {
        // The turned part is ARGB32 and transparent off the photo, and it is drawn with
        // SourceOver, so the corners the turn brings in leave the target as it was.
        const QImage part = ScaledPictureRegion(state, ws, inScaled);
        if (!part.isNull())
            painter.drawImage(inScaled.topLeft() - targetCorner, part);
    } else {
        const QImage part = ScaledRegion(ws.levels, scaledSize(v), inScaled);
        if (!part.isNull() && !part.size().isEmpty()) {
            // Unturned, ScaledRegion returns only the part on the picture, so it is placed at the
            // intersection: an inScaled starting at (-30,-20) puts the part at the picture's
            // origin (0,0).
            const QRect placed = inScaled & QRect(QPoint(0, 0), scaledSize(v));
            // Source copies the pixels as they are instead of blending them. SourceOver is
            // restored so the wall is blended over the picture.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(placed.topLeft() - targetCorner, part);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    if (wallShown(v))
        painter.drawImage(v.wallAt - targetCorner, v.wall);
}

// Clears the image panel and renders the shown part of the scaled picture
// into it: the scaled picture's rectangle, or the whole panel where a turned
// picture or the wall carried on may reach.
void paintImagePanel(const AppState& state, Workspace& ws)
{
    const ViewState& v = state.view;
    ws.image.fill(ws.background);
    // Panel pixel (0,0) is the scaled point (scrollX−marginX, scrollY−marginY). With scrollX 0 and
    // marginX 40, the picture begins 40 pixels into the panel.
    const QRect panel(QPoint(v.scrollX - v.marginX, v.scrollY - v.marginY), ws.image.size());
    // Without a turn or a wall, only the shown rectangle of the picture needs drawing. The margins
    // keep the background fill.
    const bool pastThePicture = turned(v) || wallShown(v);
    drawScaledPart(state, ws, ws.image,
                   pastThePicture ? panel : QRect(v.scrollX, v.scrollY, v.shownWidth, v.shownHeight),
                   panel.topLeft());
}

void applyAxis(const AxisLayout& a, ScrollBarSetting& bar, int& margin, int& shown, int& scroll)
{
    bar = {a.scrolls, a.maximum, a.position};
    margin = a.margin;
    shown = a.shown;
    // An axis that does not scroll always starts at scaled coordinate 0.
    scroll = a.scrolls ? a.position : 0;
}

void horizontalLine(QImage& img, int x0, int x1, int y, QRgb colour)
{
    if (y < 0 || y >= img.height())
        return;
    x0 = std::max(x0, 0);
    // Ends are exclusive and clamped to the image, so lines partly off the view are cut instead of
    // writing out of bounds.
    x1 = std::min(x1, img.width());
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = x0; x < x1; ++x)
        line[x] = colour;
}

void verticalLine(QImage& img, int x, int y0, int y1, QRgb colour)
{
    if (x < 0 || x >= img.width())
        return;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, img.height());
    for (int y = y0; y < y1; ++y)
        reinterpret_cast<QRgb*>(img.scanLine(y))[x] = colour;
}

} // namespace

void ResizeViewPanels(Workspace& ws, QSize viewSize)
{
    ws.image = blankPanel(viewSize, ws.background);
    ws.view = ws.image.copy();
}

void ClearViewPanels(Workspace& ws)
{
    ws.image.fill(ws.background);
    ws.view.fill(ws.background);
}

QSize PictureSize(const ViewState& view)
{
    // A valid reducedFrom means currentPicture is a reduced copy, and reducedFrom holds the whole
    // picture's size.
    return view.reducedFrom.isValid() ? view.reducedFrom : view.currentPicture.size();
}

bool NeedsWholePicture(const ViewState& view)
{
    return view.reducedFrom.isValid() &&
           (view.scaledWidth > view.currentPicture.width() || view.scaledHeight > view.currentPicture.height());
}

void RenderView(AppState& state, Workspace& ws)
{
    ViewState& v = state.view;
    if (!v.imageLoaded)
        return;
    // The scale is applied to the whole picture's size, so the layout stays the same when the
    // whole picture replaces the reduced copy.
    const QSize scaled = ScaledSize(PictureSize(v), v.viewScale);
    v.scaledWidth = scaled.width();
    v.scaledHeight = scaled.height();
    // The levels must match currentPicture before any region below is read from them.
    PrepareLevels(ws.levels, v.currentPicture);

    const QSize view = ws.image.size();
    // The scroll ratio that ScrollView last stored is passed in along with the new sizes.
    applyAxis(LayoutAxis(v.scaledWidth, view.width(), v.scrollRatioX), ws.hBar, v.marginX, v.shownWidth,
              v.scrollX);
    applyAxis(LayoutAxis(v.scaledHeight, view.height(), v.scrollRatioY), ws.vBar, v.marginY,
              v.shownHeight, v.scrollY);
    paintImagePanel(state, ws);
    RefreshView(state, ws);
}

void ScrollView(AppState& state, Workspace& ws, int hPosition, int vPosition)
{
    ViewState& v = state.view;
    if (!v.imageLoaded)
        return;
    const auto follow = [](ScrollBarSetting& bar, int position, int& scroll, double& ratio) {
        // With a disabled bar the scroll is 0 and the stored ratio is left unchanged.
        if (!bar.enabled) {
            scroll = 0;
            return;
        }
        bar.position = std::clamp(position, 0, bar.maximum);
        scroll = bar.position;
        // For example, position 150 of maximum 600 stores 0.25. A maximum of 0 stores 0.0 instead
        // of dividing by zero.
        ratio = bar.maximum > 0 ? double(bar.position) / bar.maximum : 0.0;
    };
    follow(ws.hBar, hPosition, v.scrollX, v.scrollRatioX);
    follow(ws.vBar, vPosition, v.scrollY, v.scrollRatioY);
    paintImagePanel(state, ws);
    RefreshView(state, ws);
}

void RefreshView(const AppState& state, Workspace& ws)
{
    // The outline goes only onto the copy, so the image panel, which the drawing tools paint,
    // stays free of it.
    ws.view = ws.image.copy();
    DrawFrameOutline(state, ws.view, ws.frameColour);
}

bool ZoomView(AppState& state, Workspace& ws, double factor)
{
    ViewState& v = state.view;
    const double scale = v.viewScale * factor;
    // Without a loaded picture any scale is accepted. A refused zoom leaves viewScale unchanged.
    if (v.imageLoaded && !ScaledSizeAllowed(ScaledSize(PictureSize(v), scale)))
        return false;
    v.viewScale = scale;
    RenderView(state, ws);
    return true;
}

void BakeView(AppState& state, Workspace& ws)
{
    ViewState& v = state.view;
    state.tools.strokeActive = false;
    // The whole scaled picture is drawn first, so the parts outside the panel survive the bake.
    QImage whole = blankPanel(scaledSize(v), ws.background);
    drawScaledPart(state, ws, whole, QRect(QPoint(0, 0), scaledSize(v)), QPoint(0, 0));
    {
        QPainter painter(&whole);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // The shown part of the image panel, with any drawing-tool marks, replaces those pixels.
        // The panel rectangle (marginX, marginY, shownWidth, shownHeight) lands at the scroll
        // position.
        painter.drawImage(QPoint(v.scrollX, v.scrollY), ws.image,
                          QRect(v.marginX, v.marginY, v.shownWidth, v.shownHeight));
    }
    v.currentPicture = whole;
    // The baked image holds the scaled size, the turn and the wall, so the view is reset to whole,
    // unturned and scale 1.
    v.reducedFrom = {};
    v.turn = {}; // the turn and the wall are in the baked pixels
    v.wall = {};
    v.viewScale = 1.0;
    RenderView(state, ws);
}

void DrawFrameOutline(const AppState& state, QImage& view, const QColor& colour)
{
    if (!state.view.imageLoaded)
        return;
    const FrameState& f = state.frame;
    const QRgb c = colour.rgb();
    const int l = f.frameLeft;
    const int t = f.frameTop;
    const int r = f.frameLeft + f.frameWidth + 1;
    const int b = f.frameTop + f.frameHeight + 1;
    // Each line runs from its start point up to, not including, its end point.
    horizontalLine(view, l - 1, r, t - 1, c);
    horizontalLine(view, l - 1, r, b, c);
    verticalLine(view, l - 1, t - 1, b, c);
    verticalLine(view, r, t - 1, b, c);
}

QPointF TurnCentreInScaled(const ViewState& view)
{
    const QSize whole = PictureSize(view);
    // An empty picture size returns (0,0) rather than dividing by zero.
    if (whole.isEmpty())
        return {};
    // Each axis is scaled on its own: a centre x of 1000 in a picture 4000 wide, shown 800 wide,
    // gives 200.
    return {view.turn.centre.x() * view.scaledWidth / whole.width(),
            view.turn.centre.y() * view.scaledHeight / whole.height()};
}

QImage ScaledPictureRegion(const AppState& state, const Workspace& ws, const QRect& inScaled)
{
    const ViewState& v = state.view;
    if (turned(v))
        return TurnedScaledRegion(ws.levels, scaledSize(v), v.turn.degrees, TurnCentreInScaled(v), inScaled);
    return ScaledRegion(ws.levels, scaledSize(v), inScaled);
}

QRect FrameInScaled(const AppState& state)
{
    const FrameState& f = state.frame;
    const ViewState& v = state.view;
    // Panel coordinates become scaled ones: frameLeft 50, marginX 40 and scrollX 300 give x 310.
    return QRect(f.frameLeft - v.marginX + v.scrollX, f.frameTop - v.marginY + v.scrollY, f.frameWidth,
                 f.frameHeight);
}

QImage CaptureFrameImage(const AppState& state, const Workspace& ws)
{
    const FrameState& f = state.frame;
    const ViewState& v = state.view;
    QImage out = blankPanel(QSize(f.frameWidth, f.frameHeight), ws.background);
    // Beyond the view, the frame shows the scaled picture that lies there.
    if (v.imageLoaded) {
        const QRect frame = FrameInScaled(state);
        drawScaledPart(state, ws, out, frame, frame.topLeft());
    }
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Panel pixels, drawing-tool marks included, overwrite the frame's area with Source. Parts of
    // the frame off the panel keep what drawScaledPart drew, or the background.
    painter.drawImage(QPoint(-f.frameLeft, -f.frameTop), ws.image);
    return out;
}
