// 批量自动取景 as a user drives it: the form (kept for the next window), a
// refusal, a run to its summary and the list of photos that need a person,
// handing them on, and closing while a run goes on.
#include "unattended/framing_batch_window.h"

#include "imaging/face/opencv_face_finder.h"
#include "state/settings.h"
#include "support/class_list_book.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/temp_folder.h"
#include "unattended/photo_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A fixture building one FramingBatchWindow over a temporary folder, with fake dialogs, a fake
// clock and the system face finder. Tests reach its widgets by object name and drive them as a
// user would.
class FramingBatchWindowTest : public ::testing::Test {
protected:
    // Finds a child widget by object name, in the window unless another widget is given. A missing
    // widget records a failure that names it, and null is returned.
    template <typename T>
    T* unit(const char* name, const QWidget* in = nullptr)
    {
        T* found = (in ? in : &window)->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Puts photos in place and sets the form's folders. The run test shows FillPhotoFolder gives
    // five photos: no face is found in 03.jpg and 04.jpg cannot be read. Size type 默认 is chosen,
    // which the hand-over shows to be 160×210.
    void fillFolders()
    {
        FillPhotoFolder(photos());
        QDir().mkpath(save());
        unit<QLineEdit>("照片文件夹编辑框")->setText(photos());
        unit<QLineEdit>("保存文件夹编辑框")->setText(save());
        unit<QComboBox>("取景尺寸类型组合框")->setCurrentText(QStringLiteral("默认"));
    }
    // Starts a run and waits up to 60'000 ms for it to stop. The ASSERT returns only from this
    // helper, so the calling test carries on after a timeout.
    void runToEnd()
    {
        unit<QPushButton>("开始按钮")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.running(); }, 60'000));
    }
    QString photos() const { return folder.file(QStringLiteral("photos")); }
    QString save() const { return folder.file(QStringLiteral("save")); }

    // The members are built in the order they are declared, so folder, dialogs and clock exist
    // before window takes them in its constructor, and they are destroyed after it.
    TempFolder folder;
    FakeDialogs dialogs;
    FakeClock clock;
    // folder.path() serves as the settings folder; the last test reads the saved form from there
    // with ReadSetting.
    FramingBatchWindow window{dialogs, clock, folder.path(), MakeSystemFaceFinder};
};

// The job read straight from the form, first as the window starts, then after every field has been
// changed.
TEST_F(FramingBatchWindowTest, TheFormGivesTheJob)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("批量自动取景"));
    // It starts at 学籍/身份证, JPEG under 50 KB, named as the sources.
    FramingJob job = window.formJob();
    EXPECT_EQ(job.output, QSize(358, 441));
    EXPECT_EQ(job.extension, QStringLiteral(".jpg"));
    EXPECT_EQ(job.jpegLimitKB, 50.0);
    EXPECT_EQ(job.naming, FramingNaming::SameAsSource);
    EXPECT_FALSE(job.backdrop) << "the backdrop is kept";
    EXPECT_EQ(unit<QComboBox>("取景底色组合框")->currentText(), QStringLiteral("不换"));
    // Any size type other than 自定义 fixes the size, so the width box stays disabled until 自定义 is
    // chosen.
    EXPECT_FALSE(unit<QSpinBox>("取景宽度框")->isEnabled()) << "a size type gives the size";
    EXPECT_FALSE(unit<QLineEdit>("取景前缀编辑框")->isEnabled());

    unit<QComboBox>("取景尺寸类型组合框")->setCurrentText(QStringLiteral("自定义"));
    ASSERT_TRUE(unit<QSpinBox>("取景宽度框")->isEnabled());
    unit<QSpinBox>("取景宽度框")->setValue(300);
    unit<QSpinBox>("取景高度框")->setValue(400);
    unit<QComboBox>("取景格式组合框")->setCurrentText(QStringLiteral("PNG"));
    // Choosing PNG disables the JPEG size box, because the limit applies to JPEG only.
    EXPECT_FALSE(unit<QDoubleSpinBox>("取景JPEG大小框")->isEnabled()) << "a limit for JPEG only";
    unit<QComboBox>("取景命名方式组合框")->setCurrentText(QStringLiteral("自定义前缀"));
    ASSERT_TRUE(unit<QLineEdit>("取景前缀编辑框")->isEnabled());
    unit<QLineEdit>("取景前缀编辑框")->setText(QStringLiteral("初一2班-"));
    unit<QSpinBox>("同时处理框")->setValue(3);
    unit<QCheckBox>("接着上次继续选择框")->setChecked(true);
    unit<QComboBox>("取景底色组合框")->setCurrentText(QStringLiteral("红"));
    job = window.formJob();
    // The 红 backdrop gives pure red, 255, 0, 0.
    EXPECT_EQ(job.backdrop, QColor(255, 0, 0));
    EXPECT_EQ(job.output, QSize(300, 400));
    EXPECT_EQ(job.extension, QStringLiteral(".png"));
    EXPECT_EQ(job.naming, FramingNaming::CustomPrefix);
    EXPECT_EQ(job.prefix, QStringLiteral("初一2班-"));
    EXPECT_EQ(job.jobs, 3);
    EXPECT_TRUE(job.resume);
}

