/*
 * Runs the brush, text stamp and pipette against the view and the text entry box. The palette's
 * signals reach onToolClicked, chooseFont, onWidthChanged and applyColour. The event filter sends
 * the view's mouse to onViewPress, onViewMove and onViewRelease, and the entry box's keys and
 * right clicks to the entry handlers. The three on-flags in state_.tools, strokeActive and the
 * last pointer position are the state these methods share with the rest of the program. The brush
 * and the text stamp paint into ws_.image and then refresh or bake the view; typingStarted and
 * typingEnded bracket the time the text tool holds the keyboard.
 */
#include "workspace/tools/drawing_tools.h"

#include "framing/framing_outcome.h"
#include "platform/dialogs.h"
#include "platform/mouse_events.h"
#include "workspace/spin_edit_box.h"
#include "workspace/status_hints.h"
#include "workspace/tools/colour_picker.h"
#include "workspace/tools/drawing_geometry.h"
#include "workspace/view_panel.h"
#include "workspace/view_render.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The brush: a pen whose tip is the hot spot (8, 23).
QCursor brushCursor()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // After the shift, (0, 0) is the pen's tip, and the −45° turn lays the body along the diagonal
    // running up and to the right.
    p.translate(8, 23);
    p.rotate(-45);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(250, 210, 60));
    p.drawRect(QRectF(6, -3, 18, 6));
    p.setBrush(QColor(240, 190, 150));
    QPainterPath tip;
    tip.moveTo(0, 0);
    // The tip's triangle reaches x = 6, where the body's rectangle begins, so the two meet without
    // a gap.
    tip.lineTo(6, -3);
    tip.lineTo(6, 3);
    tip.closeSubpath();
    p.drawPath(tip);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(0.5, 0), 1.2, 1.2);
    // The hot spot equals the shift above, so a click lands where the tip is drawn.
    return QCursor(pixmap, 8, 23);
}

// The pipette: a dropper whose nozzle is the hot spot (9, 24).
QCursor pipetteCursor()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(9, 24);
    p.rotate(-45);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(200, 230, 255));
    p.drawRect(QRectF(2, -2, 14, 4));
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(16, -4, 8, 8), 2, 2);
    // The nozzle runs from the hot spot to x = 2, where the tube starts; the dark bulb closes the
    // tube's far end at x = 16.
    p.drawLine(QPointF(0, 0), QPointF(2, 0));
    return QCursor(pixmap, 9, 24);
}

} // namespace

QFont InitialTextFont()
{
    QFont font;
    // 宋体 where the machine has it, otherwise a Chinese serif, otherwise the
    // program's own font; always 12 pixels high, as 9 points are at 96 dpi.
    const QStringList wanted = {QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("NSimSun"),
                                QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                                QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC")};
    const QStringList installed = QFontDatabase::families();
    // The first family found wins, so the order of `wanted` is the order of preference.
    for (const QString& family : wanted) {
        if (installed.contains(family)) {
            font.setFamily(family);
            break;
        }
    }
    // A pixel size replaces any point size, so the letters are the same height on any screen.
    font.setPixelSize(12);
    return font;
}

DrawingTools::DrawingTools(AppState& state, Workspace& ws, const DrawingToolsHost& host,
                           ToolPaletteWindow* palette, QObject* parent)
    : QObject(parent), state_(state), ws_(ws), host_(host), palette_(palette), textFont_(InitialTextFont())
{
    // The entry box gets the stamp's font, so typed text looks the way it will be stamped.
    host_.textEntry->setFont(textFont_);
    // Passing false only sets the picker, the width bar and the entry box's colours; it neither
    // moves focus nor redraws the view.
    applyColour(colour(), false);
    bindEvents();
}

// The binding table of the tools: the palette's units, the view's mouse and
// the text entry box.
void DrawingTools::bindEvents()
{
    connect(palette_, &ToolPaletteWindow::toolClicked, this, &DrawingTools::onToolClicked);
    connect(palette_, &ToolPaletteWindow::textToolRightClicked, this, &DrawingTools::chooseFont);
    connect(palette_, &ToolPaletteWindow::widthChanged, this, &DrawingTools::onWidthChanged);
    connect(palette_, &ToolPaletteWindow::swatchPicked, this,
            [this](const QColor& picked) { applyColour(picked, true); });
    connect(palette_->colourPicker(), &ColourPicker::pickRequested, this, [this] {
        // A cancelled dialog gives no value, and the colour stays as it was.
        if (const auto chosen = host_.dialogs.chooseColour(colour()))
            applyColour(*chosen, true);
    });
    connect(palette_, &ToolPaletteWindow::hovered, this, [this](const QString& hint, bool setsHint) {
        // Any pointer movement over the palette first bakes a brush stroke still in progress.
        commitStroke();
        if (setsHint)
            host_.statusHint(hint);
    });
    connect(host_.textEntry, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The box widens as text is typed. For "ab中" n is 4, so with a character width of 6 the
        // box is (4 + 2) × 6 = 36 pixels.
        host_.textEntry->resize(TextEntryWidth(text, state_.tools.textCharWidth), host_.textEntry->height());
    });
    host_.view->installEventFilter(this);
    host_.textEntry->installEventFilter(this);
}

