// Batch crop as a user drives it: the status-bar item, the settings window,
// saves named by the scheme, the navigation keys and a resumed run.
#include "support/main_window_fixture.h"
#include "support/read_only_folder.h"
#include "support/test_images.h"
#include "workspace/auto_framer.h"

#include "batch/batch_crop_mode.h"
#include "batch/batch_crop_settings_window.h"
#include "batch/task_file.h"
#include "framing/view_geometry.h"
#include "imaging/decode/image_decoder.h"
#include "naming/name_list.h"
#include "naming/name_list_window.h"
#include "naming/name_prompt_window.h"
#include "platform/ini_file.h"
#include "platform/text_encoding.h"
#include "state/settings.h"
#include "workspace/spin_edit_box.h"
#include "workspace/view_panel.h"
#include "workspace/view_render.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>

namespace {

// Runs the main window with batch crop on top. Each test starts with three generated 600×800 JPEG
// photos in `source` and an empty `output` folder to save into. The window, state, dialogs, sound,
// unit and open members come from MainWindowFixture.
class BatchModeTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The scan order may differ from this order of writing, so the tests take expected names
        // from scanned().
        for (int i = 1; i <= 3; ++i)
            addPhoto(QStringLiteral("学生%1.jpg").arg(i));
    }

    void addPhoto(const QString& name, QSize size = QSize(600, 800))
    {
        // Writes a generated picture encoded as JPEG at quality 90, so each source is a real
        // decodable file.
        source.write(name, encodeAs(photoLikePicture(size.width(), size.height()), "jpeg", 90));
    }

    // A mouse button on the status bar at a status-bar x.
    void statusBarClick(int x, Qt::MouseButton button = Qt::LeftButton)
    {
        // Finds the deepest child under the point (x, 10) of the status bar, or falls back to the
        // bar itself. It maps the point into that widget and sends a press and a release straight
        // to it. The click therefore reaches whatever part lies at that x, without moving a real
        // mouse.
        QWidget* bar = unit("状态条1");
        QWidget* part = bar->childAt(x, 10);
        if (!part)
            part = bar;
        const QPoint at = part->mapFrom(bar, QPoint(x, 10));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), part->mapToGlobal(QPointF(at)), button, button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(part, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), part->mapToGlobal(QPointF(at)), button,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(part, &release);
    }
    // The item answers only from mainWidth − ncW − 160 to mainWidth − ncW − 45, both ends
    // included. For example, mainWidth 1000 and ncW 16 give 824 to 939.
    int regionLeft() const { return state.main.mainWidth - state.main.ncW - 160; }
    int regionRight() const { return state.main.mainWidth - state.main.ncW - 45; }
    // Clicks 20 pixels into the item's region.
    void clickBatchItem(Qt::MouseButton button = Qt::LeftButton) { statusBarClick(regionLeft() + 20, button); }

    // Yields nullptr while no settings window is open, which several tests use to tell whether it
    // has opened or closed.
    BatchCropSettingsWindow* settingsWindowForTest() { return window->batchModeForTest()->settingsWindowForTest(); }
    template <typename T = QWidget>
    T* settingsUnit(const char* name)
    {
        return settingsWindowForTest()->findChild<T*>(QString::fromUtf8(name));
    }

    // Fills the settings window and presses OK.
    void confirmSettings(int naming, bool keep, int format = 0, const QString& prefix = QString())
    {
        ASSERT_NE(settingsWindowForTest(), nullptr);
        settingsUnit<QLineEdit>("批截目标目录编辑框")->setText(source.path());
        settingsUnit<QLineEdit>("批截保存目录编辑框")->setText(output.path());
        settingsUnit<QComboBox>("批截格式组合框")->setCurrentIndex(format);
        auto* namingBox = settingsUnit<QComboBox>("批截命名方式组合框");
        namingBox->setCurrentIndex(naming);
        // setCurrentIndex does not emit activated, so the test emits it itself. That runs the
        // window's reaction to a user's choice, such as making scheme 3 editable before the prefix
        // is set.
        emit namingBox->activated(naming);
        if (!prefix.isEmpty())
            namingBox->setEditText(prefix);
        auto* keepBox = settingsUnit<QCheckBox>("保存批截设置选择框");
        keepBox->setChecked(keep);
        QTest::mouseClick(settingsUnit("确定批截设置按钮"), Qt::LeftButton);
        // Lets queued work started by OK, such as closing the window and starting the run, finish
        // before the test reads state.
        QCoreApplication::processEvents();
    }

    // Scheme 2 is the default because, as the numbering test shows, it names crops 0001.jpg,
    // 0002.jpg and so on. keep = true writes the settings for a later start.
    void startBatch(int naming = 2, bool keep = true, int format = 0)
    {
        clickBatchItem();
        confirmSettings(naming, keep, format);
        ASSERT_TRUE(window->batchModeForTest()->state().batchActive);
    }

    void key(Qt::Key k) { QTest::keyClick(unit("可视画板"), k); }
    void save() { QTest::mouseClick(unit("截图保存按钮"), Qt::LeftButton); }
    QString setting(const QString& key) { return ReadSetting(state.main.settingsFolder, kBatchSection, key); }
    QString taskPath() const { return TaskFilePath(state.main.settingsFolder); }
    QStringList savedFiles() const
    {
        QStringList files = QDir(output.path()).entryList(QDir::Files);
        files.sort();
        return files;
    }
    QStringList scanned() const { return ScanImageFolder(source.path()); }

    TempFolder source;
    TempFolder output;
};

