/*
 * Drives the main window through the ways a picture gets in (the open dialog, a drop on the view
 * and a Ctrl+V paste), then checks how the view fits, zooms, scrolls, moves the frame, shows hints
 * and renders again on resize. The fixture writes encoded pictures into a temporary folder and
 * sends synthesized key, wheel and drag-and-drop events straight to the view panel. Answers for
 * file dialogs and message boxes, and the bytes the clipboard offers, are set before each action.
 * The messages shown, the file dialogs opened and the clipboard placements are then read back from
 * the fixture.
 */
#include "imaging/bmp_file.h"
#include "support/main_window_fixture.h"
#include "support/test_images.h"
#include "workspace/view_panel.h"

#include <QDropEvent>
#include <functional>
#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>

namespace {

class ImportTest : public MainWindowFixture {
protected:
    // The bytes are encoded in the given format whatever the name's extension, so a file such as
    // a.psd still holds a valid PNG and any refusal comes from its name alone. Quality 90 is
    // passed for every format.
    QString writePicture(const QString& name, const QImage& picture, const char* format = "png")
    {
        files.write(name, encodeAs(picture, format, 90));
        return files.file(name);
    }

    ViewPanel* view() { return unit<ViewPanel>("可视画板"); }

    // The press and release go to the view panel with exactly the given modifiers; the paste and
    // copy tests rely on that exact set.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(view(), Qt::Key(k), mods); }

    // Sends a drag-enter and then a drop at the same point, in the order a real drag delivers
    // them, with one file URL per path. sendEvent handles both at once, so the result is visible
    // as soon as this returns.
    void dropOnView(const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls.append(QUrl::fromLocalFile(p));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view(), &enter);
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view(), &drop);
    }

    void wheel(int angleDelta)
    {
        // Only the vertical angle delta is set. A value of −120 is one notch turned toward the
        // user, which the zoom test expects to enlarge.
        QWheelEvent event(QPointF(50, 50), view()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, angleDelta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view(), &event);
    }

    // The indexes follow the toolbar's action list as the tests use it: 1 opens a file, 5 zooms
    // out and 6 turns the picture.
    QAction* toolbarEntry(int index) { return unit<QToolBar>("工具条1")->actions()[index]; }

    // Temporary folder that the tests' pictures are written into.
    TempFolder files;
};

TEST_F(ImportTest, OpenTheDialogAndFitThePhoto)
{
    // A 1200 by 1600 picture in the 411 by 279 view is fitted by height: 279 ÷ 1600 = 0.174375.
    // That gives a width of about 209 and a left margin of (411 − 209) ÷ 2 = 101.
    const QString path = writePicture(QStringLiteral("头像.png"), quarteredPicture(1200, 1600));
    dialogs.fileAnswers = {path};
    toolbarEntry(1)->trigger();

    ASSERT_EQ(dialogs.fileDialogs.size(), 1);
    EXPECT_EQ(dialogs.fileDialogs[0].title, QStringLiteral("打开图片文件"));
    EXPECT_EQ(dialogs.fileDialogs[0].filter,
              QStringLiteral("图片文件|*.bmp;*.jpg;*.jpeg;*.gif;*.png;*.heic;*.heif;*.webp;*.tif;*.tiff"));
    EXPECT_TRUE(state.view.imageLoaded);
    EXPECT_DOUBLE_EQ(state.view.viewScale, 279.0 / 1600.0);
    EXPECT_EQ(state.view.marginX, 101);
    // The fitted picture is narrower than the view, so there is nothing to scroll sideways.
    EXPECT_FALSE(unit("横向滚动条")->isEnabled());
    EXPECT_TRUE(view()->hasFocus());
    // The frame keeps its place and size.
    EXPECT_EQ(QRect(state.frame.frameLeft, state.frame.frameTop, state.frame.frameWidth, state.frame.frameHeight),
              QRect(125, 34, 160, 210));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// With no queued answer the dialog is cancelled; it still opens once, and nothing loads.
TEST_F(ImportTest, CancellingTheDialogChangesNothing)
{
    toolbarEntry(1)->trigger();
    EXPECT_EQ(dialogs.fileDialogs.size(), 1);
    EXPECT_FALSE(state.view.imageLoaded);
}

TEST_F(ImportTest, DroppingTwoFilesAsksForOne)
{
    dropOnView({writePicture(QStringLiteral("a.png"), quarteredPicture(10, 10)),
                writePicture(QStringLiteral("b.png"), quarteredPicture(10, 10))});
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("您同时拖放了2个文件，请每次只拖放一个文件。"));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::None);
    EXPECT_FALSE(state.view.imageLoaded);
}

