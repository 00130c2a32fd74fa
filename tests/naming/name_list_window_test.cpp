/*
 * Drives the name-list window through real widgets. The fixture builds a NameList over fake
 * dialogs and a fake spreadsheet shelf, and opens its window under a shown owner. QTest then
 * clicks buttons, tree items and grid cells, and the tests check geometry, texts and the state the
 * list exposes for tests. The running mode the NameList sees comes from two lambdas that read the
 * fixture's mode field, so setMode changes what later calls report without rebuilding anything.
 * Imports take their path from the dialog answers queued in FakeDialogs and open the book prepared
 * on the shelf beforehand. Later tests queue work from inside sheet reads to check what the list
 * does while a read is in progress.
 */
#include "naming/name_list.h"
#include "support/fake_dialogs.h"
#include "support/fake_spreadsheet.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The window titles for the crop and shot contexts; which one shows depends on the running mode
// and on the context passed to open or wordFor.
const QString kCropTitle = QStringLiteral("导入EXCEL，按所选单元格文字命名即将截取的图片");
const QString kShotTitle = QStringLiteral("导入EXCEL，按所选单元格文字命名即将拍照的图片");
// The captions the auto-next check box carries, paired with the two titles above.
const QString kCropCaption = QStringLiteral("截图后自动跳到下一行");
const QString kShotCaption = QStringLiteral("拍照后自动跳到下一行");
// Status texts: kImportFirst shows before any import, and kReading shows while a sheet is read.
// kReading also stays after loading when neither mode is on. The two loaded texts follow a
// finished load, and kEmptyCell follows a pick of an empty cell.
const QString kImportFirst = QStringLiteral("请先导入EXCEL文件，再点击有文字的单元格。");
const QString kReading = QStringLiteral("数据正读入……");
const QString kCropLoaded = QStringLiteral("请点击有文字的单元格，以其文字命名即将截取的图片。");
const QString kShotLoaded = QStringLiteral("请点击有文字的单元格，以其文字命名即将拍照的图片。");
const QString kEmptyCell = QStringLiteral("选中单元格内容为空，请点击有文字的单元格。");
// The .xlsx extension makes the opener ask for SpreadsheetKind::Xlsx, and the last path part is
// the text the tree's file item shows.
const QString kListPath = QStringLiteral("/home/老师/桌面/三年级名单.xlsx");

// With Neither, both mode lambdas return false, and the wording then comes only from the context
// the window was opened or reworded for.
enum class RunningMode { BatchCrop, FastCapture, Neither };

class NameListWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The owner must be exposed first: the list's window opens as a top-level child of it, and
        // pixel-based QTest clicks need exposed windows.
        owner.resize(600, 400);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        // The lambdas capture this and read mode each time they are called. The opener forwards to
        // shelf.open, which records every (path, kind) pair in shelf.opened.
        list = std::make_unique<NameList>(
            dialogs, &owner,
            RunningModes{[this] { return mode == RunningMode::BatchCrop; },
                         [this] { return mode == RunningMode::FastCapture; }},
            [this](const QString& path, SpreadsheetKind kind) { return shelf.open(path, kind); });
    }

    // An ASSERT inside this void helper returns only from the helper, so a failed open still lets
    // the calling test run on and fail later.
    void openWindow(NameListContext context = NameListContext::Crop)
    {
        list->open(context);
        ASSERT_NE(list->windowForTest(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->windowForTest()));
    }

    void setMode(RunningMode running) { mode = running; }

    // Three sheets, in an order that is not alphabetical: 二班 holds the
    // names, 一班 and 汇总 something else.
    FakeBook& prepareClassBook(bool* released = nullptr)
    {
        // released, when given, lets a test see the moment the book is let go; with nullptr nobody
        // watches. The first sheet has ragged rows. The third name is padded with tabs and an
        // ideographic space, so the click tests can show that the picked name is trimmed while the
        // grid keeps the raw text. The fourth row has an empty first cell, which yields
        // kEmptyCell.
        FakeBook& book = shelf.prepare();
        book.released = released;
        book.addSheet(QStringLiteral("二班"), {{QStringLiteral("张三"), QStringLiteral("男")},
                                              {QStringLiteral("李四")},
                                              {QStringLiteral("\t王 五　\t "), QStringLiteral("女")},
                                              {QString(), QStringLiteral("备注")},
                                              {QStringLiteral("孙七")}});
        book.addSheet(QStringLiteral("一班"), {{QStringLiteral("赵一")}, {QStringLiteral("钱二")}});
        book.addSheet(QStringLiteral("汇总"), {{QStringLiteral("共计"), QStringLiteral("七人")}});
        return book;
    }

    void importAs(const QString& path = kListPath)
    {
        // The queued answer is taken by the file dialog the import button opens; an empty answer
        // acts as a cancelled dialog, as the last replacement test shows.
        dialogs.fileAnswers << path;
        QTest::mouseClick(importButton(), Qt::LeftButton);
    }

    template <typename T = QWidget>
    T* unit(const char* name)
    {
        // Finds a child by object name and yields nullptr when no window is open. status()
        // dereferences the result without a check, so it may only be called while the window
        // exists.
        return list->windowForTest() ? list->windowForTest()->findChild<T*>(QString::fromUtf8(name)) : nullptr;
    }
    QPushButton* importButton() { return unit<QPushButton>("导入EXCEL按钮"); }
    QCheckBox* autoNextBox() { return unit<QCheckBox>("自动下一行选择框"); }
    QTreeWidget* tree() { return unit<QTreeWidget>("树型框1"); }
    QTableWidget* grid() { return unit<QTableWidget>("导入高表"); }
    QString status() { return unit<QLabel>("命名状态条")->text(); }

    // Both helpers assume an import has already put the file item at the top of the tree.
    QTreeWidgetItem* fileItem() { return tree()->topLevelItem(0); }
    QTreeWidgetItem* sheetItem(int index) { return fileItem()->child(index); }

    void clickItem(QTreeWidgetItem* item)
    {
        // A real press at the item's centre is needed: OnlyAMouseClickOnASheetShowsIt shows that
        // setCurrentItem and arrow keys do not load a sheet.
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(item).center());
    }
    void clickCell(int row, int column)
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualRect(grid()->model()->index(row, column)).center());
    }

    // The grid's texts, row by row.
    QList<QStringList> gridTexts()
    {
        QList<QStringList> rows;
        for (int r = 0; r < grid()->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < grid()->columnCount(); ++c)
                row << (grid()->item(r, c) ? grid()->item(r, c)->text() : QStringLiteral("<none>"));
            rows << row;
        }
        return rows;
    }

    // The first sheet as the grid must show it: one-cell rows are padded to two columns with empty
    // text, and the padded third name stays as read.
    const QList<QStringList> classTwo = {{QStringLiteral("张三"), QStringLiteral("男")},
                                         {QStringLiteral("李四"), QString()},
                                         {QStringLiteral("\t王 五　\t "), QStringLiteral("女")},
                                         {QString(), QStringLiteral("备注")},
                                         {QStringLiteral("孙七"), QString()}};
    const QList<QStringList> classOne = {{QStringLiteral("赵一")}, {QStringLiteral("钱二")}};

    // The fields are declared before list, so list is destroyed first while the fakes and the
    // owner it refers to still exist.
    RunningMode mode = RunningMode::Neither;
    FakeDialogs dialogs;
    FakeBookShelf shelf;
    QWidget owner;
    std::unique_ptr<NameList> list;
};

TEST_F(NameListWindowTest, TheWindowOpensWithItsUnitsInPlaceAndForgetsAnEarlierName)
{
    // A preset import flag and a stale name let the test see that open clears both.
    list->stateForTest().imported = true;
    list->stateForTest().selectedName = QStringLiteral("旧名");
    openWindow();
    NameListWindow* w = list->windowForTest();
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), &owner);
    // 414 by 466 is the size the window opens at, placed at x 0 relative to its owner.
    EXPECT_EQ(w->size(), QSize(414, 466));
    EXPECT_EQ(w->pos().x(), 0);

    // Each unit's object name and geometry at the opening size. The grid (144 + 270), the check
    // box (274 + 140) and the status bar all end at the window's right edge of 414.
    const struct {
        const char* name;
        QRect geometry;
    } units[] = {
        {"导入EXCEL按钮", {8, 4, 128, 28}},  {"自动下一行选择框", {274, 8, 140, 24}},
        {"字宽画板", {168, 9, 24, 16}},      {"树型框1", {8, 36, 128, 412}},
        {"导入高表", {144, 36, 270, 412}},   {"命名状态条", {0, 446, 414, 20}},
    };
    for (const auto& u : units) {
        QWidget* found = unit(u.name);
        ASSERT_NE(found, nullptr) << u.name;
        EXPECT_EQ(found->geometry(), u.geometry) << u.name;
    }
    // The hidden unit only supplies a font for measuring text widths, as the column-width test
    // uses it.
    EXPECT_FALSE(unit("字宽画板")->isVisible());
    EXPECT_EQ(importButton()->text(), QStringLiteral("导入EXCEL文件"));
    EXPECT_EQ(status(), kImportFirst);
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_EQ(grid()->rowCount(), 0);

    EXPECT_TRUE(list->stateForTest().windowOpen);
    EXPECT_FALSE(list->stateForTest().imported);
    EXPECT_TRUE(list->stateForTest().selectedName.isEmpty());

    // Opening again raises the same window.
    list->open(NameListContext::Crop);
    EXPECT_EQ(list->windowForTest(), w);
}

