// The entries of 工具 that work on the shown picture (自动取景, 换底色's
// colours, 排版打印…) end what is under way in the view before they act: the
// text being typed is stamped and a drag of the frame ends.
#include "imaging/print_sheet.h"
#include "support/main_window_fixture.h"
#include "workspace/print/print_sheet_window.h"

#include <QCheckBox>
#include <QImageReader>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolBar>

#include <functional>

namespace {

class ToolsMenuCommandsTest : public MainWindowFixture {
protected:
    QWidget* view() { return unit("可视画板"); }
    QLineEdit* entry() { return unit<QLineEdit>("文字输入编辑框"); }
    // The entry of 工具, or of its submenu 换底色, with this text.
    QAction* item(const QString& text)
    {
        if (QAction* found = toolsItem(text))
            return found;
        for (QAction* colour : toolsItem(QStringLiteral("换底色"))->menu()->actions()) {
            if (colour->text() == text)
                return colour;
        }
        return nullptr;
    }
    void startTyping(const QString& text)
    {
        for (QAction* action : unit<QToolBar>("工具条1")->actions())
            if (action->text() == QStringLiteral("编辑"))
                action->trigger();
        QTest::mouseClick(window->toolPaletteForTest()->findChild<QCheckBox*>(QStringLiteral("文字选择框")),
                          Qt::LeftButton);
        // Over the face inside the frame, so that the text is in what 保存 writes.
        const FrameState& f = state.frame;
        QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(f.frameLeft + f.frameWidth / 3, f.frameTop + f.frameHeight / 2));
        QTest::keyClicks(entry(), text);
    }
    PrintSheetWindow* sheetWindow() { return window->findChild<PrintSheetWindow*>(); }
    void closeSheet()
    {
        if (PrintSheetWindow* sheet = sheetWindow()) {
            sheet->close();
            QTest::qWait(0);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    TempFolder out;
};

TEST_F(ToolsMenuCommandsTest, EachCommandStampsTheTypedTextAndEndsTheFrameDragFirst)
{
    struct Case {
        const char* item;
        QColor colourAnswer; // for 其他颜色…
        bool opensSheet;
    };
    for (const Case& c : {Case{"自动取景", {}, false}, Case{"蓝", {}, false},
                          Case{"其他颜色…", QColor(10, 200, 30), false}, Case{"排版打印…", {}, true}}) {
        SCOPED_TRACE(c.item);
        open();
        openFile(QStringLiteral(IDPHOTO_FIXTURES "/portraits/grace_hopper.jpg"));
        chooseSizeType(QStringLiteral("1寸照"));
        dialogs.messages.clear(); // the size type may have said the screen is small

        startTyping(QStringLiteral("abc"));
        ASSERT_TRUE(entry()->isVisible());
        const QImage unstamped = state.view.currentPicture;
        dialogs.colourAnswers = {c.colourAnswer};
        item(QString::fromUtf8(c.item))->trigger();
        EXPECT_TRUE(entry()->text().isEmpty());
        EXPECT_FALSE(entry()->isVisible());
        EXPECT_NE(state.view.currentPicture.cacheKey(), unstamped.cacheKey());
        if (c.opensSheet) {
            // The sheet was made of the picture with the text in it, as 保存 writes it now.
            ASSERT_NE(sheetWindow(), nullptr);
            const QImage laidOut = sheetWindow()->sheet();
            closeSheet();
            const QString path = out.file(QStringLiteral("saved.png"));
            dialogs.fileAnswers = {path};
            window->cropAndSave();
            const QImage written = QImageReader(path).read().convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(laidOut, RenderSheet(written, 300, SheetPaper::SixInch));
        }

        // A drag of the frame, its button still down.
        open();
        openFile(QStringLiteral(IDPHOTO_FIXTURES "/portraits/grace_hopper.jpg"));
        const FrameState& f = state.frame;
        const QPointF inside(f.frameLeft + f.frameWidth / 2, f.frameTop + f.frameHeight / 2);
        QMouseEvent press(QEvent::MouseButtonPress, inside, view()->mapToGlobal(inside), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view(), &press);
        ASSERT_EQ(state.frame.frameDrag, FrameDrag::Move);
        dialogs.colourAnswers = {c.colourAnswer};
        item(QString::fromUtf8(c.item))->trigger();
        EXPECT_EQ(state.frame.frameDrag, FrameDrag::None);
        closeSheet();
    }
}

} // namespace