TEST_F(ImportTest, DroppingAnotherKindOfFileIsRefused)
{
    // Each name holds valid PNG data, so the refusal comes from the name. The names have no
    // extension, an unlisted one, or a listed one followed by another suffix, which shows that
    // only the last suffix counts.
    for (const char* name : {"a.psd", "readme", "photo.jpg.txt", "scan.tif.bak"}) {
        dialogs.messages.clear();
        const QString path = writePicture(QString::fromUtf8(name), quarteredPicture(10, 10));
        dropOnView({path});
        ASSERT_EQ(dialogs.messages.size(), 1) << name;
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示"));
        EXPECT_EQ(dialogs.messages[0].text,
                  QStringLiteral("本软件只接收bmp、jpg、jpeg、gif、png、heic、heif、webp、tif、tiff十类图片文件，"
                                 "您拖放的文件不属此范围。"));
        EXPECT_FALSE(state.view.imageLoaded) << name;
    }
}

TEST_F(ImportTest, DroppingAnUpperCaseJpegIsAccepted)
{
    // The extension check ignores case. A 300 by 200 picture fits the view as it is, so the scale
    // stays 1 rather than growing.
    dropOnView({writePicture(QStringLiteral("A.JPEG"), quarteredPicture(300, 200), "jpeg")});
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(state.view.imageLoaded);
    EXPECT_EQ(state.view.currentPicture.size(), QSize(300, 200));
    EXPECT_DOUBLE_EQ(state.view.viewScale, 1.0);
}

// Phone and scanner photos drop and open as the classic formats do.
TEST_F(ImportTest, DroppingAPhonePhotoOpensIt)
{
    // A HEIC fixture is copied under an upper-case name, while the WebP and TIFF pictures are
    // encoded here. Each case names the size the decoded picture must have.
    QFile heic(QStringLiteral(IDPHOTO_FIXTURES "/colour/portrait-srgb.heic"));
    ASSERT_TRUE(heic.open(QIODevice::ReadOnly));
    files.write(QStringLiteral("IMG_0001.HEIC"), heic.readAll());
    struct Case {
        QString path;
        QSize size;
    };
    for (const Case& c : {Case{files.file(QStringLiteral("IMG_0001.HEIC")), QSize(96, 96)},
                          Case{writePicture(QStringLiteral("相片.webp"), quarteredPicture(300, 200), "webp"), QSize(300, 200)},
                          Case{writePicture(QStringLiteral("扫描.tiff"), quarteredPicture(120, 160), "tiff"), QSize(120, 160)}}) {
        // Reset before each drop, so each case proves its own load.
        state.view.imageLoaded = false;
        dropOnView({c.path});
        EXPECT_TRUE(dialogs.messages.isEmpty()) << c.path.toStdString();
        EXPECT_TRUE(state.view.imageLoaded) << c.path.toStdString();
        EXPECT_EQ(state.view.currentPicture.size(), c.size) << c.path.toStdString();
    }
}

TEST_F(ImportTest, AFileThatCannotBeDecodedIsToldAndOpensNothing)
{
    // A 15-byte file with an accepted extension passes the name check but cannot be decoded; the
    // window warns and loads nothing.
    files.write(QStringLiteral("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0 not really", 15));
    dropOnView({files.file(QStringLiteral("broken.jpg"))});
    EXPECT_FALSE(state.view.imageLoaded);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("无法读取此图片文件，当前图片保持不变。"));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
}