TEST_F(BatchModeTest, TheItemOpensTheSettingsWindowAndOkStartsTheRun)
{
    clickBatchItem();
    auto* item = unit<QCheckBox>("批量截图选项");
    ASSERT_NE(settingsWindowForTest(), nullptr);
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(window->batchModeForTest()->state().batchActive);
    EXPECT_TRUE(settingsWindowForTest()->isModal());

    confirmSettings(2, true);
    EXPECT_TRUE(window->batchModeForTest()->state().batchActive);
    EXPECT_TRUE(window->batchModeForTest()->state().keysRegistered);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(settingsWindowForTest(), nullptr);
    EXPECT_TRUE(state.view.imageLoaded);
    EXPECT_EQ(window->batchModeForTest()->state().task.imageCount, 3);
    // The title is " 当前文件：" followed by the image name, two spaces, and that image's record.
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" 当前文件：") + scanned()[0] + QStringLiteral("  未截图"));

    // Kept for the next start, with the main window's box texts.
    EXPECT_EQ(setting(QStringLiteral("命名方式")), QStringLiteral("2"));
    EXPECT_EQ(setting(QStringLiteral("保存目录")), output.path());
    EXPECT_EQ(setting(QStringLiteral("待截图目录")), source.path());
    EXPECT_EQ(setting(QStringLiteral("保存格式")), QStringLiteral(".JPG"));
    EXPECT_EQ(setting(QStringLiteral("是否保存设置")), QStringLiteral("真"));
    EXPECT_EQ(setting(QStringLiteral("像素宽")), QStringLiteral("160"));
    EXPECT_EQ(setting(QStringLiteral("像素高")), QStringLiteral("210"));
    EXPECT_EQ(setting(QStringLiteral("JPG体积")), QStringLiteral("500"));
}

TEST_F(BatchModeTest, SavesAreNumberedAndMarkedAndTheKeysStepThroughTheFolder)
{
    startBatch();
    const QStringList names = scanned();
    // Trace. The save at image 1 writes 0001. S moves to image 2, and the save writes 0002. S
    // moves to 3, and D goes back to 2. That leaves position 2 with records 1 and 2 marked and
    // record 3 still not cropped.
    save();
    key(Qt::Key_S);
    save();
    key(Qt::Key_S);
    key(Qt::Key_D);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(savedFiles(), (QStringList{QStringLiteral("0001.jpg"), QStringLiteral("0002.jpg")}));
    for (const QString& file : savedFiles())
        EXPECT_EQ(DecodeImageFile(output.file(file)).size(), QSize(160, 210)) << file.toStdString();
    EXPECT_EQ(window->batchModeForTest()->state().task.currentPosition, 2);
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" 当前文件：") + names[1] + QStringLiteral("  已截图"));
    EXPECT_EQ(TaskImageAt(taskPath(), 1).record, QStringLiteral("已截图"));
    EXPECT_EQ(TaskImageAt(taskPath(), 2).record, QStringLiteral("已截图"));
    EXPECT_EQ(TaskImageAt(taskPath(), 3).record, QStringLiteral("未截图"));
}

TEST_F(BatchModeTest, AHeldKeyMovesOneImageAndTheEndsAreTold)
{
    startBatch();
    QWidget* view = unit("可视画板");
    // One real press is followed by four auto-repeat presses (the last argument true) and a
    // release. Only the first press moves, so the run stops at image 2 rather than stepping
    // further.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &first);
    for (int i = 0; i < 4; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(view, &repeat);
    }
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &up);
    EXPECT_EQ(window->batchModeForTest()->state().task.currentPosition, 2);

    // After F, D is refused at the first image and the task file stores position 1. F has
    // therefore taken the run to image 1, since D alone moves from 2 to 1 without a message.
    key(Qt::Key_F);
    key(Qt::Key_D);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("当前已是最初图片"));
    EXPECT_EQ(StoredTaskPosition(taskPath()), 1);
    // A steps forward like S. From 1 it goes to 2 and then 3, and the third press is refused as
    // the last image.
    key(Qt::Key_A);
    key(Qt::Key_A);
    key(Qt::Key_A);
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("当前已是末位图片"));
    // A photo copied into the folder meanwhile is appended and shown.
    addPhoto(QStringLiteral("插班生.jpg"));
    // A at the last image looks at the folder again, finds the new photo and appends it as image
    // 4.
    key(Qt::Key_A);
    EXPECT_EQ(window->batchModeForTest()->state().task.imageCount, 4);
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" 当前文件：插班生.jpg  未截图"));
}

