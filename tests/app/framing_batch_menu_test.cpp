// 工具 → 批量自动取景… in the main window: the window opens, and the photos
// it could not frame open in the view or become batch crop's task, without
// losing batch crop's own unfinished task unless the user says so.
#include "batch/batch_crop_mode.h"
#include "batch/task_file.h"
#include "naming/kept_settings.h"
#include "state/settings.h"
#include "support/main_window_fixture.h"
#include "unattended/framing_batch_window.h"
#include "unattended/photo_folder.h"

#include <QAction>
#include <QFile>
#include <QImageReader>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Fixture over the main window that reaches the framing window, the temp folder's photo and save
// subfolders, and the task and settings files that batch crop reads from the settings folder. Its
// helpers stage an unfinished batch crop task and the end of a framing run.
class FramingBatchMenuTest : public MainWindowFixture {
protected:
    // findChild gives the first FramingBatchWindow under the main window, or null.
    // TheMenuShowsTheWindow expects it to exist, hidden, before the menu item is ever triggered.
    FramingBatchWindow* framingWindow() { return window->findChild<FramingBatchWindow*>(); }
    QString photos() const { return folder.file(QStringLiteral("photos")); }
    QString save() const { return folder.file(QStringLiteral("save")); }
    // Resolved from the settings folder on each call, so it names the same file before and after
    // open() starts the window again.
    QString task() const { return TaskFilePath(state.main.settingsFolder); }
    QString settingsFile() const { return QDir(state.main.settingsFolder).filePath(kSettingsFileName); }
    // A missing or unreadable file gives an empty array, so a before-and-after comparison still
    // works. The tests use it to prove that answering No left both files byte for byte as they
    // were.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Batch crop's own run, kept for another day: three photos of another
    // folder into another save folder as BMP, the first cropped, at the second.
    void keepManualTask()
    {
        BatchCropSettings own;
        own.namingIndex = 0;
        own.sourceFolder = folder.file(QStringLiteral("own"));
        own.saveFolder = folder.file(QStringLiteral("own-save"));
        own.outputExtension = QStringLiteral(".BMP");
        FillPhotoFolder(own.sourceFolder, false);
        QDir().mkpath(own.saveFolder);
        // Any earlier task is removed first, so the created task holds exactly these three names.
        // The loop in AHandedOverExceptionIsSavedWhereTheRunWouldHavePutIt calls this helper again
        // each round.
        QFile::remove(task());
        // A failed ASSERT here returns from this helper only, not from the test. The same
        // three-value list is checked again after a hand-over, to show that these kept settings
        // were not overwritten.
        ASSERT_TRUE(WriteSettings(state.main.settingsFolder, kBatchSection,
                                  BatchSettingsToKeep(own, true, {QStringLiteral("160"), QStringLiteral("210"), {}})));
        CreateTaskFile(task(), {QStringLiteral("01.jpg"), QStringLiteral("02.jpg"), QStringLiteral("05.jpg")});
        // Index 1 is the first name, so 2 of the 3 images stay uncropped. That is the count the
        // replace question quotes.
        MarkTaskImageDone(task(), 1);
        ASSERT_TRUE(WriteIniValue(task(), QStringLiteral("批截位置"), QStringLiteral("批截位置"), QStringLiteral("2")));
        open(); // the program starts again with them
    }
    // The end of a run whose exceptions are 01.jpg and 03.jpg (both pictures
    // a person can frame), with the names the run would have given them.
    void endRun(const QString& extension, QSize output, double limitKB, const QStringList& intendedNames)
    {
        FillPhotoFolder(photos());
        QDir().mkpath(save());
        FramingJob job;
        job.sourceFolder = photos();
        job.saveFolder = save();
        job.output = output;
        job.extension = extension;
        job.jpegLimitKB = limitKB;
        FramingSummary summary;
        summary.total = 5;
        summary.saved = 3;
        // intendedNames.value gives an empty string past the end of the list, so a caller that
        // passes one name leaves 03.jpg with no intended name.
        summary.exceptions = {{QStringLiteral("01.jpg"), QStringLiteral("无法压缩到限定的文件大小"), intendedNames.value(0)},
                              {QStringLiteral("03.jpg"), QStringLiteral("未能识别到人脸"), intendedNames.value(1)}};
        // The menu item is triggered first so the window is shown. Then showSummary fills it as if
        // a run of five photos had just ended with three saved.
        toolsItem(QStringLiteral("批量自动取景…"))->trigger();
        framingWindow()->showSummary(job, summary);
    }
    // Clicked once per hand-over attempt; the tests queue the dialog answer before each click.
    void handOver() { framingWindow()->findChild<QPushButton*>(QStringLiteral("交给批量截图按钮"))->click(); }