TEST_F(NameListWindowTest, TheTreeAndTheGridFollowTheWindowSize)
{
    openWindow();
    // Growing by 100 in each direction moves the tree height from 412 to 512, the grid width from
    // 270 to 370 and the check box x from 274 to 374. The tree width and the check box width stay
    // fixed, and shrinking back restores them.
    list->windowForTest()->resize(514, 566);
    EXPECT_EQ(tree()->geometry(), QRect(8, 36, 128, 512));
    EXPECT_EQ(grid()->geometry(), QRect(144, 36, 370, 512));
    EXPECT_EQ(autoNextBox()->geometry(), QRect(374, 8, 140, 24));
    list->windowForTest()->resize(414, 466);
    EXPECT_EQ(tree()->geometry(), QRect(8, 36, 128, 412));
    EXPECT_EQ(grid()->geometry(), QRect(144, 36, 270, 412));
    EXPECT_EQ(autoNextBox()->geometry(), QRect(274, 8, 140, 24));
}

TEST_F(NameListWindowTest, TitleAndCaptionSpeakOfCropsOrShots)
{
    // Only BatchCrop overrides the context: it forces crop wording even when the window is opened
    // for Shot. FastCapture and Neither both follow the context given to open.
    const struct {
        RunningMode running;
        NameListContext openedFor;
        QString title;
        QString caption;
    } cases[] = {
        {RunningMode::Neither, NameListContext::Crop, kCropTitle, kCropCaption},
        {RunningMode::Neither, NameListContext::Shot, kShotTitle, kShotCaption},
        {RunningMode::BatchCrop, NameListContext::Shot, kCropTitle, kCropCaption},
        {RunningMode::FastCapture, NameListContext::Crop, kCropTitle, kCropCaption},
        {RunningMode::FastCapture, NameListContext::Shot, kShotTitle, kShotCaption},
    };
    for (const auto& c : cases) {
        setMode(c.running);
        openWindow(c.openedFor);
        EXPECT_EQ(list->windowForTest()->windowTitle(), c.title);
        EXPECT_EQ(autoNextBox()->text(), c.caption);
        // closeAndReset destroys the window, so the next pass builds a fresh one and its title is
        // set anew.
        list->closeAndReset();
        ASSERT_EQ(list->windowForTest(), nullptr);
    }
}

