// Fast capture end to end in the real windows: every shot's file, its
// pixels and its name, the folder and name-list checks, the kept settings
// and the once-per-run question.
#include "camera/capture_devices.h"
#include "support/camera_fixture.h"
#include "workspace/auto_framer.h"

#include "batch/batch_crop_mode.h"
#include "camera/camera_preview.h"
#include "camera/face_follow.h"
#include "camera/fast_capture.h"
#include "imaging/decode/image_decoder.h"
#include "imaging/encode_crop.h"
#include "naming/name_list.h"
#include "naming/name_list_window.h"
#include "naming/name_prompt.h"
#include "naming/name_prompt_window.h"
#include "platform/synthetic_capture_device.h"
#include "state/naming_schemes.h"
#include "state/settings.h"
#include "support/portraits.h"
#include "workspace/crop_and_save.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// Fixture for fast-capture tests. It points the save folder at a fresh temporary folder, and
// openFastCapture writes the given still to a file so the synthetic camera can show it.
// expectedShot then rebuilds, from that still, the pixels a shot should hold, and savedFiles and
// fastSetting read back what reached disk. Tests change the camera state's fast settings directly
// between shots, so each shot uses whatever stands in that state at the time.
class FastCaptureTest : public CameraFixture {
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        // Every test counts or decodes files in this folder, so set-up stops here if it was not
        // made.
        ASSERT_TRUE(QDir(out.path()).exists());
        FastCaptureSettings& fast = window->cameraForTest()->state().fast;
        fast.fastSaveDir = out.path();
        fast.fastExtension = QStringLiteral(".PNG");
        // Scheme 1 numbers shots in turn, which gives 0001.png, 0002.png and so on. The extension
        // is set in capitals, yet the files come out with it in lower case.
        fast.fastNamingMode = FastNamingSchemes()[1];
    }

    // Opens the camera window on a still picture and switches fast capture on.
    void openFastCapture(const QImage& still)
    {
        // The synthetic device takes its picture by path, so the still must be on disk before the
        // camera opens.
        ASSERT_TRUE(still.save(pictures.file(QStringLiteral("still.png"))));
        // The factory is installed before openCamera so that the camera is built on this device.
        // The raw pointer is copied out before ownership passes into the unique_ptr, and it is
        // usable only while the camera keeps the device.
        makeCameraDevice = [this] {
            std::unique_ptr<SyntheticCaptureDevice> device = MakeSyntheticCaptureDevice(
                {SyntheticCameraRequest::Kind::Still, pictures.file(QStringLiteral("still.png"))});
            synthetic = device.get();
            return std::unique_ptr<CaptureDevice>(std::move(device));
        };
        ASSERT_NE(openCamera(), nullptr);
        ASSERT_EQ(cameraUnit<QPushButton>("拍照按钮")->text(), QStringLiteral("拍 照"));
        // tickFastCapture clicks the check box, so it toggles the mode. Calling it once more later
        // switches fast capture off.
        tickFastCapture();
    }

    void tickFastCapture() { QTest::mouseClick(cameraUnit<QCheckBox>("启用速拍选择框"), Qt::LeftButton); }

    // The indices the tests use are 0 for time-stamped names, 1 for numbered, 2 for prefix plus
    // number, 3 for a name prompt and 4 for the spreadsheet list.
    void useScheme(int index) { window->cameraForTest()->state().fast.fastNamingMode = FastNamingSchemes()[index]; }

    QStringList savedFiles() const
    {
        // Only files are listed, so a folder made inside does not count. They are sorted by name,
        // so comparisons against ordered lists hold.
        return QDir(out.path()).entryList(QDir::Files, QDir::Name);
    }

    QString fastSetting(const QString& key) const
    {
        // The value is read from the settings on disk, so a test sees what was actually persisted,
        // not what is held in memory.
        return ReadSetting(state.main.settingsFolder, kFastSection, key);
    }

    FastCaptureSettingsWindow* settingsWindowForTest() { return window->cameraForTest()->fastCaptureForTest().settingsWindowForTest(); }

    // What the preview shows of `still` under a frame at the preview frame's place.
    QImage expectedShot(const QImage& still)
    {
        // Mirrors the preview. The still is scaled to the preview size without keeping its aspect,
        // and then the frame-sized rectangle at the preview frame's place is cut out. Both
        // conversions to RGB32 leave the result in the same format as a decoded shot.
        CameraWindow* w = cameraWindow();
        const PreviewSize p = w->previewSize();
        const QImage shown = still.convertToFormat(QImage::Format_RGB32)
                                 .scaled(p.width, p.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
        const CameraState& cameraState = window->cameraForTest()->state();
        // The preview frame's place is kept in the camera window's coordinates, so the preview
        // widget's position is subtracted first. For example, a frame at (120, 40) over a preview
        // at (100, 30) cuts from (20, 10) of the shown picture.
        const QPoint inPreview = QPoint(cameraState.previewFrameX, cameraState.previewFrameY) - cameraUnit("视频设备1")->pos();
        return shown.copy(QRect(inPreview, QSize(state.frame.frameWidth, state.frame.frameHeight)));
    }

    // Folder the shots are saved into.
    TempFolder out;
    // Holds the still file that the synthetic camera reads.
    TempFolder pictures;
    SyntheticCaptureDevice* synthetic = nullptr; // the device openFastCapture made
};