    // One temporary folder per test holds photos, save, own and own-save.
    TempFolder folder;
};

// The framing window must exist hidden from the start and become visible only through the menu
// item.
TEST_F(FramingBatchMenuTest, TheMenuShowsTheWindow)
{
    QAction* item = toolsItem(QStringLiteral("批量自动取景…"));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(framingWindow(), nullptr);
    EXPECT_FALSE(framingWindow()->isVisible());
    item->trigger();
    EXPECT_TRUE(framingWindow()->isVisible());
}

TEST_F(FramingBatchMenuTest, APhotoToLookAtOpensInTheView)
{
    FillPhotoFolder(photos());
    // The signal is emitted directly, as the window would for a photo the user asks to look at.
    // The main window must load it into the view at the photo's own size.
    emit framingWindow()->openPhoto(QDir(photos()).filePath(QStringLiteral("03.jpg")));
    ASSERT_TRUE(state.view.imageLoaded);
    EXPECT_EQ(state.view.currentPicture.size(), QImage(QDir(photos()).filePath(QStringLiteral("03.jpg"))).size());
}

TEST_F(FramingBatchMenuTest, ThePhotosHandedOnBecomeBatchCropsTask)
{
    FillPhotoFolder(photos());
    QDir().mkpath(save());
    // The job carries the two folders and an output size of 358 by 441, and each exception pairs a
    // photo with the name it would have been saved under. No unfinished task is staged here, so no
    // question is expected.
    emit framingWindow()->handToBatchCrop(
        {{photos(), save(), QSize(358, 441), QStringLiteral(".jpg"), 50},
         {{QStringLiteral("03.jpg"), QStringLiteral("03.jpg")}, {QStringLiteral("04.jpg"), QStringLiteral("04.jpg")}}});
    EXPECT_TRUE(window->batchModeForTest()->state().batchActive);
    EXPECT_EQ(state.frame.frameWidth, 358);
    EXPECT_EQ(state.frame.frameHeight, 441);
    // The task's folders are its own: batch crop's settings stay.
    const std::optional<HandedTaskTerms> terms = StoredHandedTerms(task());
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->sourceFolder, photos());
    EXPECT_EQ(terms->saveFolder, save());
    EXPECT_EQ(window->batchModeForTest()->state().settings.sourceFolder, QString());
    EXPECT_EQ(window->batchModeForTest()->state().settings.saveFolder, QString());
    // Task positions are one-based: image 1 is the first exception and image 2 the second.
    EXPECT_EQ(StoredImageCount(task()), 2);
    EXPECT_EQ(TaskImageAt(task(), 1).name, QStringLiteral("03.jpg"));
    EXPECT_EQ(TaskImageAt(task(), 2).name, QStringLiteral("04.jpg"));
    // The first of them is shown, as a batch step shows it.
    ASSERT_TRUE(state.view.imageLoaded);
    // The title is the one a batch step shows for an image not yet cropped.
    EXPECT_EQ(window->windowTitle(), TaskImageTitle(QStringLiteral("03.jpg"), kNotCroppedRecord));
}

