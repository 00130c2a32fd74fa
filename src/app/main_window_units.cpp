// The units of the main window: created once, with their names, texts and
// design geometry. Their run-time places come from layoutMainWindow.
#include "app/main_window.h"

#include "platform/named_unit.h"
#include "platform/program_icon.h"
#include "unattended/framing_batch_window.h"
#include "workspace/auto_framer.h"
#include "workspace/backdrop_changer.h"
#include "workspace/frame_drag_controller.h"
#include "workspace/frame_panel.h"
#include "workspace/picture_import.h"
#include "workspace/picture_undo.h"
#include "workspace/print/print_sheet_command.h"
#include "workspace/view_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolBar>

#include <functional>

void MainWindow::createUnits()
{
    // Every unit is created on this client area rather than on the window, so layoutMainWindow can
    // place the units itself; mouse tracking lets eventFilter see plain moves for the status-bar
    // hints.
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("主窗口客户区"));
    client_->setMouseTracking(true);
    setCentralWidget(client_);

    createMenus();
    createToolbar();

    // The text entry is a child of the view panel, so watchUnitMouseMoves skips it along with the
    // panel; it stays hidden until a drawing tool shows it.
    viewPanel_ = Named(new ViewPanel(client_), "可视画板", QRect(4, 48, 411, 279));
    textEntry_ = Named(new QLineEdit(viewPanel_), "文字输入编辑框", QRect(307, 78, 12, 18));
    textEntry_->setFrame(false);
    textEntry_->hide();

    hScrollBar_ = Named(new QScrollBar(Qt::Horizontal, client_), "横向滚动条", QRect(4, 328, 411, 12));
    vScrollBar_ = Named(new QScrollBar(Qt::Vertical, client_), "纵向滚动条", QRect(416, 48, 12, 279));
    // Both bars start with an empty range, so they cannot scroll until showWorkspace applies the
    // renderer's settings.
    for (QScrollBar* bar : {hScrollBar_, vScrollBar_}) {
        bar->setRange(0, 0);
        // Tracking makes moves without a pressed button reach eventFilter, where they pick the
        // bar's fixed hint.
        bar->setMouseTracking(true);
    }

    // The frame panel shares the program state, the dialogs and the workspace's frame colour with
    // the window.
    framePanel_ = new FramePanel(state_, dialogs_, ws_.frameColour, client_);
    createStatusBar();

    focusHolder_ = Named(new QLineEdit(client_), "焦点框", QRect(364, 16, 216, 20));
    focusHolder_->hide();
}

// The window's own entries; 工具 takes the features' entries once they are made.
void MainWindow::createMenus()
{
    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("文件"));
    // Unlike the toolbar's 打开, this entry returns the focus to the view afterwards and does not
    // end a drag of the frame first.
    connect(fileMenu->addAction(QStringLiteral("打开")), &QAction::triggered, this, [this] {
        pictureImport_->openImageFile();
        viewPanel_->setFocus();
    });
    connect(fileMenu->addAction(QStringLiteral("编辑")), &QAction::triggered, this, &MainWindow::onEditCommand);
    // The menu's 拍摄 passes false, so batch crop mode is left as it is; the toolbar's button passes
    // true.
    connect(fileMenu->addAction(QStringLiteral("拍摄")), &QAction::triggered, this, [this] { onCameraCommand(false); });
    // Left empty here; placeFeatureActions fills it.
    toolsMenu_ = menuBar()->addMenu(QStringLiteral("工具"));
    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("帮助"));
    connect(helpMenu->addAction(QStringLiteral("关于")), &QAction::triggered, this, &MainWindow::showAbout);
    connect(helpMenu->addAction(QStringLiteral("使用帮助")), &QAction::triggered, this, &MainWindow::onHelpCommand);
}