// A form that cannot run: the reason is shown in a 提示 box, the path in native separators, and
// nothing starts.
TEST_F(FramingBatchWindowTest, AFormThatCannotRunIsToldAndStartsNothing)
{
    unit<QLineEdit>("照片文件夹编辑框")->setText(folder.file(QStringLiteral("none")));
    unit<QPushButton>("开始按钮")->click();
    EXPECT_FALSE(window.running());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("照片文件夹不存在：%1").arg(QDir::toNativeSeparators(folder.file(QStringLiteral("none")))));

    // Now the folders are valid, but the class-list file does not exist, so a second and different
    // message is shown.
    fillFolders();
    unit<QComboBox>("取景命名方式组合框")->setCurrentText(QStringLiteral("名单逐行"));
    unit<QLineEdit>("名单文件编辑框")->setText(folder.file(QStringLiteral("名单.xlsx")));
    unit<QPushButton>("开始按钮")->click();
    EXPECT_FALSE(window.running());
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1].text,
              QStringLiteral("无法读取名单文件：%1").arg(QDir::toNativeSeparators(folder.file(QStringLiteral("名单.xlsx")))));
}

// The full run. FillPhotoFolder's five photos give 3 saved and 2 exceptions. The progress bar ends
// at 5 of 5, and the exceptions are listed in photo order with their reasons.
TEST_F(FramingBatchWindowTest, ARunEndsWithItsSummaryAndThePhotosThatNeedAPerson)
{
    fillFolders();
    QSignalSpy opened(&window, &FramingBatchWindow::openPhoto);
    QList<HandedTask> handed;
    QObject::connect(&window, &FramingBatchWindow::handToBatchCrop, [&](const HandedTask& task) { handed.append(task); });
    runToEnd();
    EXPECT_EQ(unit<QLabel>("取景结果标签")->text(), QStringLiteral("共 5 张照片，本次保存 3 张，未能取景 2 张。"));
    EXPECT_EQ(unit<QProgressBar>("取景进度条")->value(), 5);
    EXPECT_EQ(unit<QProgressBar>("取景进度条")->maximum(), 5);
    auto* list = unit<QListWidget>("未能取景列表");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("03.jpg：未能识别到人脸"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("04.jpg：无法读取此图片文件"));
    EXPECT_TRUE(QFileInfo::exists(QDir(save()).filePath(QStringLiteral("01.jpg"))));

    // Row 1 is 04.jpg; opening it emits openPhoto with that photo's full path in the source
    // folder.
    list->setCurrentRow(1);
    unit<QPushButton>("在主窗口打开按钮")->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].toString(), QDir(photos()).filePath(QStringLiteral("04.jpg")));

    // The hand-over carries the run's folders and output terms: 160×210 from 默认, .jpg, and the 50
    // KB limit.
    unit<QPushButton>("交给批量截图按钮")->click();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].terms.sourceFolder, photos());
    EXPECT_EQ(handed[0].terms.saveFolder, save());
    ASSERT_EQ(handed[0].pictures.size(), 2);
    EXPECT_EQ(handed[0].pictures[0].name, QStringLiteral("03.jpg"));
    EXPECT_EQ(handed[0].pictures[1].name, QStringLiteral("04.jpg"));
    EXPECT_EQ(handed[0].terms.output, QSize(160, 210));
    EXPECT_EQ(handed[0].terms.extension, QStringLiteral(".jpg"));
    EXPECT_EQ(handed[0].terms.jpegLimitKB, 50.0);
    // Once the run ends, Start is enabled again and Cancel is disabled.
    EXPECT_TRUE(unit<QPushButton>("开始按钮")->isEnabled());
    EXPECT_FALSE(unit<QPushButton>("取消按钮")->isEnabled());
}