TEST_F(FramingBatchMenuTest, HandingOverAsksBeforeReplacingAnUnfinishedTask)
{
    keepManualTask();
    const QByteArray taskBefore = bytesOf(task());
    const QByteArray settingsBefore = bytesOf(settingsFile());
    const BatchCropSettings ownBefore = window->batchModeForTest()->state().settings;
    endRun(QStringLiteral(".jpg"), QSize(300, 400), 20, {QStringLiteral("张三.jpg"), QStringLiteral("李四.jpg")});

    // Queued answers are consumed in order by the questions the window asks; here the single
    // question gets No.
    dialogs.messageAnswers = {MessageAnswer::No};
    handOver();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("询问："));
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("批量截图上次的任务尚未完成（还有 2 张图片未截图），是否以未能取景的照片替换该任务？"));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
    // After No nothing may be written: the task and settings files, the in-memory folders and
    // batch mode all stay as staged.
    EXPECT_TRUE(bytesOf(task()) == taskBefore) << "the task file changed";
    EXPECT_TRUE(bytesOf(settingsFile()) == settingsBefore) << "the settings file changed";
    EXPECT_EQ(window->batchModeForTest()->state().settings.sourceFolder, ownBefore.sourceFolder);
    EXPECT_EQ(window->batchModeForTest()->state().settings.saveFolder, ownBefore.saveFolder);
    EXPECT_FALSE(window->batchModeForTest()->state().batchActive);
    EXPECT_TRUE(framingWindow()->isVisible()) << "the exceptions stay to be handed over later";

    dialogs.messages.clear();
    dialogs.messageAnswers = {MessageAnswer::Yes};
    // The same exceptions are handed over again, and this time Yes replaces the task. The window
    // hides, the task holds 01.jpg and 03.jpg in exception order, and the frame takes the run's
    // 300 by 400 output.
    handOver();
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_FALSE(framingWindow()->isVisible());
    ASSERT_TRUE(window->batchModeForTest()->state().batchActive);
    EXPECT_EQ(StoredImageCount(task()), 2);
    EXPECT_EQ(TaskImageAt(task(), 1).name, QStringLiteral("01.jpg"));
    EXPECT_EQ(TaskImageAt(task(), 2).name, QStringLiteral("03.jpg"));
    EXPECT_EQ(window->windowTitle(), TaskImageTitle(QStringLiteral("01.jpg"), kNotCroppedRecord));
    EXPECT_EQ(state.frame.frameWidth, 300);
    EXPECT_EQ(state.frame.frameHeight, 400);
    // Batch crop's own settings are kept for its own runs.
    for (const auto& [key, value] : BatchSettingsToKeep(ownBefore, true, {QStringLiteral("160"), QStringLiteral("210"), {}}))
        EXPECT_EQ(ReadSetting(state.main.settingsFolder, kBatchSection, key), value) << key.toStdString();

    // Past the last exception: no other photo of the folder is added.
    dialogs.messages.clear();
    // The first Next moves from 01.jpg to 03.jpg. The second, at the last image, only shows the
    // one notice and leaves both the stored and the in-memory counts at 2.
    window->batchModeForTest()->navigate(NavigationDirection::Next);
    EXPECT_EQ(window->windowTitle(), TaskImageTitle(QStringLiteral("03.jpg"), kNotCroppedRecord));
    window->batchModeForTest()->navigate(NavigationDirection::Next);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("当前已是末位图片"));
    EXPECT_EQ(StoredImageCount(task()), 2);
    EXPECT_EQ(window->batchModeForTest()->state().task.imageCount, 2);
}