TEST_F(BatchModeTest, ALaterRunResumesAtTheSameImage)
{
    startBatch();
    unit<SpinEditBox>("像素宽编辑框")->setText(QStringLiteral("200"));
    save();
    key(Qt::Key_S);
    const QString title = window->windowTitle();
    const QString settingsFolder = state.main.settingsFolder;

    open(); // the program starts again
    EXPECT_EQ(window->batchModeForTest()->state().settings.saveFolder, output.path());
    // Answers the resume question with Yes, so the kept run continues without the settings window.
    dialogs.messageAnswers = {MessageAnswer::Yes};
    clickBatchItem();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("询问："));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("是否沿用上次批量截图设置，并继续上次操作？"));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(settingsWindowForTest(), nullptr);
    EXPECT_TRUE(window->batchModeForTest()->state().batchActive);
    EXPECT_TRUE(window->batchModeForTest()->state().keysRegistered);
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(window->batchModeForTest()->state().task.currentPosition, 2);
    EXPECT_TRUE(state.view.imageLoaded);
    // The kept frame width was written when OK was pressed: 160.
    EXPECT_EQ(state.frame.frameWidth, 160);
    EXPECT_EQ(state.main.settingsFolder, settingsFolder);
}

TEST_F(BatchModeTest, AResumeWithoutItsSaveFolderAsksForTheSettings)
{
    startBatch();
    const QString savePath = output.path();
    // The save folder is gone before the restart. The resume asks its question (message 0), then
    // reports the missing folder (message 1) and opens the settings window, while the mode counts
    // as running.
    ASSERT_TRUE(QDir(savePath).removeRecursively());
    open();
    dialogs.messageAnswers = {MessageAnswer::Yes};
    clickBatchItem();
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1].title, QStringLiteral("提示："));
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("批量截图保存目录不存在，请重新设置。"));
    ASSERT_NE(settingsWindowForTest(), nullptr);
    EXPECT_TRUE(window->batchModeForTest()->state().batchActive);
    settingsWindowForTest()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->batchModeForTest()->state().keysRegistered); // the mode is on, so the keys come back
}

// A kept run whose save folder was emptied or made relative by hand, resumed
// and its settings window closed: a save is refused as the resume refuses,
// the settings window opens, and nothing is written into the working folder.
TEST_F(BatchModeTest, ASaveWithoutAFolderGivenFromTheRootIsRefused)
{
    // Trace. An empty folder is "not yet set". A missing folder under the root, a missing relative
    // name and "." all give "does not exist". "." names an existing folder, but it is not a path
    // from the root, so it is refused like the others.
    const struct {
        const char* what;
        QString saveFolder;
        const char* message;
    } cases[] = {
        {"empty", QString(), "批量截图保存目录尚未设置，请先设置。"},
        {"missing", output.file(QStringLiteral("gone")), "批量截图保存目录不存在，请重新设置。"},
        {"relative, missing", QStringLiteral("照片输出"), "批量截图保存目录不存在，请重新设置。"},
        {"relative, the working folder", QStringLiteral("."), "批量截图保存目录不存在，请重新设置。"},
    };
    // A snapshot of the working folder's files lets the test prove that a refused save wrote
    // nothing there.
    const QStringList workingBefore = QDir::current().entryList(QDir::Files);
    startBatch(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Overwrites the kept save folder before each restart, so the resume starts from the
        // case's value.
        WriteSetting(state.main.settingsFolder, kBatchSection, SettingKey::saveFolder, c.saveFolder);
        open(); // the program starts again
        dialogs.messageAnswers = {MessageAnswer::Yes};
        clickBatchItem();
        ASSERT_TRUE(window->batchModeForTest()->state().batchActive);
        if (settingsWindowForTest()) {
            settingsWindowForTest()->close();
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(settingsWindowForTest(), nullptr);
        // If the resume did not load an image, an S press makes the run load one, so every case
        // reaches a save with a picture shown.
        if (!state.view.imageLoaded)
            key(Qt::Key_S); // the run goes on with the keys
        ASSERT_TRUE(state.view.imageLoaded);
        const QString title = window->windowTitle();
        dialogs.messages.clear();

        save();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示："));
        EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(c.message));
        // These save refusals carry no icon, unlike the Information reminders of the settings
        // window.
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::None);
        EXPECT_NE(settingsWindowForTest(), nullptr);
        EXPECT_EQ(window->windowTitle(), title); // nothing marked
        EXPECT_EQ(QDir::current().entryList(QDir::Files), workingBefore);
        EXPECT_TRUE(savedFiles().isEmpty());
    }
}

