/*
 * Owns the name list state and at most one name list window. open either creates the window or
 * brings the existing one to the front. The window's closed signal clears the pointer and
 * schedules deletion. Every other call does nothing without a window, except closeAndReset, which
 * then resets the state itself.
 */
#include "naming/name_list.h"

#include <utility>

NameList::NameList(Dialogs& dialogs, QWidget* mainWindow, RunningModes modes, BookOpener opener)
    : dialogs_(dialogs), mainWindow_(mainWindow), modes_(std::move(modes)), opener_(std::move(opener))
{
}

NameList::~NameList()
{
    // window_ is a QPointer, so it reads null once the window is gone, and deleting null does
    // nothing.
    delete window_.data();
}

void NameList::open(NameListContext context)
{
    if (window_) {
        window_->keepOpen();
        focus();
        return;
    }
    auto* w = new NameListWindow(state_, modes_, dialogs_, opener_, context, mainWindow_);
    connect(w, &NameListWindow::closed, this, [this, w] {
        // The pointer is cleared only if it still names this window.
        if (window_ == w)
            window_ = nullptr;
        w->deleteLater();
    });
    window_ = w;
    w->show();
}

void NameList::closeAndReset()
{
    if (window_) {
        // While a sheet is read the window closes, and forgets, when the read returns.
        window_->close();
        return;
    }
    // With no window open, the state is reset here directly.
    NameListState& list = state_;
    list.windowOpen = false;
    list.imported = false;
    list.selectedName.clear();
}

void NameList::focus()
{
    if (!window_)
        return;
    if (window_->isMinimized())
        window_->showNormal();
    window_->raise();
    window_->activateWindow();
}

void NameList::wordFor(NameListContext context)
{
    if (window_)
        window_->wordFor(context);
}

void NameList::advanceRow(NameListContext context)
{
    if (window_)
        window_->advanceNameRow(context);
}