TEST_F(FramingBatchMenuTest, AHandedOverExceptionIsSavedWhereTheRunWouldHavePutIt)
{
    // Each case gives one framing run's format, output size, JPEG limit in KB, the name the run
    // meant for 01.jpg, and the format name QImageReader should report for the saved file.
    struct Case {
        const char* extension;
        QSize output;
        double limitKB;
        const char* intendedName;
        QByteArray format;
    };
    for (const Case& c : {Case{".jpg", QSize(300, 400), 15, "张三.jpg", "jpeg"},
                          Case{".png", QSize(200, 250), 50, "李四.png", "png"}}) {
        // Each round stages the manual task again and answers Yes, so every hand-over replaces an
        // unfinished task.
        keepManualTask();
        dialogs.messageAnswers = {MessageAnswer::Yes};
        // Only one intended name is given, so only 01.jpg has one; it is the first image and the
        // only one cropped.
        endRun(QString::fromUtf8(c.extension), c.output, c.limitKB, {QString::fromUtf8(c.intendedName)});
        handOver();
        ASSERT_TRUE(window->batchModeForTest()->state().batchActive) << c.extension;
        dialogs.messages.clear();
        // Crops the current image, 01.jpg, which must save without any message.
        window->cropAndSave();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << c.extension << ": " << dialogs.messages.value(0).text.toStdString();
        const QString saved = QDir(save()).filePath(QString::fromUtf8(c.intendedName));
        QImageReader reader(saved);
        EXPECT_EQ(reader.format(), c.format) << c.extension;
        EXPECT_EQ(reader.size(), c.output) << c.extension;
        if (c.format == "jpeg") {
            // Only JPEG has a size limit: 15 KB means at most 15 × 1024 = 15360 bytes.
            EXPECT_LE(QFileInfo(saved).size(), qint64(c.limitKB * 1024)) << c.extension;
        }
        // The save folder holds just the intended file, and batch crop's own save folder stays
        // empty. So the run's terms, not the kept settings, chose the place and the name.
        EXPECT_EQ(QDir(save()).entryList(QDir::Files), QStringList{QString::fromUtf8(c.intendedName)}) << c.extension;
        EXPECT_TRUE(QDir(folder.file(QStringLiteral("own-save"))).isEmpty()) << c.extension;
        EXPECT_EQ(TaskImageAt(task(), 1).record, kCroppedRecord) << c.extension;
        // Removed so the next case's file is the only one there; endRun creates the folder again.
        QDir(save()).removeRecursively();
    }
}

TEST_F(FramingBatchMenuTest, AHandedOverTaskResumedAnotherDayKeepsItsTerms)
{
    keepManualTask();
    dialogs.messageAnswers = {MessageAnswer::Yes};
    endRun(QStringLiteral(".png"), QSize(200, 250), 50, {QStringLiteral("张三.png"), QStringLiteral("李四.png")});
    handOver();
    ASSERT_TRUE(window->batchModeForTest()->state().batchActive);
    // Moves to 03.jpg, so the task is left at its second image.
    window->batchModeForTest()->navigate(NavigationDirection::Next);

    // Starts the window again over the same settings folder, as a later launch would.
    open();
    dialogs.messages.clear();
    dialogs.messageAnswers = {MessageAnswer::Yes}; // 是否沿用上次批量截图设置，并继续上次操作？
    window->batchModeForTest()->enterBatchCrop();
    // Exactly one message, the resume question, is expected. On failure the second message is
    // printed, or an empty text when there is none.
    ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.value(1).text.toStdString();
    EXPECT_EQ(window->windowTitle(), TaskImageTitle(QStringLiteral("03.jpg"), kNotCroppedRecord));
    // The frame size comes back from the handed terms, 200 by 250, and not from batch crop's kept
    // settings.
    EXPECT_EQ(state.frame.frameWidth, 200);
    EXPECT_EQ(state.frame.frameHeight, 250);
    window->cropAndSave();
    // 03.jpg is saved under its intended name at the run's output size.
    EXPECT_EQ(QImageReader(QDir(save()).filePath(QStringLiteral("李四.png"))).size(), QSize(200, 250));
    window->batchModeForTest()->navigate(NavigationDirection::Next);
    EXPECT_EQ(dialogs.messages.last().text, QStringLiteral("当前已是末位图片"));
    EXPECT_EQ(StoredImageCount(task()), 2);
}

} // namespace