TEST_F(NameListWindowTest, ImportListsTheSheetsInBookOrderAndShowsTheFirst)
{
    // The loaded status depends on the mode during the load: BatchCrop gives the crop text and
    // FastCapture the shot text, while Neither leaves kReading in place.
    const struct {
        RunningMode running;
        QString loaded;
    } cases[] = {
        {RunningMode::BatchCrop, kCropLoaded},
        {RunningMode::FastCapture, kShotLoaded},
        {RunningMode::Neither, kReading},
    };
    openWindow();
    for (const auto& c : cases) {
        setMode(c.running);
        // The records are cleared each pass, so each case checks exactly one dialog and one open.
        dialogs.fileDialogs.clear();
        shelf.opened.clear();
        prepareClassBook();
        importAs();

        ASSERT_EQ(dialogs.fileDialogs.size(), 1);
        EXPECT_EQ(dialogs.fileDialogs[0].title, QStringLiteral("导入Excel名单"));
        EXPECT_EQ(dialogs.fileDialogs[0].filter, QStringLiteral("Excel文件(*.xls、*.xlsx)|*.xls;*.xlsx"));
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // The dialog starts in the desktop folder when that exists as a folder, and otherwise in
        // the home folder.
        EXPECT_EQ(dialogs.fileDialogs[0].startFolder, QFileInfo(desktop).isDir() ? desktop : QDir::homePath());
        ASSERT_EQ(shelf.opened.size(), 1);
        EXPECT_EQ(shelf.opened[0].first, kListPath);
        EXPECT_EQ(shelf.opened[0].second, SpreadsheetKind::Xlsx);

        // The sheets keep the book's order, which is not sorted. The file item is expanded, and
        // the first sheet becomes the current item and fills the grid.
        ASSERT_EQ(tree()->topLevelItemCount(), 1);
        EXPECT_EQ(fileItem()->text(0), QStringLiteral("三年级名单.xlsx"));
        EXPECT_TRUE(fileItem()->isExpanded());
        ASSERT_EQ(fileItem()->childCount(), 3);
        EXPECT_EQ(sheetItem(0)->text(0), QStringLiteral("二班"));
        EXPECT_EQ(sheetItem(1)->text(0), QStringLiteral("一班"));
        EXPECT_EQ(sheetItem(2)->text(0), QStringLiteral("汇总"));
        EXPECT_EQ(tree()->currentItem(), sheetItem(0));
        // Both icons are rendered at 16 pixels and compared as images: each must be present, and
        // the file's must differ from the sheet's.
        const QImage fileImage = fileItem()->icon(0).pixmap(16).toImage();
        const QImage sheetImage = sheetItem(0)->icon(0).pixmap(16).toImage();
        EXPECT_FALSE(fileImage.isNull());
        EXPECT_FALSE(sheetImage.isNull());
        EXPECT_NE(fileImage, sheetImage);

        EXPECT_EQ(gridTexts(), classTwo);
        EXPECT_EQ(status(), c.loaded);
        EXPECT_TRUE(list->stateForTest().imported);
        EXPECT_EQ(list->stateForTest().filePath, kListPath);
    }
}

TEST_F(NameListWindowTest, ColumnsAreAsWideAsTheirWidestTextAndNeverNarrow)
{
    openWindow();
    FakeBook& book = shelf.prepare();
    const QString longName = QStringLiteral("欧阳司马诸葛上官慕容");
    book.addSheet(QStringLiteral("名单"), {{QStringLiteral("甲"), longName}, {QString(), QStringLiteral("乙")}});
    importAs(QStringLiteral("/tmp/名单.XLS"));
    // The upper-case extension still maps to Xls, so the extension check ignores case.
    EXPECT_EQ(shelf.opened.value(0).second, SpreadsheetKind::Xls);
    ASSERT_EQ(grid()->columnCount(), 2);
    // The one-character first column is expected at exactly 32 pixels. The second column must
    // exceed the long name's advance in the measuring unit's font, so that the cell shows the name
    // whole.
    EXPECT_EQ(grid()->columnWidth(0), 32);
    EXPECT_GT(grid()->columnWidth(1), QFontMetrics(unit("字宽画板")->font()).horizontalAdvance(longName));
    // The widest text is drawn whole.
    const QRect cell = grid()->visualItemRect(grid()->item(0, 1));
    EXPECT_GE(cell.width(), QFontMetrics(grid()->font()).horizontalAdvance(longName));
    // Cells are read-only; only clicks pick a name from them.
    EXPECT_FALSE(grid()->item(0, 0)->flags() & Qt::ItemIsEditable);
}

TEST_F(NameListWindowTest, ABookWithoutSheetsListsOnlyTheFile)
{
    openWindow();
    // A prepared book with no sheets still counts as imported, and it leaves the grid with no rows
    // or columns.
    shelf.prepare();
    importAs();
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(fileItem()->childCount(), 0);
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(grid()->columnCount(), 0);
    EXPECT_TRUE(list->stateForTest().imported);
}