// Cancelling with one thread. The summary must end with the cancellation text, and every file
// already saved must be a full 160×210 picture.
TEST_F(FramingBatchWindowTest, CancelStopsAfterThePhotosInHand)
{
    fillFolders();
    unit<QSpinBox>("同时处理框")->setValue(1);
    unit<QPushButton>("开始按钮")->click();
    ASSERT_TRUE(window.running());
    EXPECT_FALSE(unit<QPushButton>("开始按钮")->isEnabled());
    unit<QPushButton>("取消按钮")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.running(); }, 60'000));
    const QString summary = unit<QLabel>("取景结果标签")->text();
    EXPECT_TRUE(summary.endsWith(QStringLiteral("已取消，其余照片未处理。"))) << summary.toStdString();
    // The photos in hand (two for one thread) were finished and saved whole.
    for (const QString& name : QDir(save()).entryList({QStringLiteral("*.jpg")}, QDir::Files))
        EXPECT_EQ(QImage(QDir(save()).filePath(name)).size(), QSize(160, 210)) << name.toStdString();
}

// A class list with a heading row and four names, for five photos. The first Start is answered No,
// the second Yes.
TEST_F(FramingBatchWindowTest, AClassListShortOfThePhotosIsAskedAboutFirst)
{
    fillFolders();
    const QString book = folder.file(QStringLiteral("名单.xlsx"));
    ASSERT_TRUE(WriteClassListBook(book, {QStringLiteral("姓名"), QStringLiteral("王芳"), QStringLiteral("李娜"),
                                          QStringLiteral("张子轩"), QStringLiteral("刘洋")}));
    unit<QComboBox>("取景命名方式组合框")->setCurrentText(QStringLiteral("名单逐行"));
    unit<QLineEdit>("名单文件编辑框")->setText(book);
    // The question joins, one per line, the heading note, the count text (4 names for 5 photos, so
    // from photo 5 on the names are sequence numbers) and the final question.
    const QString question = QStringLiteral("名单第一行“姓名”是表头，已跳过。\n"
                                            "名单有 4 个姓名，照片文件夹中有 5 张照片，数目不一致，第 5 张起的照片将以序号命名。\n"
                                            "仍要开始吗？");

    unit<QPushButton>("开始按钮")->click(); // the fake answers No
    EXPECT_FALSE(window.running());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.messages[0].text, question) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
    // After a No, nothing has been written to the save folder.
    EXPECT_TRUE(QDir(save()).isEmpty());

    // The fake takes its answers from this list; with the list empty it answers No, as the first
    // click showed.
    dialogs.messageAnswers = {MessageAnswer::Yes};
    unit<QPushButton>("开始按钮")->click();
    ASSERT_TRUE(window.running());
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1].text, question);
    // While the run goes on, the result label shows the heading note.
    EXPECT_EQ(unit<QLabel>("取景结果标签")->text(), QStringLiteral("名单第一行“姓名”是表头，已跳过。"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.running(); }, 60'000));
    // 01 and 02 take the first rows, 03 and 04 need a person, 05 is past the list.
    QStringList saved = QDir(save()).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    saved.sort();
    // Photo 5 is past the four names, so it is named by its position padded to four digits:
    // 0005.jpg.
    QStringList expected{QStringLiteral("0005.jpg"), QStringLiteral("李娜.jpg"), QStringLiteral("王芳.jpg")};
    expected.sort();
    EXPECT_EQ(saved, expected) << saved.join(u'|').toStdString();
}

// Calls showSummary directly, with no run. The hand-over must take its terms from the job passed
// in, not from the form, and each exception's third field becomes the picture's intendedName.
TEST_F(FramingBatchWindowTest, TheExceptionsAreHandedOverWithTheNamesTheRunWouldHaveGiven)
{
    FramingJob job;
    job.sourceFolder = photos();
    job.saveFolder = save();
    job.output = QSize(300, 400);
    job.extension = QStringLiteral(".png");
    job.jpegLimitKB = 30;
    FramingSummary summary;
    summary.total = 5;
    summary.saved = 3;
    summary.exceptions = {{QStringLiteral("03.jpg"), QStringLiteral("未能识别到人脸"), QStringLiteral("张三.png")},
                          {QStringLiteral("04.jpg"), QStringLiteral("无法读取此图片文件"), QStringLiteral("李四.png")}};
    window.showSummary(job, summary);
    QList<HandedTask> handed;
    QObject::connect(&window, &FramingBatchWindow::handToBatchCrop, [&](const HandedTask& task) { handed.append(task); });
    unit<QPushButton>("交给批量截图按钮")->click();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].terms.output, QSize(300, 400));
    EXPECT_EQ(handed[0].terms.extension, QStringLiteral(".png"));
    EXPECT_EQ(handed[0].terms.jpegLimitKB, 30.0);
    ASSERT_EQ(handed[0].pictures.size(), 2);
    EXPECT_EQ(handed[0].pictures[0].intendedName, QStringLiteral("张三.png"));
    EXPECT_EQ(handed[0].pictures[1].intendedName, QStringLiteral("李四.png"));
}