// The entries each feature made for the menu 工具, in the menu's order.
void MainWindow::placeFeatureActions()
{
    // Every feature named here must already exist, because each call dereferences its pointer.
    toolsMenu_->addAction(autoFramer_->frameAction());
    toolsMenu_->addAction(autoFramer_->frameOnArrivalAction());
    toolsMenu_->addAction(framingBatch_->openAction());
    toolsMenu_->addSeparator();
    // The colour entries go into a submenu, while the undo entry and the on-arrival switch stay at
    // the top level of 工具.
    QMenu* backdropMenu = toolsMenu_->addMenu(QStringLiteral("换底色"));
    backdropMenu->addActions(backdropChanger_->colourActions());
    toolsMenu_->addAction(pictureUndo_->undoAction());
    toolsMenu_->addAction(backdropChanger_->changeOnArrivalAction());
    toolsMenu_->addSeparator();
    toolsMenu_->addAction(printSheet_->action());
}

void MainWindow::createToolbar()
{
    // The toolbar is an ordinary child of the client area, not one of the window's toolbar areas,
    // so its place comes from layoutMainWindow like any other unit.
    toolbar_ = Named(new QToolBar(client_), "工具条1", QRect(0, 0, 590, 49));
    toolbar_->setIconSize(QSize(24, 24));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setMouseTracking(true);
    struct ToolbarRow {
        const char* caption; // nullptr for a separator
        const char* tooltip;
        const char* icon;
        std::function<void()> run;
    };
    const ToolbarRow separator{nullptr, nullptr, nullptr, {}};
    // Each zoom click scales by 2 percent, so 放大 turns 1.0 into 1.02. The turns are quarter turns,
    // positive clockwise.
    const ToolbarRow rows[] = {
        separator,
        {"打开", "打开一幅图片", "open", [this] { pictureImport_->openImageFile(); }},
        {"保存", "保存采集框内图片", "save", [this] { cropAndSave(); }},
        separator,
        {"放大", "放大显示", "zoom_in", [this] { onZoomCommand(1.02); }},
        {"缩小", "缩小显示", "zoom_out", [this] { onZoomCommand(0.98); }},
        {"顺转", "顺时针转90度", "rotate_cw", [this] { rotateCurrentImage(90); }},
        {"逆转", "逆时针转90度", "rotate_ccw", [this] { rotateCurrentImage(-90); }},
        {"编辑", "编辑图象", "edit", [this] { onEditCommand(); }},
        separator,
        {"拍摄", "启动摄像头", "camera", [this] { onCameraCommand(true); }}, // ends batch crop mode
        {"帮助", "使用帮助", "help", [this] { onHelpCommand(); }},
        {"主页", "软件主页", "home", [this] { onHomePageCommand(); }},
    };
    // Rows with a null caption become separators. Every other row becomes an action whose icon is
    // looked up by the row's icon key.
    for (const ToolbarRow& row : rows) {
        if (!row.caption) {
            toolbar_->addSeparator();
            continue;
        }
        QAction* action = toolbar_->addAction(ProgramIcon(row.icon), QString::fromUtf8(row.caption));
        action->setToolTip(QString::fromUtf8(row.tooltip));
        // Every command ends a drag of the frame first.
        connect(action, &QAction::triggered, this, [this, run = row.run] {
            frameDrag_->endFrameDrag();
            run();
        });
    }
}

void MainWindow::createStatusBar()
{
    // The status bar is a plain frame. The hint part takes 432 of its 588 pixels, and the batch
    // item starts 4 pixels after it at 436.
    statusBar_ = Named(new QFrame(client_), "状态条1", QRect(0, 340, 588, 20));
    statusBar_->setMouseTracking(true);
    statusHintPart_ = Named(new QLabel(statusBar_), "状态条1提示", QRect(0, 0, 432, 20));
    statusHintPart_->setFrameShape(QFrame::Panel);
    statusHintPart_->setFrameShadow(QFrame::Sunken);
    statusHintPart_->setMouseTracking(true);
    batchItem_ = Named(new QCheckBox(QStringLiteral("使用批量截图模式"), statusBar_), "批量截图选项",
                       QRect(436, 0, 150, 20));
    // Clicking the check box takes no keyboard focus away from the view.
    batchItem_->setFocusPolicy(Qt::NoFocus);
    batchItem_->setMouseTracking(true);
}