TEST_F(NameListWindowTest, AClickedCellNamesTheNextFile)
{
    const struct {
        RunningMode running;
        int row;
        int column;
        QString name;
        QString status;
    } cases[] = {
        {RunningMode::BatchCrop, 1, 0, QStringLiteral("李四"),
         QStringLiteral("以“李四”命名即将截取的图片，如截图多幅加序号区分。")},
        {RunningMode::FastCapture, 1, 0, QStringLiteral("李四"),
         QStringLiteral("以“李四”命名即将拍照的图片，如拍照多幅加序号区分。")},
        {RunningMode::BatchCrop, 2, 0, QStringLiteral("王 五"),
         QStringLiteral("以“王 五”命名即将截取的图片，如截图多幅加序号区分。")},
        {RunningMode::BatchCrop, 3, 0, QString(), kEmptyCell},
        {RunningMode::FastCapture, 1, 1, QString(), kEmptyCell},
    };
    openWindow();
    prepareClassBook();
    importAs();
    for (const auto& c : cases) {
        setMode(c.running);
        // Presetting a different name before each click shows that the click itself writes
        // selectedName.
        list->stateForTest().selectedName = QStringLiteral("之前");
        clickCell(c.row, c.column);
        EXPECT_EQ(grid()->currentRow(), c.row);
        EXPECT_EQ(list->stateForTest().selectedName, c.name) << c.row << "," << c.column;
        EXPECT_EQ(status(), c.status) << c.row << "," << c.column;
    }

    // With neither mode on, the name is taken and the status stays.
    setMode(RunningMode::Neither);
    // With neither mode on, a click still stores the name but leaves the status text as it was.
    const QString before = status();
    clickCell(4, 0);
    EXPECT_EQ(list->stateForTest().selectedName, QStringLiteral("孙七"));
    EXPECT_EQ(status(), before);
}

TEST_F(NameListWindowTest, ClicksBelowOrRightOfTheCellsChangeNothing)
{
    openWindow();
    FakeBook& book = shelf.prepare();
    book.addSheet(QStringLiteral("名单"), {{QStringLiteral("甲")}, {QStringLiteral("乙")}});
    setMode(RunningMode::BatchCrop);
    importAs();
    clickCell(0, 0);
    ASSERT_EQ(list->stateForTest().selectedName, QStringLiteral("甲"));
    const QString shown = status();

    // Points 3 pixels past the last cell's bottom or right edge lie inside the viewport, as the
    // asserts check, yet hit no cell. Such clicks must keep both the name and the status.
    const QRect last = grid()->visualItemRect(grid()->item(1, 0));
    ASSERT_LT(last.bottom() + 4, grid()->viewport()->height());
    ASSERT_LT(last.right() + 4, grid()->viewport()->width());
    for (const QPoint p : {QPoint(last.center().x(), last.bottom() + 3), QPoint(last.right() + 3, last.center().y()),
                           QPoint(last.right() + 3, last.bottom() + 3)}) {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, p);
        EXPECT_EQ(list->stateForTest().selectedName, QStringLiteral("甲"));
        EXPECT_EQ(status(), shown);
    }
}

