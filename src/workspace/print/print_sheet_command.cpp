/*
 * Owns the 排版打印… action and the printer. A trigger first emits aboutToOpen, then either tells the
 * user there is no picture or opens a PrintSheetWindow on the FramedOutput of the current state.
 */
#include "workspace/print/print_sheet_command.h"

#include "framing/framing_outcome.h"
#include "platform/dialogs.h"
#include "platform/picture_printer.h"
#include "workspace/crop_and_save.h"
#include "workspace/print/print_sheet_window.h"

#include <QAction>
#include <QWidget>

PrintSheetCommand::PrintSheetCommand(AppState& state, Workspace& ws, Dialogs& dialogs,
                                     std::unique_ptr<PicturePrinter> printer, QWidget* view, QWidget* window)
    : QObject(window), state_(state), ws_(ws), dialogs_(dialogs), printer_(std::move(printer)), view_(view),
      window_(window)
{
    action_ = new QAction(QStringLiteral("排版打印…"), this);
    connect(action_, &QAction::triggered, this, &PrintSheetCommand::openPrintSheet);
}

PrintSheetCommand::~PrintSheetCommand() = default;

void PrintSheetCommand::openPrintSheet()
{
    // Emitted before the imageLoaded check, so its listeners run even when there is nothing to lay
    // out.
    emit aboutToOpen();
    if (!state_.view.imageLoaded) {
        dialogs_.showMessage(QStringLiteral("提示"), kNoPictureMessage, MessageIcon::Information,
                             MessageButtons::Ok);
        view_->setFocus();
        return;
    }
    // The window holds a reference to the printer owned here. WA_DeleteOnClose frees the window
    // when it closes, and open() shows it window-modal and returns at once.
    auto* window = new PrintSheetWindow(FramedOutput(state_, ws_), dialogs_, *printer_, window_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}