TEST_F(BatchModeTest, SettingsNotKeptAreAllWrittenEmpty)
{
    startBatch(2, false);
    for (const char* k : {"命名方式", "自定义命名", "保存格式", "保存目录", "待截图目录", "发裁切声", "是否保存设置",
                          "像素宽", "像素高", "JPG体积"}) {
        const QString stored = ReadIniValue(state.main.settingsFolder + QStringLiteral("/set.dll"), kBatchSection,
                                            QString::fromUtf8(k));
        EXPECT_TRUE(stored.isEmpty()) << k;
    }
    // The keys are there, empty, so that the next start finds the defaults.
    QFile file(state.main.settingsFolder + QStringLiteral("/set.dll"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The settings file holds GB18030 text with CRLF line ends, so the searched line is encoded
    // the same way.
    EXPECT_TRUE(file.readAll().contains(EncodeGb18030(QStringLiteral("\r\nJPG体积=\r\n"))));
    open();
    clickBatchItem(); // no question: the window opens at once
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_NE(settingsWindowForTest(), nullptr);
}

TEST_F(BatchModeTest, ClosingTheWindowWithoutOkLeavesTheModeAsItWas)
{
    clickBatchItem();
    settingsWindowForTest()->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(unit<QCheckBox>("批量截图选项")->isChecked());
    EXPECT_FALSE(window->batchModeForTest()->state().batchActive);
    EXPECT_FALSE(window->batchModeForTest()->state().keysRegistered);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("栎澄证照工坊 V2.9"));

    // A right click while the mode is on, closed again: the mode stays on.
    startBatch();
    // A right click opens the settings of a running mode, and the navigation keys stay
    // unregistered while that window is open.
    clickBatchItem(Qt::RightButton);
    ASSERT_NE(settingsWindowForTest(), nullptr);
    EXPECT_FALSE(window->batchModeForTest()->state().keysRegistered);
    settingsWindowForTest()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->batchModeForTest()->state().batchActive);
    EXPECT_TRUE(window->batchModeForTest()->state().keysRegistered);
    EXPECT_TRUE(unit<QCheckBox>("批量截图选项")->isChecked());
}

// A refused OK while the mode runs, then the window closed: the run keeps its
// folders, the next crop goes where the crops went, and the task is untouched.
TEST_F(BatchModeTest, ARefusedOkThenACloseKeepsTheRunsFolders)
{
    TempFolder elsewhere;
    const struct {
        const char* what;
        QString sourceBox;
        QString saveBox;
    } refusals[] = {
        {"the source folder as save folder", source.path(), source.path()},
        {"another folder as both", elsewhere.path(), elsewhere.path()},
    };
    startBatch(); // numbered crops
    const QStringList names = scanned();
    // Counts both the crops saved so far and the current image. Each round saves one more crop and
    // then steps one image on.
    int position = 1;
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        dialogs.messages.clear();
        clickBatchItem(Qt::RightButton);
        ASSERT_NE(settingsWindowForTest(), nullptr);
        settingsUnit<QLineEdit>("批截目标目录编辑框")->setText(r.sourceBox);
        settingsUnit<QLineEdit>("批截保存目录编辑框")->setText(r.saveBox);
        QTest::mouseClick(settingsUnit("确定批截设置按钮"), Qt::LeftButton);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("待截图文件夹不可再用于保存截图，请换一个文件夹保存截图。"));
        settingsWindowForTest()->close();
        QCoreApplication::processEvents();

        EXPECT_TRUE(window->batchModeForTest()->state().batchActive);
        EXPECT_EQ(window->batchModeForTest()->state().settings.sourceFolder, source.path());
        EXPECT_EQ(window->batchModeForTest()->state().settings.saveFolder, output.path());
        save();
        EXPECT_EQ(savedFiles().size(), position);
        EXPECT_EQ(scanned(), names); // nothing written among the sources
        // The refused folder is never written, even though the run went on saving.
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
        key(Qt::Key_S);
        ++position;
        EXPECT_EQ(window->batchModeForTest()->state().task.imageCount, 3);
        EXPECT_EQ(window->windowTitle(), QStringLiteral(" 当前文件：") + names[position - 1] + QStringLiteral("  未截图"));
    }
}

TEST_F(BatchModeTest, OnlyTheItemRegionAnswersTheMouse)
{
    // One pixel left of the region and one pixel right of it are ignored, while regionRight itself
    // opens the window, so the right end is inclusive.
    statusBarClick(regionLeft() - 1);
    statusBarClick(regionRight() + 1);
    EXPECT_EQ(settingsWindowForTest(), nullptr);
    EXPECT_FALSE(unit<QCheckBox>("批量截图选项")->isChecked());
    statusBarClick(regionRight());
    EXPECT_NE(settingsWindowForTest(), nullptr);
}