TEST_F(NameListWindowTest, SavingMovesTheNameOneRowDown)
{
    openWindow();
    prepareClassBook();
    setMode(RunningMode::BatchCrop);
    importAs();
    clickCell(0, 0);
    ASSERT_EQ(list->stateForTest().selectedName, QStringLiteral("张三"));

    // Unticked, the name stays for the next file.
    list->advanceRow(NameListContext::Crop);
    EXPECT_EQ(grid()->currentRow(), 0);
    EXPECT_EQ(list->stateForTest().selectedName, QStringLiteral("张三"));

    autoNextBox()->setChecked(true);
    const struct {
        NameListContext context;
        int row;
        QString name;
        QString status;
    } steps[] = {
        {NameListContext::Crop, 1, QStringLiteral("李四"), QStringLiteral("以“李四”命名即将截取的图片，如截多幅加序号区分。")},
        {NameListContext::Shot, 2, QStringLiteral("王 五"), QStringLiteral("以“王 五”命名即将拍照的图片，如拍多幅加序号区分。")},
        {NameListContext::Crop, 3, QString(), kEmptyCell},
    };
    for (const auto& s : steps) {
        list->advanceRow(s.context);
        EXPECT_EQ(grid()->currentRow(), s.row);
        EXPECT_EQ(grid()->currentColumn(), 0);
        EXPECT_EQ(list->stateForTest().selectedName, s.name);
        EXPECT_EQ(status(), s.status);
    }
    // An empty name waits for a click.
    list->advanceRow(NameListContext::Crop);
    EXPECT_EQ(grid()->currentRow(), 3);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(NameListWindowTest, OnTheLastRowTheNameIsKeptAndTheUserTold)
{
    openWindow();
    prepareClassBook();
    importAs();
    autoNextBox()->setChecked(true);
    clickCell(4, 0);
    const QString shown = status();
    // From the last row, an advance shows one OK-only message without an icon and changes nothing
    // else.
    list->advanceRow(NameListContext::Shot);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示："));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("EXCEL光标已处于最后一行"));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(grid()->currentRow(), 4);
    EXPECT_EQ(list->stateForTest().selectedName, QStringLiteral("孙七"));
    EXPECT_EQ(status(), shown);
}

TEST_F(NameListWindowTest, OnlyAMouseClickOnASheetShowsIt)
{
    openWindow();
    prepareClassBook();
    setMode(RunningMode::FastCapture);
    importAs();
    clickCell(0, 0);
    ASSERT_EQ(list->stateForTest().selectedName, QStringLiteral("张三"));

    // Clicking the file item, setting the current item in code and moving with the arrow key all
    // leave the first sheet in the grid.
    clickItem(fileItem());
    EXPECT_EQ(tree()->currentItem(), fileItem());
    EXPECT_EQ(gridTexts(), classTwo);

    tree()->setCurrentItem(sheetItem(1));
    EXPECT_EQ(gridTexts(), classTwo);
    tree()->setFocus();
    QTest::keyClick(tree(), Qt::Key_Down);
    ASSERT_EQ(tree()->currentItem(), sheetItem(2));
    EXPECT_EQ(gridTexts(), classTwo);

    // A mouse click on a sheet item reloads the grid and resets the status to the loaded text for
    // the mode, but the picked name is kept.
    clickItem(sheetItem(1));
    EXPECT_EQ(gridTexts(), classOne);
    EXPECT_EQ(status(), kShotLoaded);
    // The name survives the change of sheet.
    EXPECT_EQ(list->stateForTest().selectedName, QStringLiteral("张三"));
}

TEST_F(NameListWindowTest, WhileASheetIsReadTheCursorIsBusyAndTheStatusSaysSo)
{
    openWindow();
    FakeBook& book = prepareClassBook();
    int reads = 0;
    int busyReads = 0;
    FakeSheet& sheet = book.fakeSheet(0);
    // The callback runs on each cell read of the first sheet; the two coordinates are ignored. It
    // counts the reads made under the wait cursor with kReading shown, and every read must count.
    sheet.onRead = [&](int, int) {
        ++reads;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (cursor && cursor->shape() == Qt::WaitCursor && status() == kReading)
            ++busyReads;
    };
    setMode(RunningMode::BatchCrop);
    importAs();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(busyReads, reads);
    // After the load the override cursor is gone and the status has moved on to the loaded text.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(status(), kCropLoaded);
}

TEST_F(NameListWindowTest, AFileTheListCannotUseLeavesTheShownBookAsItWas)
{
    const struct {
        const char* what;
        QString path;
        bool unreadable;
        QString message;
        int opens;
    } cases[] = {
        {"another extension", QStringLiteral("/tmp/名单.csv"), false,
         QStringLiteral("请选择扩展名为xls或xlsx的Excel文件。"), 0},
        {"no extension", QStringLiteral("/tmp/名单"), false, QStringLiteral("请选择扩展名为xls或xlsx的Excel文件。"), 0},
        {"unreadable", QStringLiteral("/tmp/坏.xls"), true,
         QStringLiteral("无法读取此Excel文件，它可能已损坏、已加密或不是Excel文件。"), 1},
    };
    openWindow();
    bool released = false;
    prepareClassBook(&released);
    setMode(RunningMode::BatchCrop);
    importAs();
    clickCell(1, 0);
    const QString shown = status();
    for (const auto& c : cases) {
        dialogs.messages.clear();
        shelf.opened.clear();
        if (c.unreadable)
            shelf.prepareUnreadable();
        importAs(c.path);
        ASSERT_EQ(dialogs.messages.size(), 1) << c.what;
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示")) << c.what;
        EXPECT_EQ(dialogs.messages[0].text, c.message) << c.what;
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::None) << c.what;
        EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::Ok) << c.what;
        EXPECT_EQ(shelf.opened.size(), c.opens) << c.what;

        // The previously loaded book must not be let go, and the tree, grid, state and status must
        // match what they were before the failed import.
        EXPECT_FALSE(released) << c.what;
        EXPECT_EQ(fileItem()->text(0), QStringLiteral("三年级名单.xlsx")) << c.what;
        EXPECT_EQ(fileItem()->childCount(), 3) << c.what;
        EXPECT_EQ(gridTexts(), classTwo) << c.what;
        EXPECT_TRUE(list->stateForTest().imported) << c.what;
        EXPECT_EQ(list->stateForTest().filePath, kListPath) << c.what;
        EXPECT_EQ(list->stateForTest().selectedName, QStringLiteral("李四")) << c.what;
        EXPECT_EQ(status(), shown) << c.what;
    }
    // The book shown is still the one read: another sheet comes from it.
    clickItem(sheetItem(1));
    EXPECT_EQ(gridTexts(), classOne);
}