// The user's picture, perhaps retouched, is never lost to a file or a
// clipboard content that cannot be read: it stays, with its view, and is
// what a save or a turn then works on.
TEST_F(ImportTest, AFailedOpenOrPasteKeepsTheCurrentPictureAndView)
{
    const QImage photo = photoLikePicture(300, 200);
    dropOnView({writePicture(QStringLiteral("good.png"), photo)});
    ASSERT_TRUE(state.view.imageLoaded);
    // One zoom step comes first, so the kept view is not merely the fitted default and a reset
    // would show.
    wheel(-120);
    const ViewState before = state.view;
    const QImage viewBefore = window->workspaceForTest().image;

    // An empty file and a PNG cut to its first 40 bytes, both with accepted names.
    files.write(QStringLiteral("empty.png"), QByteArray());
    files.write(QStringLiteral("cut.png"), encodeAs(photo, "png").left(40));
    const struct {
        const char* what;
        std::function<void()> import;
        QString message;
    } cases[] = {
        {"an empty file dropped", [&] { dropOnView({files.file(QStringLiteral("empty.png"))}); },
         QStringLiteral("无法读取此图片文件，当前图片保持不变。")},
        {"a cut file opened",
         [&] {
             dialogs.fileAnswers = {files.file(QStringLiteral("cut.png"))};
             toolbarEntry(1)->trigger();
         },
         QStringLiteral("无法读取此图片文件，当前图片保持不变。")},
        {"a missing file dropped", [&] { dropOnView({files.file(QStringLiteral("gone.jpg"))}); },
         QStringLiteral("无法读取此图片文件，当前图片保持不变。")},
        {"a damaged clipboard picture",
         [&] {
             clipboard.offered = QByteArray("BM not a bitmap at all");
             key(Qt::Key_V, Qt::ControlModifier);
         },
         QStringLiteral("无法读取剪贴板中的图片，当前图片保持不变。")},
    };
    // In each case exactly one message appears. The picture, its file, its scale and the rendered
    // workspace image all equal what they were before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        c.import();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].text, c.message);
        EXPECT_TRUE(state.view.imageLoaded);
        EXPECT_EQ(state.view.currentPicture, before.currentPicture);
        EXPECT_EQ(state.view.pictureFile, before.pictureFile);
        EXPECT_DOUBLE_EQ(state.view.viewScale, before.viewScale);
        EXPECT_EQ(window->workspaceForTest().image, viewBefore);
    }

    // Copying the frame and turning still work on the photo.
    dialogs.messages.clear();
    key(Qt::Key_C, Qt::ControlModifier);
    const FrameState& f = state.frame;
    // Ctrl+C places the frame's rectangle cut from the rendered image as it stood before the
    // failed imports.
    EXPECT_EQ(clipboard.placed, viewBefore.copy(f.frameLeft, f.frameTop, f.frameWidth, f.frameHeight));
    // Turning the 300 by 200 photo makes it 200 by 300, with no message.
    toolbarEntry(6)->trigger();
    EXPECT_EQ(state.view.currentPicture.size(), QSize(200, 300));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(ImportTest, CtrlVPastesAndOnlyExactlyCtrl)
{
    clipboard.offered = EncodeBmp24(quarteredPicture(200, 100));
    // Ctrl+Shift+V, Ctrl+Alt+V and plain V paste nothing. Only Ctrl alone pastes the 24-bit BMP,
    // whose pixel at (10, 10) must come back red.
    key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    key(Qt::Key_V);
    EXPECT_FALSE(state.view.imageLoaded);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(state.view.imageLoaded);
    EXPECT_EQ(state.view.currentPicture.size(), QSize(200, 100));
    EXPECT_EQ(state.view.currentPicture.pixel(10, 10), qRgb(255, 0, 0));
}