bool DrawingTools::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const QMouseEvent* mouse = AsMouseEvent(event);
    if (watched == host_.textEntry) {
        // `mouse` is used only after the type check has shown a press, move or release.
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
            onEntryRightPress();
            // Returning true swallows the press, so the box does nothing else with it.
            return true;
        }
        if (event->type() == QEvent::ContextMenu)
            return true; // the right click ends the text; no menu
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return and the keypad's Enter both stamp the line; the key goes no further.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                onEntryEnter();
                return true;
            }
        }
        // Any other event, typing included, reaches the box as usual.
        return false;
    }
    // The view's own handlers run after these (the frame ignores the mouse
    // while a tool is on), so nothing is taken from them.
    const bool toolOn = state_.tools.brushOn || state_.tools.textOn || state_.tools.pipetteOn;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A right press turns every tool off even when none is on.
        if (mouse->button() == Qt::RightButton)
            onViewRightPress();
        else if (mouse->button() == Qt::LeftButton && toolOn && state_.view.imageLoaded)
            onViewPress(mouse->position().toPoint());
        break;
    case QEvent::MouseMove:
        if (toolOn && state_.view.imageLoaded)
            onViewMove(mouse->position().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && toolOn && state_.view.imageLoaded)
            onViewRelease(mouse->position().toPoint());
        break;
    default:
        break;
    }
    return false;
}

// ---- the palette ----

void DrawingTools::togglePalette()
{
    ToolState& t = state_.tools;
    if (!state_.view.imageLoaded) {
        host_.dialogs.showMessage(QStringLiteral("提示"), kNoPictureMessage, MessageIcon::None,
                                  MessageButtons::Ok);
        return;
    }
    if (!t.paletteShown) {
        palette_->show();
        t.paletteShown = true;
        host_.focusHolder->setFocus();
    } else {
        // This must run before allToolsOff: endTextEntry acts only while textOn is set, and
        // pending text would otherwise be left unstamped.
        endTextEntry();
        host_.view->unsetCursor();
        palette_->hide();
        t.paletteShown = false;
        allToolsOff();
        // Emitted even when the text tool was off.
        emit typingEnded();
    }
    host_.view->setFocus();
}

void DrawingTools::allToolsOff()
{
    ToolState& t = state_.tools;
    t.brushOn = t.textOn = t.pipetteOn = false;
    // Passing nullptr unticks all three boxes. The cursor and the entry box are left to the
    // callers.
    palette_->tickOnly(nullptr);
}

void DrawingTools::onToolClicked(DrawingTool tool, bool ticked)
{
    ToolState& t = state_.tools;
    if (ticked) {
        commitStroke();
        if (tool != DrawingTool::Brush && t.brushOn)
            refreshView(); // the ring goes
        if (tool == DrawingTool::Text) {
            // Letters must reach the entry box, not the batch keys.
            emit typingStarted();
        } else if (t.textOn) {
            // Runs while textOn is still set, so the pending text is stamped; switchTo clears the
            // flag afterwards.
            endTextEntry();
            emit typingEnded();
        }
        switchTo(tool);
        return;
    }
    // The box has just been unticked, so only that tool's flag goes off.
    switch (tool) {
    case DrawingTool::Brush:
        t.brushOn = false;
        refreshView();
        break;
    case DrawingTool::Text:
        endTextEntry();
        t.textOn = false;
        emit typingEnded();
        break;
    case DrawingTool::Pipette:
        t.pipetteOn = false;
        break;
    }
    host_.view->unsetCursor();
    host_.view->setFocus();
}

void DrawingTools::switchTo(DrawingTool tool)
{
    ToolState& t = state_.tools;
    // Exactly one of the three flags ends up set.
    t.brushOn = tool == DrawingTool::Brush;
    t.textOn = tool == DrawingTool::Text;
    t.pipetteOn = tool == DrawingTool::Pipette;
    palette_->tickOnly(palette_->toolBox(tool));
    setViewCursor(tool);
    host_.view->setFocus();
}

