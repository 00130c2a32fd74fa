/*
 * Checks the main window's save path. A picture is pasted through the clipboard, the save button
 * or the toolbar's 保存 entry asks the recorded file dialog for a name, and the written file is
 * decoded and compared with the view's pixels under the capture frame. framedView() supplies that
 * reference, so the size, edge and format cases measure against what the view shows, margins
 * included, not against the source picture. Further cases cover the JPEG size limit, refused
 * extensions, failed writes, overwriting, and turning the picture, with each message read from the
 * dialogs recorder.
 */
#include "imaging/bmp_file.h"
#include "imaging/decode/image_decoder.h"
#include "imaging/encode_crop.h"
#include "support/main_window_fixture.h"
#include "support/test_images.h"
#include "workspace/view_panel.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QToolBar>

namespace {

class SaveTest : public MainWindowFixture {
protected:
    void paste(const QImage& picture)
    {
        // The clipboard offers the picture as 24-bit BMP bytes, and Ctrl+V on the view loads it as
        // the current picture.
        clipboard.offered = EncodeBmp24(picture);
        QTest::keyClick(unit("可视画板"), Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(state.view.imageLoaded);
    }

    // Saves through the save button, answering the dialog with `name`.
    QString saveAs(const QString& name)
    {
        const QString path = out.file(name);
        // Queues one answer for the next file dialog, so the save lands in the temporary folder.
        dialogs.fileAnswers = {path};
        QTest::mouseClick(unit("截图保存按钮"), Qt::LeftButton);
        return path;
    }

    QImage framedView() const
    {
        const FrameState& f = state.frame;
        // The frame may reach past the picture, so this reference includes whatever the view shows
        // there.
        return window->workspaceForTest().image.copy(f.frameLeft, f.frameTop, f.frameWidth, f.frameHeight);
    }

    // Indexes count separators: 2 is 保存, 6 is 顺转 and 7 is 逆转.
    QAction* toolbarEntry(int index) { return unit<QToolBar>("工具条1")->actions()[index]; }

    TempFolder out;
};

TEST_F(SaveTest, WithoutAPictureTheUserIsTold)
{
    QTest::mouseClick(unit("截图保存按钮"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("请打开一张图片或拍照一幅图象再进行操作。"));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(dialogs.fileDialogs.isEmpty());
}

TEST_F(SaveTest, TheSaveDialogAsksWithTheProgramsTitleAndFilter)
{
    paste(photoLikePicture(300, 200));
    // No answer is queued, so the dialog returns as cancelled.
    toolbarEntry(2)->trigger();
    ASSERT_EQ(dialogs.fileDialogs.size(), 1);
    const FileDialogCall& d = dialogs.fileDialogs[0];
    EXPECT_EQ(d.title, QStringLiteral("采集框内图象另存为："));
    EXPECT_EQ(d.filter, QStringLiteral("图片文件 *.jpg *.bmp *.gif *.png |*.jpg;*.bmp;*.gif;*.png"));
    EXPECT_EQ(d.defaultSuffix, QStringLiteral(".jpg"));
    EXPECT_TRUE(QFileInfo(d.startFolder).isDir());
    // Cancelled: nothing written, nothing said.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SaveTest, TheSavedFileIsExactlyTheFramedViewPixels)
{
    // 822×558 at scale 0.5 is exactly 411×279, the view's size.
    paste(photoLikePicture(822, 558)); // fitted at scale 0.5
    ASSERT_DOUBLE_EQ(state.view.viewScale, 0.5);
    // An upper-case extension is saved the same way as a lower-case one.
    for (const char* name : {"crop.bmp", "crop.PNG"}) {
        const QString path = saveAs(QString::fromUtf8(name));
        const QImage saved = DecodeImageFile(path);
        ASSERT_EQ(saved.size(), QSize(160, 210)) << name;
        EXPECT_EQ(saved, framedView()) << name;
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(unit("可视画板")->hasFocus());
}

TEST_F(SaveTest, FramePartsBeyondThePictureAreWhite)
{
    // At scale 1 the 300×200 picture is centred with (411 − 300)/2 = 55 columns and (279 − 200)/2
    // = 39 rows of margin. With the frame moved to (0, 0), the points (10, 100) and (100, 10) fall
    // in the margins and (55, 39) falls on the picture's first pixel.
    paste(photoLikePicture(300, 200)); // margins 55 across, 39 down
    state.frame.frameLeft = 0;
    state.frame.frameTop = 0;
    const QImage saved = DecodeImageFile(saveAs(QStringLiteral("edge.bmp")));
    ASSERT_EQ(saved.size(), QSize(160, 210));
    EXPECT_EQ(saved.pixel(10, 100), qRgb(255, 255, 255));
    EXPECT_EQ(saved.pixel(100, 10), qRgb(255, 255, 255));
    EXPECT_EQ(saved.pixel(55, 39), state.view.currentPicture.pixel(0, 0));
    EXPECT_EQ(saved, framedView());
}

TEST_F(SaveTest, AJpegIsHeldUnderTheLimit)
{
    paste(photoLikePicture(822, 558));
    // A 6 KB limit means at most 6 × 1024 = 6144 bytes, still at the full 160×210.
    unit<QLineEdit>("JPG体积编辑框")->setText(QStringLiteral("6"));
    const QString path = saveAs(QStringLiteral("证件照.jpg"));
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_LE(QFileInfo(path).size(), 6 * 1024);
    EXPECT_EQ(DecodeImageFile(path).size(), QSize(160, 210));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SaveTest, AnUnreachableLimitWritesTheSmallestFileAndSaysSo)
{
    paste(photoLikePicture(822, 558));
    // No JPEG fits 0.001 KB, yet a file is still written and the message quotes its real size.
    unit<QLineEdit>("JPG体积编辑框")->setText(QStringLiteral("0.001"));
    const QString path = saveAs(QStringLiteral("tiny.jpg"));
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(dialogs.messages[0].text, SizeLimitMessage(QFileInfo(path).size()));
}

TEST_F(SaveTest, AnExtensionTheProgramCannotWriteIsRefusedWithoutAFile)
{
    paste(photoLikePicture(300, 200));
    // The refusal lists the four writable formats, and no file is created.
    const QString path = saveAs(QStringLiteral("photo.tif"));
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("jpg、bmp、gif或png")));
}

TEST_F(SaveTest, AFailedWriteIsToldAndLeavesNoFile)
{
    paste(photoLikePicture(300, 200));
    // The subfolder does not exist, so the write fails and nothing may be left at the path.
    const QString path = saveAs(QStringLiteral("missing-folder/photo.jpg"));
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("图片未能保存，请检查保存位置是否可以写入、磁盘空间是否足够。"));
}

TEST_F(SaveTest, SavingOverAFileReplacesItWholeAndLeavesNothingElse)
{
    paste(photoLikePicture(300, 200));
    // The old file is a 100000-byte block. Afterwards only photo.png remains and it decodes to the
    // framed view, so no temporary file or old tail is left behind.
    out.write(QStringLiteral("photo.png"), QByteArray(100000, 'x'));
    const QString path = saveAs(QStringLiteral("photo.png"));
    EXPECT_EQ(DecodeImageFile(path), framedView());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("photo.png")});
}