// The backdrop box is disabled while a run goes on and enabled again when it ends.
TEST_F(FramingBatchWindowTest, TheBackdropBoxIsGreyWhileARunGoesOn)
{
    fillFolders();
    auto* backdrop = unit<QComboBox>("取景底色组合框");
    EXPECT_TRUE(backdrop->isEnabled());
    unit<QPushButton>("开始按钮")->click();
    ASSERT_TRUE(window.running());
    EXPECT_FALSE(backdrop->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.running(); }, 60'000));
    EXPECT_TRUE(backdrop->isEnabled());
}

TEST_F(FramingBatchWindowTest, ClosingWhileARunGoesOnAsksOnceAndClosesWhenThePhotosInHandAreDone)
{
    // The user closes three times while the run goes on: after a no each
    // close asks again; after a yes, or a 取消 given before, none does.
    struct Case {
        // Names the case in failure messages.
        const char* what;
        bool cancelFirst;
        QList<MessageAnswer> answers;
        // How many times the user is asked across the three closes.
        qsizetype questions;
        bool closes;
    };
    const Case cases[] = {
        {"no: the run goes on", false, {MessageAnswer::No, MessageAnswer::No, MessageAnswer::No}, 3, false},
        {"yes: stops, then closes", false, {MessageAnswer::Yes}, 1, true},
        {"取消 given already: nothing to ask", true, {}, 0, true},
    };
    fillFolders();
    unit<QSpinBox>("同时处理框")->setValue(1);
    // The same window serves every case: messages are cleared, and the window is shown again
    // because the case before it may have closed it.
    for (const Case& c : cases) {
        dialogs.messages.clear();
        dialogs.messageAnswers = c.answers;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.what;
        unit<QPushButton>("开始按钮")->click();
        ASSERT_TRUE(window.running()) << c.what;
        if (c.cancelFirst)
            unit<QPushButton>("取消按钮")->click();
        window.close();
        // Escape counts as a close; the No case's three questions come from the two close calls
        // and this key.
        QTest::keyClick(&window, Qt::Key_Escape);
        window.close();
        ASSERT_EQ(dialogs.messages.size(), c.questions) << c.what;
        for (const ShownMessage& m : dialogs.messages) {
            EXPECT_EQ(m.title, QStringLiteral("询问：")) << c.what;
            EXPECT_EQ(m.text, QStringLiteral("批量自动取景尚未完成，是否停止并关闭窗口？（手头的照片完成后关闭）")) << c.what;
            EXPECT_EQ(m.icon, MessageIcon::Question) << c.what;
            EXPECT_EQ(m.buttons, MessageButtons::YesNo) << c.what;
        }
        // Straight after the closes the window is still visible, because it waits for the photos
        // in hand.
        EXPECT_TRUE(window.isVisible()) << c.what << ": the photos in hand are not done yet";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.running(); }, 60'000)) << c.what;
        // In the No case the run finishes by itself, the window stays open, and the summary has no
        // cancellation text.
        EXPECT_EQ(window.isVisible(), !c.closes) << c.what;
        const QString summary = unit<QLabel>("取景结果标签")->text();
        EXPECT_EQ(summary.endsWith(QStringLiteral("已取消，其余照片未处理。")), c.closes) << summary.toStdString();
    }
}