void DrawingTools::setViewCursor(DrawingTool tool)
{
    switch (tool) {
    case DrawingTool::Brush: host_.view->setCursor(brushCursor()); break;
    case DrawingTool::Text: host_.view->setCursor(Qt::IBeamCursor); break;
    case DrawingTool::Pipette: host_.view->setCursor(pipetteCursor()); break;
    }
}

void DrawingTools::reapplyActiveTool(Reapply which)
{
    if (!state_.tools.paletteShown)
        return;
    ToolState& t = state_.tools;
    // Brush comes before pipette, then text, so the first ticked box in that order wins. With
    // BrushOrPipette the loop stops before text, so a ticked text box leaves every flag as it was.
    // Flags are only ever set here, never cleared.
    for (DrawingTool tool : {DrawingTool::Brush, DrawingTool::Pipette, DrawingTool::Text}) {
        if (tool == DrawingTool::Text && which == Reapply::BrushOrPipette)
            break;
        if (!palette_->toolBox(tool)->isChecked())
            continue;
        (tool == DrawingTool::Brush ? t.brushOn : tool == DrawingTool::Text ? t.textOn : t.pipetteOn) = true;
        setViewCursor(tool);
        return;
    }
}

void DrawingTools::untickTools()
{
    endTextEntry();
    allToolsOff();
    host_.view->unsetCursor();
}

// A right click on the text box: the font of the text stamp.
void DrawingTools::chooseFont()
{
    if (state_.tools.brushOn)
        refreshView();
    // Pending text is stamped in the old font before the font can change.
    endTextEntry();
    QFont initial = InitialTextFont();
    // The dialog always opens at the starting family and 9 points, not at the current font.
    initial.setPointSize(9);
    const std::optional<QFont> chosen = host_.dialogs.chooseFont(initial);
    if (!chosen)
        return;
    textFont_ = *chosen;
    host_.textEntry->setFont(textFont_);
    const QFontMetrics metrics(textFont_);
    // The advance of 'a' is the unit of the entry box's width, kept at least 1 so the box never
    // has zero width.
    state_.tools.textCharWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('a')));
    state_.tools.textLineHeight = metrics.height();
    // The box starts one character wide; the textChanged handler widens it as text is typed.
    host_.textEntry->resize(state_.tools.textCharWidth, state_.tools.textLineHeight + 6);
    // The text tool comes on as from its box, keys released for typing.
    emit typingStarted();
    switchTo(DrawingTool::Text);
}

// ---- colour and width ----

QColor DrawingTools::colour() const
{
    return palette_->colourPicker()->colour();
}

int DrawingTools::brushWidth() const
{
    // A width box holding 0 or no number reads as 0, which becomes 1.
    return UsableBrushWidth(palette_->typedWidth());
}

void DrawingTools::applyColour(const QColor& picked, bool fromPalette)
{
    {
        // The blocker silences the picker's signals only until the closing brace, while its colour
        // is set.
        const QSignalBlocker quiet(palette_->colourPicker());
        palette_->colourPicker()->setColour(picked);
    }
    palette_->showColour(picked);
    QPalette entry = host_.textEntry->palette();
    entry.setColor(QPalette::Text, picked);
    // The background comes from TextEntryBackground; black text, for instance, gets white.
    entry.setColor(QPalette::Base, TextEntryBackground(picked));
    host_.textEntry->setPalette(entry);
    // The constructor and the pipette stop here: no focus change and no redraw.
    if (!fromPalette)
        return;
    if (host_.textEntry->isVisible())
        host_.textEntry->setFocus();
    if (state_.tools.brushOn)
        refreshView();
}

void DrawingTools::onWidthChanged()
{
    // int() truncates, so a typed 12.7 gives a bar 12 high. The bar shows the typed width, not the
    // usable one.
    palette_->showWidth(int(palette_->typedWidth()));
    if (state_.tools.brushOn)
        refreshView();
}

// ---- the view ----

void DrawingTools::onViewPress(QPoint at)
{
    ToolState& t = state_.tools;
    if (t.brushOn) {
        // The disc marks a click even when the pointer never moves, and the stored point starts
        // the next segment.
        t.strokeActive = true;
        PaintBrushDisc(ws_.image, at, brushWidth(), colour());
        state_.lastPointerX = at.x();
        state_.lastPointerY = at.y();
        refreshView();
    } else if (t.pipetteOn) {
        // The pixel the view shows there, frame outline included.
        if (ws_.view.rect().contains(at))
            applyColour(QColor(ws_.view.pixel(at)), false);
        setViewCursor(DrawingTool::Pipette);
    } else if (t.textOn) {
        host_.view->setCursor(Qt::IBeamCursor);
    }
}