TEST_F(ImportTest, AnEmptyClipboardPastesNothing)
{
    // With nothing offered there is no picture and no message, unlike a damaged clipboard picture.
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(state.view.imageLoaded);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(ImportTest, CtrlCCopiesTheFramedPixels)
{
    clipboard.offered = EncodeBmp24(photoLikePicture(400, 270));
    key(Qt::Key_V, Qt::ControlModifier);
    // Ctrl+Alt+C places nothing. Ctrl+C places once: the rendered image cut at the default frame
    // of 125, 34, 160 by 210.
    key(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(clipboard.placements, 0);
    key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(clipboard.placements, 1);
    const Workspace& ws = window->workspaceForTest();
    EXPECT_EQ(clipboard.placed, ws.image.copy(125, 34, 160, 210));
}

TEST_F(ImportTest, ZoomKeysWheelAndToolbar)
{
    clipboard.offered = EncodeBmp24(photoLikePicture(300, 200));
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_DOUBLE_EQ(state.view.viewScale, 1.0);
    // Each step multiplies the scale: = by 1.02, − by 0.98, a wheel notch toward the user by 1.02,
    // and toolbar entry 5 by 0.98. After four steps the scale is 0.99920016, and the scaled width
    // truncates 300 × 0.99920016 = 299.76 to 299.
    key(Qt::Key_Equal);
    EXPECT_DOUBLE_EQ(state.view.viewScale, 1.02);
    key(Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(state.view.viewScale, 1.02 * 0.98);
    wheel(-120); // toward the user: larger
    EXPECT_DOUBLE_EQ(state.view.viewScale, 1.02 * 0.98 * 1.02);
    toolbarEntry(5)->trigger();
    EXPECT_DOUBLE_EQ(state.view.viewScale, 1.02 * 0.98 * 1.02 * 0.98);
    EXPECT_EQ(state.view.scaledWidth, static_cast<int>(300 * state.view.viewScale));
}

TEST_F(ImportTest, ZoomButtonsWithoutAPictureDoNothing)
{
    // Without a picture, zooming from the toolbar or the wheel leaves the scale as it was and
    // shows nothing.
    const double before = state.view.viewScale;
    toolbarEntry(4)->trigger();
    wheel(-120);
    EXPECT_DOUBLE_EQ(state.view.viewScale, before);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(ImportTest, ArrowKeysMoveTheFrameOnlyWithAPicture)
{
    // Before any picture, Left leaves the frame at 125.
    key(Qt::Key_Left);
    EXPECT_EQ(state.frame.frameLeft, 125);
    clipboard.offered = EncodeBmp24(quarteredPicture(300, 200));
    key(Qt::Key_V, Qt::ControlModifier);
    // With a picture each arrow moves the frame one pixel, Shift included: left goes 125 → 124 and
    // top goes 34 − 1 + 1 + 1 = 35.
    key(Qt::Key_Left);
    key(Qt::Key_Up, Qt::ShiftModifier);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(state.frame.frameLeft, 124);
    EXPECT_EQ(state.frame.frameTop, 35);
    const Workspace& ws = window->workspaceForTest();
    // The rendered view is read at (123, 34), one column left of the moved frame's left edge at
    // 124.
    EXPECT_EQ(ws.view.pixel(123, 34), qRgb(255, 255, 0));
}

TEST_F(ImportTest, ScrollBarsFollowAPictureLargerThanTheView)
{
    clipboard.offered = EncodeBmp24(photoLikePicture(1000, 600));
    key(Qt::Key_V, Qt::ControlModifier);
    // Zooms in until the scaled picture is wider than the 411-pixel view. The cap of 40 presses
    // ends the loop even if the scale stops growing.
    for (int i = 0; i < 40 && state.view.scaledWidth <= 411; ++i)
        key(Qt::Key_Equal);
    auto* bar = unit<QScrollBar>("横向滚动条");
    ASSERT_TRUE(bar->isEnabled());
    // The bar's range is the overhang, the scaled width minus 411, and its two ends map to scroll
    // ratios 0 and 1.
    EXPECT_EQ(bar->maximum(), state.view.scaledWidth - 411);
    bar->setValue(0);
    EXPECT_EQ(state.view.scrollX, 0);
    EXPECT_DOUBLE_EQ(state.view.scrollRatioX, 0.0);
    bar->setValue(bar->maximum());
    EXPECT_DOUBLE_EQ(state.view.scrollRatioX, 1.0);
}

TEST_F(ImportTest, HintsFollowThePointer)
{
    // Each control sets its own hint as the pointer enters it. On the view, the hint depends on
    // whether a picture is loaded.
    QTest::mouseMove(unit("像素宽编辑框"), QPoint(5, 5));
    EXPECT_EQ(state.view.statusHint, QStringLiteral("设置输出图片宽度"));
    QTest::mouseMove(unit("截图保存按钮"), QPoint(5, 5));
    EXPECT_EQ(state.view.statusHint, QStringLiteral("保存采集框内图片"));
    QTest::mouseMove(unit("横向滚动条"), QPoint(50, 5));
    EXPECT_EQ(state.view.statusHint, QStringLiteral("左右移动图片"));
    QTest::mouseMove(view(), QPoint(20, 20));
    EXPECT_EQ(state.view.statusHint, QStringLiteral("请打开或拖拽一图片文件或通过拍照来采集头像"));

    clipboard.offered = EncodeBmp24(quarteredPicture(300, 200));
    key(Qt::Key_V, Qt::ControlModifier);
    QTest::mouseMove(view(), QPoint(30, 30));
    EXPECT_EQ(state.view.statusHint, QStringLiteral("滚动鼠标滚轮可缩放图片"));
    QTest::mouseMove(unit("面板分组框"), QPoint(5, 5));
    EXPECT_EQ(state.view.statusHint, QStringLiteral("滚动鼠标滚轮可缩放图片"));
    // The toolbar keeps a hint other than the start text.
    QTest::mouseMove(unit("工具条1"), QPoint(300, 40));
    EXPECT_EQ(state.view.statusHint, QStringLiteral("滚动鼠标滚轮可缩放图片"));
    // The window's own background clears any hint outside batch mode.
    QTest::mouseMove(unit("主窗口客户区"), QPoint(430, 300));
    EXPECT_EQ(state.view.statusHint, QString());
}

TEST_F(ImportTest, TheToolbarClearsTheStartHintOnceThereIsAPicture)
{
    // Before a picture the toolbar shows the start hint; afterwards it clears it. The pointer goes
    // to a different point so that a new move is delivered.
    QTest::mouseMove(unit("工具条1"), QPoint(300, 40));
    EXPECT_EQ(state.view.statusHint, QStringLiteral("请打开或拖拽一图片文件或通过拍照来采集头像"));
    clipboard.offered = EncodeBmp24(quarteredPicture(300, 200));
    key(Qt::Key_V, Qt::ControlModifier);
    QTest::mouseMove(unit("工具条1"), QPoint(310, 40));
    EXPECT_EQ(state.view.statusHint, QString());
}

TEST_F(ImportTest, EnlargingTheWindowRendersThePictureAgain)
{
    clipboard.offered = EncodeBmp24(quarteredPicture(300, 200));
    key(Qt::Key_V, Qt::ControlModifier);
    // The client grows to 686 by 410, which gives a 511 by 329 view, and the short wait lets the
    // window handle the resize before the render is read. The 300 by 200 picture is centred again:
    // margins (511 − 300) ÷ 2 = 105 and (329 − 200) ÷ 2 = 64.
    window->resizeClient(QSize(686, 410));
    QTest::qWait(10);
    EXPECT_EQ(window->workspaceForTest().image.size(), QSize(511, 329));
    EXPECT_EQ(state.view.marginX, (511 - 300) / 2);
    EXPECT_EQ(state.view.marginY, (329 - 200) / 2);
}

} // namespace