TEST_F(NameListWindowTest, ANewImportReplacesTheBookAndKeepsTheName)
{
    openWindow();
    bool firstReleased = false;
    prepareClassBook(&firstReleased);
    importAs();
    clickCell(2, 0);
    FakeBook& second = shelf.prepare();
    second.addSheet(QStringLiteral("新表"), {{QStringLiteral("周八")}});
    importAs(QStringLiteral("/tmp/新名单.xls"));
    // A successful new import lets the old book go, replaces the tree and grid, and updates
    // filePath, while the picked name is kept.
    EXPECT_TRUE(firstReleased);
    EXPECT_EQ(fileItem()->text(0), QStringLiteral("新名单.xls"));
    EXPECT_EQ(gridTexts(), QList<QStringList>{{QStringLiteral("周八")}});
    EXPECT_EQ(list->stateForTest().selectedName, QStringLiteral("王 五"));
    EXPECT_EQ(list->stateForTest().filePath, QStringLiteral("/tmp/新名单.xls"));

    // A cancelled dialog changes nothing.
    importAs(QString());
    EXPECT_EQ(fileItem()->text(0), QStringLiteral("新名单.xls"));
    EXPECT_EQ(list->stateForTest().selectedName, QStringLiteral("王 五"));
}

TEST_F(NameListWindowTest, ModesStartingWithTheWindowOpenRewordIt)
{
    openWindow(NameListContext::Crop);
    // Nothing imported: only the title and the caption change.
    list->wordFor(NameListContext::Shot);
    EXPECT_EQ(list->windowForTest()->windowTitle(), kShotTitle);
    EXPECT_EQ(autoNextBox()->text(), kShotCaption);
    EXPECT_EQ(status(), kImportFirst);

    prepareClassBook();
    importAs();
    const struct {
        NameListContext context;
        QString name;
        QString title;
        QString status;
    } cases[] = {
        {NameListContext::Crop, QString(), kCropTitle, kCropLoaded},
        {NameListContext::Shot, QString(), kShotTitle, kShotLoaded},
        {NameListContext::Crop, QStringLiteral("李四"), kCropTitle,
         QStringLiteral("以“李四”命名即将截取的图片，如截图多幅加序号区分。")},
        {NameListContext::Shot, QStringLiteral("李四"), kShotTitle,
         QStringLiteral("以“李四”命名即将拍照的图片，如截图多幅加序号区分。")},
    };
    // After an import, wordFor rewrites the status too: it shows the loaded text when no name is
    // picked and the naming text built from the picked name otherwise.
    for (const auto& c : cases) {
        list->stateForTest().selectedName = c.name;
        list->wordFor(c.context);
        EXPECT_EQ(list->windowForTest()->windowTitle(), c.title);
        EXPECT_EQ(status(), c.status);
    }
}

TEST_F(NameListWindowTest, ClosingForgetsTheList)
{
    openWindow();
    bool released = false;
    prepareClassBook(&released);
    importAs();
    clickCell(0, 0);
    // closeAndReset destroys the window, lets the book go and clears the open flag, the import
    // flag and the name.
    list->closeAndReset();
    EXPECT_EQ(list->windowForTest(), nullptr);
    EXPECT_TRUE(released);
    EXPECT_FALSE(list->stateForTest().windowOpen);
    EXPECT_FALSE(list->stateForTest().imported);
    EXPECT_TRUE(list->stateForTest().selectedName.isEmpty());

    // The close box does the same; the old window's deletion leaves a window
    // opened since alone.
    openWindow();
    prepareClassBook();
    importAs();
    // The close box does the same through the window's own close.
    list->windowForTest()->close();
    EXPECT_EQ(list->windowForTest(), nullptr);
    EXPECT_FALSE(list->stateForTest().imported);
    openWindow();
    // Flushing the deferred deletions after a new open proves that the old window's deletion does
    // not clear windowOpen for the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list->stateForTest().windowOpen);
}

// What the user does while a sheet is being read; it runs from the pending
// events that the read lets through.
enum class MidRead { Clicks, CloseBox, CloseAndReset };

