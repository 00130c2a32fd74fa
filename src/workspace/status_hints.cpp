/*
 * Picks the status-bar hint from the app state; the first case that matches wins.
 */
#include "workspace/status_hints.h"

QString ViewHint(const AppState& state, bool textEntryVisible, bool navigationKeys)
{
    if (!state.view.imageLoaded)
        return kStartHint;
    if (textEntryVisible)
        return Hint::textEntry;
    if (navigationKeys)
        return Hint::zoomWithKeys;
    // While a stroke is being drawn, the brush hint gives way to an empty string.
    if (state.tools.brushOn)
        return state.tools.strokeActive ? QString() : Hint::brush;
    if (state.tools.textOn)
        return Hint::textEntry;
    if (state.tools.pipetteOn)
        return Hint::pipette;
    return Hint::zoom;
}

QString ToolbarHint(const AppState& state)
{
    if (!state.view.imageLoaded)
        return kStartHint;
    // Once a picture is loaded, a start hint still held is blanked rather than shown over the
    // toolbar.
    if (state.view.statusHint == kStartHint)
        return QString();
    return state.view.statusHint;
}