TEST_F(SaveTest, TurningKeepsTheScaleAndTheFrame)
{
    QImage picture = photoLikePicture(640, 480);
    // Marks the top-left pixel so it can be followed through the turn.
    picture.setPixel(0, 0, qRgb(1, 2, 3));
    paste(picture);
    const double scale = state.view.viewScale;
    toolbarEntry(6)->trigger(); // clockwise
    // A clockwise turn makes 640×480 into 480×640 and carries the top-left pixel to the top-right,
    // (479, 0). The scale and the frame stay the same, and the scaled height is recomputed from
    // the new height.
    EXPECT_EQ(state.view.currentPicture.size(), QSize(480, 640));
    EXPECT_EQ(state.view.currentPicture.pixel(479, 0), qRgb(1, 2, 3));
    EXPECT_DOUBLE_EQ(state.view.viewScale, scale);
    EXPECT_EQ(state.frame.frameLeft, 125);
    EXPECT_EQ(state.view.scaledHeight, static_cast<int>(640 * scale));
    toolbarEntry(7)->trigger(); // and back
    // Turning counter-clockwise restores the picture exactly.
    EXPECT_EQ(state.view.currentPicture, picture);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SaveTest, TurningWithoutAPictureDoesNothing)
{
    // Without a picture both turns do nothing and show no message.
    toolbarEntry(6)->trigger();
    toolbarEntry(7)->trigger();
    EXPECT_FALSE(state.view.imageLoaded);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

} // namespace