TEST_F(BatchModeTest, ALeftClickOnTheTickedItemEndsTheMode)
{
    startBatch();
    key(Qt::Key_S);
    clickBatchItem();
    EXPECT_FALSE(window->batchModeForTest()->state().batchActive);
    EXPECT_FALSE(window->batchModeForTest()->state().keysRegistered);
    EXPECT_FALSE(unit<QCheckBox>("批量截图选项")->isChecked());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("栎澄证照工坊 V2.9"));
    // Ending the mode clears the image count held in memory, while the task file keeps all three
    // images.
    EXPECT_EQ(window->batchModeForTest()->state().task.imageCount, 0);
    EXPECT_EQ(StoredImageCount(taskPath()), 3); // the task is kept for a resume
    EXPECT_TRUE(state.view.imageLoaded);        // the picture stays shown
}

TEST_F(BatchModeTest, TheCameraButtonEndsTheModeButKeepsThePlace)
{
    startBatch();
    key(Qt::Key_S);
    // Triggers the toolbar action that this test treats as the camera button. Ending the mode this
    // way keeps the count and the position in memory, unlike the status-bar item.
    unit<QToolBar>("工具条1")->actions()[10]->trigger();
    EXPECT_FALSE(window->batchModeForTest()->state().batchActive);
    EXPECT_FALSE(window->batchModeForTest()->state().keysRegistered);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("栎澄证照工坊 V2.9"));
    EXPECT_EQ(window->batchModeForTest()->state().task.imageCount, 3);
    EXPECT_EQ(window->batchModeForTest()->state().task.currentPosition, 2);
}

TEST_F(BatchModeTest, ALostImageIsShownLostAndCannotBeSaved)
{
    startBatch();
    const QString second = scanned()[1];
    // The second source is removed before the run steps onto it.
    ASSERT_TRUE(QFile::remove(source.file(second)));
    key(Qt::Key_S);
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" 当前文件：") + second + QStringLiteral("  已丢失"));
    EXPECT_FALSE(state.view.imageLoaded);
    save();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("请打开一张图片或拍照一幅图象再进行操作。"));
    EXPECT_TRUE(savedFiles().isEmpty());
    // A refused save leaves the lost image unmarked in the task file.
    EXPECT_EQ(TaskImageAt(taskPath(), 2).record, QStringLiteral("未截图"));
    key(Qt::Key_S); // navigation goes on past it
    EXPECT_TRUE(state.view.imageLoaded);
}

TEST_F(BatchModeTest, AFailedWriteIsToldAndMarksNothing)
{
    startBatch();
    const QString title = window->windowTitle();
    const ReadOnlyFolder readOnly(output.path());
    // Checks that the save folder really cannot be written, so the failed save below comes from
    // the folder and not from the crop.
    ASSERT_FALSE(readOnly.writable());
    save();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("图片未能保存，请检查保存位置是否可以写入、磁盘空间是否足够。"));
    EXPECT_EQ(TaskImageAt(taskPath(), 1).record, QStringLiteral("未截图"));
    EXPECT_EQ(window->windowTitle(), title);
}

TEST_F(BatchModeTest, AnEmptyFolderStartsTheModeAndTheFirstKeyScansAgain)
{
    // Empties the source folder. The mode still starts, but it tells the user that there is
    // nothing to crop.
    for (const QString& name : scanned())
        QFile::remove(source.file(name));
    startBatch();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("待截图文件夹中没有可截图的图片。"));
    key(Qt::Key_D); // still nothing there
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_FALSE(state.view.imageLoaded);
    addPhoto(QStringLiteral("a.jpg"));
    addPhoto(QStringLiteral("b.jpg"));
    key(Qt::Key_D); // any key starts at the first image
    EXPECT_EQ(window->batchModeForTest()->state().task.imageCount, 2);
    EXPECT_EQ(window->batchModeForTest()->state().task.currentPosition, 1);
    EXPECT_TRUE(state.view.imageLoaded);
}

TEST_F(BatchModeTest, TheUsersOwnFileIsNamedAfterItAndTheTaskIsUntouched)
{
    startBatch(0); // named as the source
    TempFolder other;
    other.write(QStringLiteral("张三.2023.jpg"), encodeAs(photoLikePicture(400, 500), "jpeg", 90));
    dialogs.fileAnswers = {other.file(QStringLiteral("张三.2023.jpg"))};
    // The toolbar action answered by fileAnswers opens the user's own file in place of a task
    // image. Under scheme 0 the crop keeps the inner dot of "张三.2023" and only takes the .jpg
    // extension.
    unit<QToolBar>("工具条1")->actions()[1]->trigger();
    QFile taskFile(taskPath());
    ASSERT_TRUE(taskFile.open(QIODevice::ReadOnly));
    // The task file's bytes are read before the save so that the save can be shown to leave them
    // unchanged.
    const QByteArray before = taskFile.readAll();
    taskFile.close();
    save();
    EXPECT_EQ(savedFiles(), QStringList{QStringLiteral("张三.2023.jpg")});
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" 当前文件：张三.2023.jpg  已截图"));
    ASSERT_TRUE(taskFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(taskFile.readAll(), before);
    key(Qt::Key_S); // back to the task's images
    // The user's file was opened while the run was at image 1, so S goes on to task image 2.
    EXPECT_EQ(state.import.imageOrigin, ImageOrigin::BatchTask);
    EXPECT_EQ(window->batchModeForTest()->state().task.currentPosition, 2);
}