void DrawingTools::onViewMove(QPoint at)
{
    ToolState& t = state_.tools;
    if (!t.brushOn)
        return;
    if (t.strokeActive) {
        // Each move paints a segment from the last point; the round ends let the segments join
        // without gaps.
        PaintBrushLine(ws_.image, {state_.lastPointerX, state_.lastPointerY}, at, brushWidth(), colour());
        state_.lastPointerX = at.x();
        state_.lastPointerY = at.y();
        refreshView();
        return;
    }
    // The event filter calls this only with a picture loaded. Redrawing from the picture first
    // erases the previous ring before the new one is drawn.
    RefreshView(state_, ws_);
    DrawBrushRing(ws_.view, at, brushWidth(), colour());
    host_.view->update();
}

void DrawingTools::onViewRelease(QPoint at)
{
    if (state_.tools.textOn)
        placeTextEntry(at);
    // A brush stroke is baked by the view's own release, which ends any drag.
}

void DrawingTools::onViewRightPress()
{
    // Read before allToolsOff clears the flag.
    const bool typing = state_.tools.textOn;
    endTextEntry();
    host_.view->unsetCursor();
    allToolsOff();
    // Only the text tool held the batch keys; whatever else released them
    // (a settings window, the name prompt) still holds them.
    if (typing)
        emit typingEnded();
}

// ---- the text stamp ----

void DrawingTools::placeTextEntry(QPoint at)
{
    QLineEdit* entry = host_.textEntry;
    // Text already typed is stamped where the box stands now, before the box moves.
    if (!entry->text().isEmpty())
        stampEntryText();
    entry->clear();
    entry->show();
    entry->setFocus();
    // The box's top sits line height − 4 above the click: with a line height of 16 and a click at
    // y 100, the box goes to y 88, and the text is stamped at y 91.
    entry->move(at.x(), at.y() - state_.tools.textLineHeight + 4);
    host_.statusHint(Hint::textEntry);
}

void DrawingTools::onEntryEnter()
{
    QLineEdit* entry = host_.textEntry;
    stampEntryText();
    entry->clear();
    // The box steps down one box height to the next line: a 22-pixel box at y 88 moves to y 110.
    entry->move(entry->x(), entry->y() + entry->height());
}

void DrawingTools::onEntryRightPress()
{
    QLineEdit* entry = host_.textEntry;
    if (!entry->text().isEmpty())
        stampEntryText();
    entry->clear();
    entry->hide();
    host_.view->unsetCursor();
    state_.tools.textOn = false;
    // setChecked raises no clicked signal, so onToolClicked does not run again.
    palette_->toolBox(DrawingTool::Text)->setChecked(false);
    if (state_.view.imageLoaded)
        refreshView();
    // The text tool has ended: the batch keys it released come back.
    emit typingEnded();
}

void DrawingTools::endTextEntry()
{
    // Does nothing while the text tool is off.
    if (!state_.tools.textOn)
        return;
    QLineEdit* entry = host_.textEntry;
    if (!entry->text().isEmpty())
        stampEntryText();
    entry->clear();
    entry->hide();
}

void DrawingTools::endTextToolForSave()
{
    if (state_.tools.textOn) {
        endTextEntry();
        state_.tools.textOn = false;
        palette_->toolBox(DrawingTool::Text)->setChecked(false);
        host_.view->unsetCursor();
    }
    // Emitted whether or not the text tool was on.
    emit typingEnded();
}

void DrawingTools::stampEntryText()
{
    QLineEdit* entry = host_.textEntry;
    // Without a picture nothing is stamped, and the callers still empty the box, so the typed text
    // is dropped.
    if (!state_.view.imageLoaded)
        return;
    PaintTextLine(ws_.image, QPoint(entry->x(), entry->y() + 3), entry->text(), textFont_, colour());
    BakeView(state_, ws_);
    host_.showWorkspace();
}

bool DrawingTools::commitStroke()
{
    if (!state_.tools.strokeActive)
        return false;
    // Bakes the stroke and shows the view and its scroll bars again; the return value tells the
    // caller a stroke was committed.
    BakeView(state_, ws_);
    host_.showWorkspace();
    return true;
}

void DrawingTools::refreshView()
{
    // Does nothing while no picture is loaded.
    if (!state_.view.imageLoaded)
        return;
    RefreshView(state_, ws_);
    host_.view->update();
}