// The run ends while the question is up: a yes then closes the window at once.
TEST_F(FramingBatchWindowTest, AYesGivenAfterTheRunHasEndedClosesAtOnce)
{
    fillFolders();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    unit<QPushButton>("开始按钮")->click();
    ASSERT_TRUE(window.running());
    dialogs.messageAnswers = {MessageAnswer::Yes};
    // The fake's answer waits until the run has ended, so the Yes arrives when there is nothing
    // left to stop.
    dialogs.beforeAnswer = [this] { ASSERT_TRUE(QTest::qWaitFor([&] { return !window.running(); }, 60'000)); };
    window.close();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_FALSE(window.isVisible());
    // The summary is the full result, not the cancelled one, because the run ended before the Yes.
    EXPECT_EQ(unit<QLabel>("取景结果标签")->text(), QStringLiteral("共 5 张照片，本次保存 3 张，未能取景 2 张。"));
}

// Closing the window saves the form to the settings folder, and a new window built over that
// folder reads it back.
TEST_F(FramingBatchWindowTest, TheFormIsKeptForTheNextWindow)
{
    fillFolders();
    unit<QComboBox>("取景尺寸类型组合框")->setCurrentText(QStringLiteral("自定义"));
    unit<QSpinBox>("取景宽度框")->setValue(300);
    unit<QSpinBox>("取景高度框")->setValue(400);
    unit<QComboBox>("取景格式组合框")->setCurrentText(QStringLiteral("PNG"));
    unit<QDoubleSpinBox>("取景JPEG大小框")->setValue(35.5);
    unit<QComboBox>("取景底色组合框")->setCurrentText(QStringLiteral("红"));
    unit<QComboBox>("取景命名方式组合框")->setCurrentText(QStringLiteral("名单逐行"));
    unit<QLineEdit>("取景前缀编辑框")->setText(QStringLiteral("初一2班-"));
    unit<QLineEdit>("名单文件编辑框")->setText(folder.file(QStringLiteral("名单.xlsx")));
    unit<QLineEdit>("名单工作表编辑框")->setText(QStringLiteral("初一(2)班"));
    unit<QLineEdit>("名单起始单元格编辑框")->setText(QStringLiteral("B2"));
    unit<QSpinBox>("同时处理框")->setValue(3);
    window.show();
    window.close();
    // The backdrop is stored as hex without '#': red is "FF0000", under the section 批量自动取景.
    EXPECT_EQ(ReadSetting(folder.path(), QStringLiteral("批量自动取景"), QStringLiteral("底色")), QStringLiteral("FF0000"));

    FramingBatchWindow next{dialogs, clock, folder.path(), MakeSystemFaceFinder};
    // The folders come back in native separators.
    EXPECT_EQ(unit<QLineEdit>("照片文件夹编辑框", &next)->text(), QDir::toNativeSeparators(photos()));
    EXPECT_EQ(unit<QLineEdit>("保存文件夹编辑框", &next)->text(), QDir::toNativeSeparators(save()));
    EXPECT_EQ(unit<QComboBox>("取景尺寸类型组合框", &next)->currentText(), QStringLiteral("自定义"));
    EXPECT_EQ(unit<QComboBox>("取景底色组合框", &next)->currentText(), QStringLiteral("红"));
    EXPECT_EQ(unit<QComboBox>("取景命名方式组合框", &next)->currentText(), QStringLiteral("名单逐行"));
    EXPECT_EQ(unit<QLineEdit>("名单文件编辑框", &next)->text(),
              QDir::toNativeSeparators(folder.file(QStringLiteral("名单.xlsx"))));
    EXPECT_EQ(unit<QLineEdit>("名单工作表编辑框", &next)->text(), QStringLiteral("初一(2)班"));
    EXPECT_EQ(unit<QLineEdit>("名单起始单元格编辑框", &next)->text(), QStringLiteral("B2"));
    const FramingJob job = next.formJob();
    EXPECT_EQ(job.output, QSize(300, 400));
    EXPECT_EQ(job.extension, QStringLiteral(".png"));
    EXPECT_EQ(job.jpegLimitKB, 35.5);
    EXPECT_EQ(job.backdrop, QColor(255, 0, 0));
    EXPECT_EQ(job.naming, FramingNaming::ClassList);
    // The prefix is kept even though the chosen naming is the class list.
    EXPECT_EQ(job.prefix, QStringLiteral("初一2班-"));
    EXPECT_EQ(job.jobs, 3);

    // A run's start keeps the form too.
    unit<QComboBox>("取景命名方式组合框")->setCurrentText(QStringLiteral("序号"));
    unit<QComboBox>("取景底色组合框")->setCurrentText(QStringLiteral("不换"));
    // Starting the run saves the form without a close, so the third window sees 序号 and no
    // backdrop.
    runToEnd();
    FramingBatchWindow third{dialogs, clock, folder.path(), MakeSystemFaceFinder};
    EXPECT_EQ(third.formJob().naming, FramingNaming::Sequence);
    EXPECT_FALSE(third.formJob().backdrop);
}

} // namespace