// A step refused at either end leaves the user's own file as the picture to
// save: it is named after that file, and no task image is marked.
TEST_F(BatchModeTest, ARefusedStepKeepsTheUsersOwnFile)
{
    TempFolder other;
    other.write(QStringLiteral("自带.jpg"), encodeAs(photoLikePicture(400, 500), "jpeg", 90));
    const struct {
        const char* what;
        int position;
        Qt::Key key;
        const char* message;
    } cases[] = {
        {"D at the first image", 1, Qt::Key_D, "当前已是最初图片"},
        {"A at the last image", 3, Qt::Key_A, "当前已是末位图片"},
        {"S at the last image", 3, Qt::Key_S, "当前已是末位图片"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        // Each case restarts the window and starts a run that is not kept, so the cases share no
        // position.
        startBatch(0, false); // named as the source
        // S steps forward until the run reaches the image that the case refuses from.
        while (window->batchModeForTest()->state().task.currentPosition < c.position)
            key(Qt::Key_S);
        dialogs.fileAnswers = {other.file(QStringLiteral("自带.jpg"))};
        unit<QToolBar>("工具条1")->actions()[1]->trigger();
        ASSERT_EQ(state.import.imageOrigin, ImageOrigin::UserFile);
        dialogs.messages.clear();

        key(c.key);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(state.import.imageOrigin, ImageOrigin::UserFile);
        save();
        EXPECT_EQ(savedFiles(), QStringList{QStringLiteral("自带.jpg")});
        EXPECT_EQ(window->windowTitle(), QStringLiteral(" 当前文件：自带.jpg  已截图"));
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(TaskImageAt(taskPath(), p).record, QStringLiteral("未截图")) << p;
        // Removes this case's crop so the next case's check of savedFiles starts from an empty
        // folder.
        QFile::remove(output.file(QStringLiteral("自带.jpg")));
    }
}

// Sources whose names differ only in the extension, named as their source:
// the second takes the next free suffixed name, and each re-crop, also after
// a restart, replaces only its own file.
TEST_F(BatchModeTest, TwoSourcesOfOneBaseNameKeepTwoCrops)
{
    const struct {
        const char* first;
        const char* second;
        const char* format;
    } pairs[] = {
        {"a.jpg", "a.png", "png"},
        {"a.JPG", "a.jpeg", "jpeg"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.first);
        // Both folders are emptied so that each pair starts without the sources or crops of the
        // previous pair.
        for (const QString& name : scanned())
            QFile::remove(source.file(name));
        for (const QString& name : QDir(output.path()).entryList(QDir::Files))
            QFile::remove(output.file(name));
        // Two pictures that no crop of the other can match.
        source.write(QString::fromUtf8(pair.first), encodeAs(photoLikePicture(600, 800), "jpeg", 90));
        // A solid blue second picture makes its crops easy to tell apart from those of the first
        // source at pixel (80, 100) inside a 160×210 crop.
        QImage blue(600, 800, QImage::Format_RGB32);
        blue.fill(qRgb(0, 0, 255));
        source.write(QString::fromUtf8(pair.second), encodeAs(blue, pair.format, 90));
        open();
        startBatch(0, true); // named as the source
        // The task lists the sources in the folder's order.
        const auto showSource = [&](const char* name) {
            // Positions follow the scan order and start at 1, hence the + 1 on the index into
            // scanned().
            const int position = int(scanned().indexOf(QString::fromUtf8(name))) + 1;
            while (window->batchModeForTest()->state().task.currentPosition < position)
                key(Qt::Key_S);
            while (window->batchModeForTest()->state().task.currentPosition > position)
                key(Qt::Key_D);
            ASSERT_EQ(window->batchModeForTest()->state().task.currentName, QString::fromUtf8(name));
        };
        const auto blueCrop = [&](const QString& file) {
            const QRgb c = DecodeImageFile(output.file(file)).pixel(80, 100);
            return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
        };

        showSource(pair.first);
        save();
        showSource(pair.second);
        save();
        // Both crops use format 0 (.jpg) and the base name "a". The first takes "a.jpg", and the
        // second takes the next free name, "a—1.jpg".
        const QStringList both{QStringLiteral("a.jpg"), QStringLiteral("a—1.jpg")};
        ASSERT_EQ(savedFiles(), both);
        EXPECT_FALSE(blueCrop(QStringLiteral("a.jpg")));
        EXPECT_TRUE(blueCrop(QStringLiteral("a—1.jpg")));

        // Re-cropped, each source replaces its own crop; also after a restart.
        const QByteArray firstCrop = output.read(QStringLiteral("a.jpg"));
        // The run still shows the second source. Saving it again must replace "a—1.jpg", leave
        // "a.jpg" byte for byte unchanged and add no third file.
        save();
        EXPECT_EQ(savedFiles(), both);
        EXPECT_EQ(output.read(QStringLiteral("a.jpg")), firstCrop);
        dialogs.messageAnswers = {MessageAnswer::Yes};
        open();
        clickBatchItem(); // resumed at the second source
        ASSERT_TRUE(window->batchModeForTest()->state().batchActive);
        ASSERT_EQ(window->batchModeForTest()->state().task.currentName, QString::fromUtf8(pair.second));
        // A new width of 150 makes each replaced crop recognisable after the restart.
        unit<SpinEditBox>("像素宽编辑框")->setText(QStringLiteral("150"));
        save();
        showSource(pair.first);
        save();
        EXPECT_EQ(savedFiles(), both);
        EXPECT_EQ(DecodeImageFile(output.file(QStringLiteral("a—1.jpg"))).width(), 150);
        EXPECT_TRUE(blueCrop(QStringLiteral("a—1.jpg")));
        EXPECT_FALSE(blueCrop(QStringLiteral("a.jpg")));
        EXPECT_EQ(DecodeImageFile(output.file(QStringLiteral("a.jpg"))).width(), 150);
        // Ends the mode so that the next pair's startBatch begins a fresh run.
        clickBatchItem(); // the mode ends before the next pair
    }
}

TEST_F(BatchModeTest, TheCropSoundPlaysOnlyWhenChosen)
{
    startBatch();
    save();
    EXPECT_TRUE(sound.played.isEmpty());
    clickBatchItem(Qt::RightButton);
    // Ticks the crop sound in the running mode's window. confirmSettings then keeps the same
    // scheme and presses OK.
    settingsUnit<QCheckBox>("裁切声选择框")->click();
    confirmSettings(2, true);
    save();
    EXPECT_EQ(sound.played, QList<SoundClip>{SoundClip::Crop});
}

TEST_F(BatchModeTest, TheNamePromptNamesTheCropAndHoldsTheKeys)
{
    startBatch(4);
    save();
    auto* prompt = window->findChild<NamePromptWindow*>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("请为刚才截图命名（不需填写扩展名）"));
    // While the name prompt is visible, the navigation keys are unregistered so that typed letters
    // go into the box.
    EXPECT_FALSE(window->batchModeForTest()->state().keysRegistered);
    EXPECT_EQ(TaskImageAt(taskPath(), 1).record, QStringLiteral("已截图")); // marked before it is named
    auto* box = prompt->findChild<QLineEdit*>(QStringLiteral("编辑框1"));
    // "asdf" contains navigation keys. Position 1 afterwards shows that they were typed into the
    // box and did not move the run.
    QTest::keyClicks(box, QStringLiteral("asdf"));
    EXPECT_EQ(window->batchModeForTest()->state().task.currentPosition, 1); // typed, not navigated
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(savedFiles(), QStringList{QStringLiteral("asdf.jpg")});
    EXPECT_TRUE(window->batchModeForTest()->state().keysRegistered);
    key(Qt::Key_A);
    EXPECT_EQ(window->batchModeForTest()->state().task.currentPosition, 2);
}