// Three shots come out as three numbered files. The middle one must match, pixel for pixel, the
// frame's part of the smoothly scaled preview at the default 160 × 210 frame.
TEST_F(FastCaptureTest, EachShotWritesThePixelsUnderThePreviewFrameNumberedInTurn)
{
    const QImage still = patternPicture({800, 600});
    openFastCapture(still);
    ASSERT_TRUE(window->cameraForTest()->state().fastCaptureOn);
    const QImage expected = expectedShot(still);
    for (int i = 0; i < 3; ++i)
        shoot();
    EXPECT_EQ(savedFiles(), (QStringList{QStringLiteral("0001.png"), QStringLiteral("0002.png"),
                                         QStringLiteral("0003.png")}));
    // Both sides are brought to RGB32 before comparing, so the comparison is not thrown off by the
    // format the decoder returns.
    const QImage written = DecodeImageFile(out.file(QStringLiteral("0002.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), QSize(160, 210));
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(sound.played.isEmpty()); // no shutter unless chosen
    EXPECT_FALSE(state.view.imageLoaded); // the main window is not touched
}

TEST_F(FastCaptureTest, WhatLiesOutsideTheLivePictureComesOutInTheBackgroundColour)
{
    openFastCapture(patternPicture({640, 480}));
    auto* up = cameraUnit<QPushButton>("拍图上移按钮");
    QTest::mousePress(up, Qt::LeftButton);
    moveTicks(9 + 80); // 81 pixels up: the frame's top 16 rows lie above the preview
    QTest::mouseRelease(up, Qt::LeftButton);
    // Counts how many frame rows lie above the preview widget. Those rows have no live picture
    // under them.
    const int above = cameraUnit("视频设备1")->y() - window->cameraForTest()->state().previewFrameY;
    ASSERT_GT(above, 0);
    shoot();
    const QImage written = DecodeImageFile(out.file(QStringLiteral("0001.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), QSize(160, 210));
    // The fill colour is the camera window palette's Window colour.
    const QRgb background = cameraWindow()->palette().color(QPalette::Window).rgb();
    // The boundary is checked in one column: the last row above the picture must be background and
    // the first row on it must not be.
    EXPECT_EQ(written.pixel(10, above - 1), background);
    EXPECT_NE(written.pixel(10, above), background);
}

// Runs one shot or two through each of the first four naming schemes, switching schemes between
// shots.
TEST_F(FastCaptureTest, EachSchemeNamesTheShot)
{
    openFastCapture(patternPicture({640, 480}));
    window->cameraForTest()->state().fast.fastExtension = QStringLiteral(".JPG");

    useScheme(0); // two shots within one second both keep their file
    shoot();
    shoot();
    // Both names come from the same second. The second name carries a suffix instead of
    // overwriting the first file.
    EXPECT_EQ(savedFiles(), (QStringList{QStringLiteral("2023-12-5 9-7-3.jpg"), QStringLiteral("2023-12-5 9-7-3—1.jpg")}));

    useScheme(2);
    // The prefix is used exactly as typed, space included, in front of the four-digit number.
    window->cameraForTest()->state().fast.fastCustomPrefix = QStringLiteral("三 班");
    shoot();
    EXPECT_TRUE(savedFiles().contains(QStringLiteral("三 班0001.jpg")));

    useScheme(3); // the shot waits in the temporary file for its name
    shoot();
    // The prompt opens as a child of the camera window. Until a name is committed, the picture
    // waits in a temporary file in the settings folder.
    auto* prompt = cameraWindow()->findChild<NamePromptWindow*>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->windowTitle(), kFastPromptTitle);
    EXPECT_TRUE(QFileInfo::exists(state.main.settingsFolder + QStringLiteral("/临时C.jpg")));
    prompt->findChild<QLineEdit*>(QStringLiteral("编辑框1"))->setText(QStringLiteral("李四"));
    // Committing with OK moves the temporary shot into the save folder under the typed name, with
    // the current extension.
    ASSERT_TRUE(prompt->commitName(NameCommit::OkButton));
    EXPECT_TRUE(savedFiles().contains(QStringLiteral("李四.jpg")));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Follows the spreadsheet scheme's checks in order: the question, an unopened list, a list with
// nothing imported, then no cell chosen. Only once a cell is chosen does a shot write a file named
// from it and move the selection one row down.
TEST_F(FastCaptureTest, TheSpreadsheetSchemeChecksTheListAndAdvancesAfterEachShot)
{
    openFastCapture(patternPicture({640, 480}));
    useScheme(4);
    shoot(); // no list window: asked; No opens the settings
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("询问"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("当前批量命名方式需导入EXCEL文件，是否沿用此命名方式？"));
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
    ASSERT_NE(settingsWindowForTest(), nullptr);
    EXPECT_TRUE(window->cameraForTest()->state().fastSettingsOpen);
    settingsWindowForTest()->close();
    // Deferred deletions are run so that the closed settings window is actually destroyed before
    // the flag is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window->cameraForTest()->state().fastSettingsOpen);

    // With Yes queued, the same shot opens the name list instead of the settings.
    dialogs.messageAnswers = {MessageAnswer::Yes};
    shoot(); // Yes opens the list, worded for shots
    ASSERT_TRUE(window->nameListForTest()->state().windowOpen);
    NameListWindow* list = window->nameListForTest()->windowForTest();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("导入EXCEL，按所选单元格文字命名即将拍照的图片"));
    shoot();
    // A shot with the list open but nothing imported only reports this and writes nothing.
    EXPECT_EQ(dialogs.messages.last().text, QStringLiteral("请先导入EXCEL文件。"));
    // The file dialog's answer is queued before the import button is clicked, so the import reads
    // the fixture spreadsheet.
    dialogs.fileAnswers = {QStringLiteral(IDPHOTO_FIXTURES "/spreadsheets/class_lists.xlsx")};
    QTest::mouseClick(list->findChild<QWidget*>(QStringLiteral("导入EXCEL按钮")), Qt::LeftButton);
    ASSERT_TRUE(window->nameListForTest()->state().imported);
    shoot();
    EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.messages.last().text, QStringLiteral("请点击有文字的单元格以其文字命名即将拍照的图片。"));
    EXPECT_TRUE(savedFiles().isEmpty());

    auto* grid = list->findChild<QTableWidget*>(QStringLiteral("导入高表"));
    // The click goes to the centre of the cell at row 1, column 0, through the viewport, as a
    // user's click would. That cell's text becomes the selected name.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    const QString first = window->nameListForTest()->state().selectedName;
    ASSERT_FALSE(first.isEmpty());
    // With automatic next row ticked, the shot names its file from the current cell and then
    // selects the cell below.
    list->findChild<QCheckBox*>(QStringLiteral("自动下一行选择框"))->setChecked(true);
    shoot();
    EXPECT_EQ(savedFiles(), QStringList{first + QStringLiteral(".png")});
    EXPECT_EQ(window->nameListForTest()->state().selectedName, grid->item(2, 0)->text());

    // Closing the camera window closes the list.
    cameraWindow()->close();
    EXPECT_FALSE(window->nameListForTest()->state().windowOpen);
}

// Each case sets an unusable folder and shoots. The shot must show one message with no icon, open
// the settings visibly and write nothing.
TEST_F(FastCaptureTest, AShotWithoutAUsableFolderOpensTheSettings)
{
    openFastCapture(patternPicture({640, 480}));
    const struct {
        QString folder;
        const char* message;
    } cases[] = {
        {QString(), "批量速拍图片保存目录尚未设置，请先设置。"},
        {out.file(QStringLiteral("removed")), "批量速拍图片保存目录不存在，请重新设置。"},
    };
    for (const auto& c : cases) {
        // Messages are cleared first, so the size check counts only this case's message.
        dialogs.messages.clear();
        window->cameraForTest()->state().fast.fastSaveDir = c.folder;
        shoot();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示："));
        EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::None);
        ASSERT_NE(settingsWindowForTest(), nullptr);
        EXPECT_TRUE(settingsWindowForTest()->isVisible());
        settingsWindowForTest()->close();
        // The window is destroyed before the next case, so that case sees a freshly opened one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(savedFiles().isEmpty());
}

// With the prompt scheme, the shot must first be written to the temporary file in the settings
// folder. A folder of that name makes the write fail.
TEST_F(FastCaptureTest, AShotThatCannotBeWrittenSaysSoAndOpensNoPrompt)
{
    openFastCapture(patternPicture({640, 480}));
    useScheme(3);
    // A folder where the temporary file should go: the write must fail.
    ASSERT_TRUE(QDir(state.main.settingsFolder).mkdir(QStringLiteral("临时C.png")));
    // The failure is reported as a warning and no prompt opens. The prompt depends on a temporary
    // file that was never written.
    shoot();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, kWriteFailedMessage);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(cameraWindow()->findChild<NamePromptWindow*>(), nullptr);
}

// Checks that the shutter plays when chosen. An unreachable JPEG size limit still lets the file be
// written, and the limit is reported afterwards.
TEST_F(FastCaptureTest, TheShutterSoundsWhenChosenAndAMissedLimitIsReportedAfterTheWrite)
{
    openFastCapture(patternPicture({640, 480}));
    window->cameraForTest()->state().fast.fastShutterSound = true;
    window->cameraForTest()->state().fast.fastExtension = QStringLiteral(".JPG");
    // No JPEG fits 0.1 KB: its two quantisation tables alone take 134 bytes.
    unit<QLineEdit>("JPG体积编辑框")->setText(QStringLiteral("0.1"));
    shoot();
    EXPECT_EQ(sound.played, QList<SoundClip>{SoundClip::Shutter});
    ASSERT_EQ(savedFiles(), QStringList{QStringLiteral("0001.jpg")});
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示"));
    // The expected text is built from the size the file really has, so the test does not depend on
    // how small the encoder managed to get it.
    const qint64 written = QFileInfo(out.file(QStringLiteral("0001.jpg"))).size();
    EXPECT_EQ(dialogs.messages[0].text, SizeLimitMessage(written));
}

// The kept settings are on disk before the camera opens. Switching fast capture on the first time
// asks the question once, and Yes applies the stored sizes and JPEG limit.
TEST_F(FastCaptureTest, KeptSettingsAreOfferedOncePerRunThenKeptUpToDate)
{
    WriteSettings(state.main.settingsFolder, kFastSection,
                  {{SettingKey::width, QStringLiteral("300")},
                   {SettingKey::height, QStringLiteral("400")},
                   {SettingKey::jpegSize, QStringLiteral("80")}});
    window->cameraForTest()->state().fast.keepFastSettings = true;
    window->cameraForTest()->state().fast.fastExtension = QStringLiteral(".JPG");
    dialogs.messageAnswers = {MessageAnswer::Yes};
    openFastCapture(patternPicture({640, 480}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("询问："));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("是否沿用之前的速拍设置？"));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(state.frame.frameWidth, 300);
    EXPECT_EQ(state.frame.frameHeight, 400);
    EXPECT_EQ(unit<QLineEdit>("JPG体积编辑框")->text(), QStringLiteral("80"));
    // The camera window followed, and the frame is centred in it.
    EXPECT_EQ(cameraUnit("拍图画板")->size(), QSize(300, 400));

    tickFastCapture(); // off
    EXPECT_FALSE(window->cameraForTest()->state().fastCaptureOn);
    EXPECT_TRUE(cameraUnit("拍图框上标签")->isHidden());
    unit<SpinEditBox>("像素宽编辑框")->setText(QStringLiteral("320"));
    // This is the second switch-on in the same run, so the message count stays at 1 and the
    // current sizes are written over the stored ones.
    tickFastCapture(); // on again: not asked, the current sizes are kept instead
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(fastSetting(SettingKey::width), QStringLiteral("320"));
    EXPECT_EQ(fastSetting(SettingKey::height), QStringLiteral("400"));
    // While the mode is on, the size boxes keep writing.
    unit<SpinEditBox>("像素高编辑框")->setText(QStringLiteral("410"));
    EXPECT_EQ(fastSetting(SettingKey::height), QStringLiteral("410"));
}

// No answer is queued, so the question is answered No and the modal settings window opens.
TEST_F(FastCaptureTest, NoToTheQuestionOpensTheSettingsAndOkKeepsThem)
{
    window->cameraForTest()->state().fast.keepFastSettings = true;
    openFastCapture(patternPicture({640, 480}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    FastCaptureSettingsWindow* settings = settingsWindowForTest();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("批量速拍设置"));
    EXPECT_TRUE(settings->isModal());

    TempFolder chosen;
    // The folder is typed with a trailing slash. It is stored and written without one.
    settings->findChild<QLineEdit*>(QStringLiteral("速拍保存目录编辑框"))->setText(chosen.path() + QLatin1Char('/'));
    QTest::mouseClick(settings->findChild<QPushButton*>(QStringLiteral("确定速拍设置按钮")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(settingsWindowForTest(), nullptr);
    EXPECT_FALSE(window->cameraForTest()->state().fastSettingsOpen);
    EXPECT_EQ(window->cameraForTest()->state().fast.fastSaveDir, chosen.path());
    EXPECT_EQ(fastSetting(SettingKey::saveFolder), chosen.path());
    // OK writes the keep flag and the current frame width along with the folder, all under the
    // fast section.
    EXPECT_EQ(fastSetting(SettingKey::keep), QStringLiteral("真"));
    EXPECT_EQ(fastSetting(SettingKey::width), QStringLiteral("160"));
    shoot();
    EXPECT_EQ(QDir(chosen.path()).entryList(QDir::Files), QStringList{QStringLiteral("0001.png")});
}

// Entering batch crop must close the open settings window, end fast capture and close the camera,
// all from one call.
TEST_F(FastCaptureTest, BatchCropClosesTheSettingsWindowAndEndsFastCapture)
{
    openFastCapture(patternPicture({640, 480}));
    QTest::mouseClick(cameraUnit<QPushButton>("速拍设置按钮"), Qt::LeftButton);
    ASSERT_TRUE(window->cameraForTest()->state().fastSettingsOpen);
    window->batchModeForTest()->enterBatchCrop();
    EXPECT_FALSE(window->cameraForTest()->state().fastSettingsOpen);
    EXPECT_FALSE(window->cameraForTest()->state().fastCaptureOn);
    EXPECT_FALSE(window->cameraForTest()->state().cameraOpen);
}

// Fast capture with 打开图片时自动取景 ticked: the preview frame follows the
// face of a still portrait shown by the synthetic camera.
struct FollowCase {
    // Name looked up in Portraits().
    const char* portrait;
    QSize frame;
    // Lets gtest print a case as its portrait name and frame size in failure output.
    friend void PrintTo(const FollowCase& c, std::ostream* os)
    {
        *os << c.portrait << " " << c.frame.width() << "x" << c.frame.height();
    }
};

// Adds face following to the fixture. Parameterised tests use GetParam, while the TEST_F tests
// below use only the helpers.
class FaceFollowCaptureTest : public FastCaptureTest, public ::testing::WithParamInterface<FollowCase> {
protected:
    // The finder's searches are slow under the sanitizers: bounds are generous.
    static constexpr int kWaitMs = 60000;

    // Finds a portrait by name. An unknown name is recorded as a failure and the first portrait is
    // returned, so the caller still gets a valid reference.
    const Portrait& portrait(const char* name)
    {
        for (const Portrait& p : Portraits())
            if (QLatin1String(p.name) == QLatin1String(name))
                return p;
        ADD_FAILURE() << name;
        return Portraits().first();
    }

    // Sets every menu action carrying this text. The assertion checks that the auto framer's
    // on-arrival state followed the action.
    void frameOnArrival(bool on)
    {
        for (QAction* action : window->findChildren<QAction*>())
            if (action->text() == QStringLiteral("打开图片时自动取景"))
                action->setChecked(on);
        ASSERT_EQ(window->autoFramerForTest()->state().onArrival, on);
    }

    QPoint previewFrame() const
    {
        const CameraState& cameraState = window->cameraForTest()->state();
        return {cameraState.previewFrameX, cameraState.previewFrameY};
    }
    const FaceFollow& follow() { return cameraWindow()->faceFollowForTest(); }

    // Where the rule puts the frame for the head measured by hand on the portrait.
    QPoint placeByHand(const Portrait& p, QSize picture)
    {
        HeadMeasure head;
        head.faceCentreX = p.eyeMiddleX;
        head.eyeLineY = p.eyeLineY;
        head.hairTopY = p.hairTopY;
        head.headWidth = p.headWidth;
        // A head that cannot be placed yields a far-off point instead of a valid frame place.
        return PreviewFrameOnHead(head, picture, cameraWindow()->previewSize(), state.frame.frameWidth,
                                  state.frame.frameHeight)
            .value_or(QPoint(-1000, -1000));
    }

    // Each axis is checked on its own. For example, (10, 20) against (14, 26) within 6 is near,
    // because 4 and 6 are both at most 6.
    static bool near(QPoint a, QPoint b, int within)
    {
        return std::abs(a.x() - b.x()) <= within && std::abs(a.y() - b.y()) <= within;
    }

    // Waits for n more pictures from the camera.
    void waitPictures(int n)
    {
        // Counting goes through a temporary connection. It is disconnected before returning,
        // because the lambda holds a reference to the local count.
        int seen = 0;
        const QMetaObject::Connection counting =
            QObject::connect(synthetic, &CaptureDevice::frameArrived, [&seen] { ++seen; });
        EXPECT_TRUE(QTest::qWaitFor([&seen, n] { return seen >= n; }, kWaitMs));
        QObject::disconnect(counting);
    }

    // Waits until the frame stands within a few pixels of `place`, a search
    // having been taken.
    void waitForFrameAt(QPoint place)
    {
        // Requiring at least one search keeps a frame that merely started near the place from
        // passing. On timeout, the message gives both positions.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return follow().searchesTaken() > 0 && near(previewFrame(), place, kSettled); }, kWaitMs))
            << "the frame stands at " << previewFrame().x() << ", " << previewFrame().y() << " not "
            << place.x() << ", " << place.y();
    }

    // The finder's head and the hand-measured one differ by a few pixels on
    // the photo: grace_hopper's cap top, placed by the eye line, moves her
    // frame 4 preview pixels down.
    static constexpr int kSettled = 6;
};

// The frame size and the follow option are set before the camera opens, so following starts from
// the first pictures.
TEST_P(FaceFollowCaptureTest, TheFrameSettlesOnTheFaceAndStaysStill)
{
    const FollowCase& c = GetParam();
    setFrameSize(c.frame.width(), c.frame.height());
    frameOnArrival(true);
    const Portrait& p = portrait(c.portrait);
    const QImage still = LoadPortrait(p);
    openFastCapture(still);
    ASSERT_NE(synthetic, nullptr);
    const QPoint centred = previewFrame();
    const QPoint place = placeByHand(p, still.size());
    // If the centred frame already stood near the target, settling could not be told apart from
    // not moving.
    ASSERT_FALSE(near(centred, place, 3 * kSettled)) << "the centred frame is already there";

    waitForFrameAt(place);
    // The face is centred across the frame as it stands.
    const PreviewSize preview = cameraWindow()->previewSize();
    // Moves the eye middle from still pixels to preview pixels and then into window coordinates.
    // For example, 400 on an 800-wide still with a 320-wide preview at x 100 gives 260.
    const double faceInGroup = p.eyeMiddleX * preview.width / still.width() + cameraUnit("视频设备1")->x();
    EXPECT_NEAR(faceInGroup - window->cameraForTest()->state().previewFrameX, c.frame.width() / 2.0, kSettled);

    // Further searches of the same picture leave it where it is, picture after picture.
    const QPoint settled = previewFrame();
    const int taken = follow().searchesTaken();
    bool moved = false;
    // Each arriving picture is checked against the settled place. A single differing picture is
    // enough to mark the frame as moved.
    const QMetaObject::Connection watching = QObject::connect(
        synthetic, &CaptureDevice::frameArrived, [&] { moved = moved || previewFrame() != settled; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return follow().searchesTaken() >= taken + 3; }, kWaitMs));
    QObject::disconnect(watching);
    EXPECT_FALSE(moved);
    EXPECT_EQ(previewFrame(), settled);

    // The head is levelled (the portraits lean a few degrees), and a shot
    // takes the pixels the preview shows in the frame where it follows to.
    const std::optional<PhotoTurn> levelling = follow().levelling(preview);
    ASSERT_TRUE(levelling.has_value());
    EXPECT_NEAR(levelling->degrees, -p.rollDegrees, 1.0);
    auto* live = cameraUnit<CameraPreview>("视频设备1");
    // The expected shot is taken from what the preview widget shows, cut at the frame's current
    // place.
    const QImage shown = live->shownPicture().copy(
        QRect(previewFrame() - live->pos(), QSize(state.frame.frameWidth, state.frame.frameHeight)));
    shoot();
    const QImage written = DecodeImageFile(out.file(QStringLiteral("0001.png"))).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(written, shown);
    // The shot must differ from the unlevelled still's cut, which shows that the levelled picture
    // was saved.
    EXPECT_NE(written, expectedShot(still)) << "the shot is the levelled picture, not the one as it came";
}

// grace_hopper's head is too wide for the 160 × 210 frame at the preview's
// scale, so it is placed by its eye line; astronaut's fits a 120 × 150 frame,
// placed by its hair.
INSTANTIATE_TEST_SUITE_P(Portraits, FaceFollowCaptureTest,
                         ::testing::Values(FollowCase{"grace_hopper", {160, 210}},
                                           FollowCase{"astronaut", {120, 150}}));

// With the option off, the frame does not move over four search intervals' worth of pictures, and
// no search is taken.
TEST_F(FaceFollowCaptureTest, WithTheOptionOffTheFrameStaysWhereItWas)
{
    const Portrait& p = portrait("grace_hopper");
    const QImage still = LoadPortrait(p);
    openFastCapture(still);
    ASSERT_FALSE(window->autoFramerForTest()->state().onArrival);
    const QPoint centred = previewFrame();
    // Enough pictures arrive here for four searches, had following been on.
    waitPictures(4 * kPicturesPerFaceSearch);
    EXPECT_EQ(previewFrame(), centred);
    EXPECT_EQ(follow().searchesTaken(), 0);

    // Ticked while fast capture is on, it follows from the next picture.
    frameOnArrival(true);
    waitForFrameAt(placeByHand(p, still.size()));
}

// A user's move stops following. Only switching fast capture off and on again clears that,
// re-centres the frame and lets following resume.
TEST_F(FaceFollowCaptureTest, AFrameTheUserMovesStaysUntilFastCaptureIsSwitchedOnAgain)
{
    frameOnArrival(true);
    const Portrait& p = portrait("grace_hopper");
    const QImage still = LoadPortrait(p);
    openFastCapture(still);
    const QPoint place = placeByHand(p, still.size());
    waitForFrameAt(place);

    const QPoint followed = previewFrame();
    // One click moves the frame up by exactly one pixel.
    QTest::mouseClick(cameraUnit<QPushButton>("拍图上移按钮"), Qt::LeftButton);
    const QPoint moved = previewFrame();
    ASSERT_EQ(moved, followed - QPoint(0, 1));
    waitPictures(4 * kPicturesPerFaceSearch);
    EXPECT_EQ(previewFrame(), moved);
    EXPECT_TRUE(follow().stoppedByUser());

    // Switching off and on clears the user's stop. Following then returns the frame to the face's
    // place.
    tickFastCapture(); // off
    tickFastCapture(); // on again: centred, then following
    ASSERT_TRUE(window->cameraForTest()->state().fastCaptureOn);
    EXPECT_FALSE(follow().stoppedByUser());
    waitForFrameAt(place);
}

} // namespace
