#pragma once
// 工具 → 排版打印…: opens the print sheet window on the framed picture, as
// 保存 would write it; without a picture the user is told as 保存 tells.
#include "state/app_state.h"
#include "workspace/workspace.h"

#include <QObject>

#include <memory>

class Dialogs;
class PicturePrinter;
class QAction;
class QWidget;

class PrintSheetCommand : public QObject {
    Q_OBJECT
public:
    // The sheet window opens over `window`; `view` takes the focus back
    // when there is nothing to lay out.
    PrintSheetCommand(AppState& state, Workspace& ws, Dialogs& dialogs, std::unique_ptr<PicturePrinter> printer,
                      QWidget* view, QWidget* window);
    ~PrintSheetCommand() override;

    // Its entry of the menu 工具, 排版打印….
    QAction* action() const { return action_; }

    void openPrintSheet();

signals:
    // The sheet is about to be made: a drag of the frame ends, and the text
    // being typed is stamped, so that the sheet holds what 保存 would write.
    void aboutToOpen();

private:
    AppState& state_;
    Workspace& ws_;
    Dialogs& dialogs_;
    std::unique_ptr<PicturePrinter> printer_;
    QWidget* view_;
    QWidget* window_;
    QAction* action_ = nullptr;
};