TEST_F(BatchModeTest, TheSpreadsheetSchemeNamesEachCropAfterTheNextPupil)
{
    startBatch(5); // the name list opens with the mode
    NameListWindow* list = window->nameListForTest()->windowForTest();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("导入EXCEL，按所选单元格文字命名即将截取的图片"));
    dialogs.messages.clear();
    save();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("请先导入EXCEL文件。"));

    // The fixture spreadsheet is picked through the import button, with the file dialog answered
    // from fileAnswers.
    dialogs.fileAnswers = {QStringLiteral(IDPHOTO_FIXTURES "/spreadsheets/class_lists.xlsx")};
    QTest::mouseClick(list->findChild<QWidget*>(QStringLiteral("导入EXCEL按钮")), Qt::LeftButton);
    ASSERT_TRUE(window->nameListForTest()->state().imported);
    save();
    EXPECT_EQ(dialogs.messages.last().text, QStringLiteral("请先点击有文字的单元格作为图片命名，再截图。"));
    EXPECT_TRUE(savedFiles().isEmpty());

    auto* grid = list->findChild<QTableWidget*>(QStringLiteral("导入高表"));
    const int lastRow = grid->rowCount() - 1;
    ASSERT_GT(lastRow, 1);
    // Clicks the first column of the second-to-last row, which makes that cell's text the selected
    // name.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(lastRow - 1, 0)).center());
    const QString secondLast = window->nameListForTest()->state().selectedName;
    const QString last = grid->item(lastRow, 0)->text();
    ASSERT_FALSE(secondLast.isEmpty());
    list->findChild<QCheckBox*>(QStringLiteral("自动下一行选择框"))->setChecked(true);
    const int before = dialogs.messages.size();
    // Trace. With auto next row ticked, the first save names its crop after the second-to-last row
    // and moves to the last row. The second save names its crop after the last row and cannot
    // move, so it warns. The third save reuses the last name and gets the "—1" suffix.
    save();
    EXPECT_EQ(window->nameListForTest()->state().selectedName, last);
    save();
    ASSERT_EQ(dialogs.messages.size(), before + 1);
    EXPECT_EQ(dialogs.messages.last().text, QStringLiteral("EXCEL光标已处于最后一行"));
    save(); // the same name again gets the next free suffix
    QStringList expected{secondLast + QStringLiteral(".jpg"), last + QStringLiteral(".jpg"),
                         last + QStringLiteral("—1.jpg")};
    expected.sort();
    EXPECT_EQ(savedFiles(), expected);

    // Without the list window the save asks; No opens the settings, not modal.
    window->nameListForTest()->closeAndReset();
    save();
    EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("询问"));
    EXPECT_EQ(dialogs.messages.last().text, QStringLiteral("当前批量命名方式需导入EXCEL文件，是否沿用此命名方式？"));
    EXPECT_EQ(dialogs.messages.last().buttons, MessageButtons::YesNo);
    ASSERT_NE(settingsWindowForTest(), nullptr);
    // Opened from a save, the settings window is not modal, unlike the one opened from the
    // status-bar item.
    EXPECT_FALSE(settingsWindowForTest()->isModal());
    settingsWindowForTest()->close();
    QCoreApplication::processEvents();
    dialogs.messageAnswers = {MessageAnswer::Yes};
    save(); // Yes opens the list again
    EXPECT_NE(window->nameListForTest()->windowForTest(), nullptr);
    EXPECT_TRUE(window->nameListForTest()->state().windowOpen);
    EXPECT_EQ(savedFiles().size(), 3);
}

} // namespace