TEST_F(NameListWindowTest, WhileASheetIsReadTheBookStaysAndACloseWaits)
{
    // Each pass opens, imports and picks a name afresh, then clicking the second sheet starts the
    // read that the queued lambda interrupts.
    for (const MidRead act : {MidRead::Clicks, MidRead::CloseBox, MidRead::CloseAndReset}) {
        // n tags the failure messages with the pass being run.
        const int n = int(act);
        openWindow();
        bool released = false;
        FakeBook& book = prepareClassBook(&released);
        setMode(RunningMode::BatchCrop);
        importAs();
        clickCell(0, 0);
        dialogs.fileDialogs.clear();

        bool acted = false;
        bool releasedDuringRead = false;
        FakeSheet& sheet = book.fakeSheet(1);
        sheet.onRead = [&](int, int) {
            // Every read records whether the book had already been let go, which must never be
            // true during a read.
            releasedDuringRead = releasedDuringRead || released;
            // Only the first read queues the lambda, so the later reads of the same sheet do not
            // queue the actions again.
            if (sheet.reads.size() != 1)
                return;
            QMetaObject::invokeMethod(
                &owner,
                [&] {
                    // The window must report busy while the read is running. The import press must
                    // open no dialog, and the clicks on another sheet and on a cell must be
                    // ignored.
                    acted = list->windowForTest() && list->windowForTest()->busy();
                    dialogs.fileAnswers = {QStringLiteral("/tmp/另一个.xlsx")};
                    QTest::mouseClick(importButton(), Qt::LeftButton);
                    clickItem(sheetItem(2));
                    clickCell(1, 0);
                    if (act == MidRead::CloseBox)
                        list->windowForTest()->close();
                    if (act == MidRead::CloseAndReset)
                        list->closeAndReset();
                    // acted stays true only if the window still exists after the close request,
                    // which shows that the close waited for the read to end.
                    acted = acted && list->windowForTest() != nullptr;
                },
                Qt::QueuedConnection);
        };
        clickItem(sheetItem(1));

        EXPECT_TRUE(acted) << n;
        EXPECT_FALSE(releasedDuringRead) << n;
        EXPECT_TRUE(dialogs.fileDialogs.isEmpty()) << n;
        EXPECT_TRUE(shelf.opened.size() == 1) << n;
        // With clicks alone, the grid ends on the sheet being read, and the name picked before the
        // read and the book both stay.
        if (act == MidRead::Clicks) {
            EXPECT_EQ(gridTexts(), classOne) << n;
            EXPECT_EQ(tree()->currentItem(), sheetItem(1)) << n;
            EXPECT_EQ(list->stateForTest().selectedName, QStringLiteral("张三")) << n;
            EXPECT_EQ(status(), kCropLoaded) << n;
            EXPECT_FALSE(released) << n;
            list->closeAndReset();
        } else {
            EXPECT_EQ(list->windowForTest(), nullptr) << n;
            EXPECT_TRUE(released) << n;
            EXPECT_FALSE(list->stateForTest().windowOpen) << n;
            EXPECT_FALSE(list->stateForTest().imported) << n;
            EXPECT_TRUE(list->stateForTest().selectedName.isEmpty()) << n;
        }
        // In every pass the wait cursor is removed when the read ends.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << n;
        shelf.opened.clear();
        dialogs.fileAnswers.clear();
        // The deferred deletions are flushed so the next pass starts with the old window deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(NameListWindowTest, ACloseDuringAnImportWaitsForIt)
{
    openWindow();
    bool released = false;
    FakeBook& book = prepareClassBook(&released);
    bool acted = false;
    FakeSheet& sheet = book.fakeSheet(0);
    // The close is queued from the first read of the import's first sheet, so it runs while the
    // import is still loading.
    sheet.onRead = [&](int, int) {
        if (sheet.reads.size() != 1)
            return;
        QMetaObject::invokeMethod(
            &owner,
            [&] {
                list->closeAndReset();
                // Right after closeAndReset returns, the window and windowOpen must still be
                // there; the close is carried out only when the import finishes.
                acted = list->windowForTest() != nullptr && list->stateForTest().windowOpen;
            },
            Qt::QueuedConnection);
    };
    importAs();
    EXPECT_TRUE(acted);
    EXPECT_TRUE(released);
    EXPECT_EQ(list->windowForTest(), nullptr);
    EXPECT_FALSE(list->stateForTest().imported);
}

} // namespace