namespace {

// With 打开图片时自动取景 ticked, a batch run turns hand framing into a check
// and a save: every image arrives framed, a picture without a face arrives
// as it always did with the reason in the status bar, and no message stops
// the walk.
TEST_F(BatchModeTest, WithFramingOnArrivalEachImageArrivesFramed)
{
    // Images 2 and 3 are replaced with fixture portraits, while image 1 stays the generated
    // picture. The test expects framing to find no face in it.
    QFile::remove(source.file(QStringLiteral("学生2.jpg")));
    QFile::remove(source.file(QStringLiteral("学生3.jpg")));
    QFile::copy(QStringLiteral(IDPHOTO_FIXTURES "/portraits/grace_hopper.jpg"), source.file(QStringLiteral("学生2.jpg")));
    QFile::copy(QStringLiteral(IDPHOTO_FIXTURES "/portraits/astronaut.jpg"), source.file(QStringLiteral("学生3.jpg")));
    // Framing on arrival is switched on before the run starts, so every image the run loads is
    // framed on arrival.
    window->autoFramerForTest()->stateForTest().onArrival = true;
    startBatch();
    QStringList seen;
    for (int step = 0; step < 3; ++step) {
        const QString name = window->batchModeForTest()->state().task.currentName;
        const double fitted = FitScale(PictureSize(state.view), window->workspaceForTest().image.size());
        // An image counts as framed when its view scale differs from the scale that fits the whole
        // picture by more than 1e-9.
        const bool framed = std::abs(state.view.viewScale - fitted) > 1e-9;
        seen << name + (framed ? QStringLiteral(" framed") : QStringLiteral(" fitted"));
        if (name == QStringLiteral("学生1.jpg")) {
            EXPECT_EQ(unit<QLabel>("状态条1提示")->text(), QStringLiteral("未能识别到人脸，请手动调整采集框。"));
        }
        save();
        if (step < 2)
            key(Qt::Key_S);
    }
    // Sorted because the scan order need not follow the names.
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("学生1.jpg fitted"), QStringLiteral("学生2.jpg framed"),
                                 QStringLiteral("学生3.jpg framed")}));
    EXPECT_EQ(savedFiles().size(), 3);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    // A batch crop carries its print resolution too (300 dpi at 160 × 210).
    const QImage saved(output.file(savedFiles().value(0)));
    // Dots per meter times 0.0254 gives dots per inch. For example, 11811 dots per meter × 0.0254
    // ≈ 300.
    EXPECT_EQ(qRound(saved.dotsPerMeterX() * 0.0254), 300);
}

} // namespace
