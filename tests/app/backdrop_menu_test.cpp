// 换底色 in the window: 工具 → 换底色 → 白/蓝/红/其他颜色… on the framed
// portrait, the colour kept in the settings, 撤销 (Ctrl+Z), and the
// refusals that change nothing.
#include "state/settings.h"
#include "support/backdrop_scenes.h"
#include "support/main_window_fixture.h"
#include "support/tilted_portraits.h"
#include "workspace/tools/tool_palette_window.h"
#include "workspace/view_render.h"

#include <QAction>
#include <QCheckBox>
#include <QToolBar>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <cmath>

namespace {

// Adds helpers to MainWindowFixture that open a generated portrait and frame it, find items of the
// 换底色 submenu, capture the framed view and read the kept colour. Saved portraits go into the
// temporary folder files.
class BackdropMenuTest : public MainWindowFixture {
protected:
    // The portrait on a plain light wall, opened and framed by 自动取景.
    void openFramedPortrait(BackdropKind wall = BackdropKind::Plain)
    {
        // The portrait is saved to a real file so that it arrives through openFile. An ASSERT
        // inside this void helper returns only from the helper, so the calling test goes on after
        // a failed save.
        const BackdropScene scene = PortraitScene(Portraits()[1], wall);
        const QString path = files.file(QStringLiteral("portrait.png"));
        ASSERT_TRUE(scene.picture.save(path));
        openFile(path);
        toolsItem(QStringLiteral("自动取景"))->trigger();
        // Any message after 自动取景 means the framing step refused; the first message's text is
        // printed to show why.
        ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    }
    QAction* backdropItem(const QString& text)
    {
        // Returns nullptr when 换底色 is missing or has no submenu, or when no item matches the text
        // exactly, so callers can ASSERT_NE on the result before triggering it.
        QAction* submenu = toolsItem(QStringLiteral("换底色"));
        if (!submenu || !submenu->menu())
            return nullptr;
        for (QAction* item : submenu->menu()->actions()) {
            if (item->text() == text)
                return item;
        }
        return nullptr;
    }
    QImage capture() const { return CaptureFrameImage(state, window->workspaceForTest()); }
    QString keptColour() const
    {
        // The colour is read as text from key 底色 in group 换底色 under state.main.settingsFolder. The
        // tests expect six upper-case hex digits, with no prefix.
        return ReadSetting(state.main.settingsFolder, QStringLiteral("换底色"), QStringLiteral("底色"));
    }
    // The mean colour difference over the middle of the frame (the face).
    static double faceDifference(const QImage& a, const QImage& b)
    {
        // The central quarter of the image. For a 160 × 210 capture this covers x 60 to 99 and y
        // 78 to 129, since 210 * 3 / 8 rounds down to 78 and 210 / 4 is 52 rows.
        const QRect middle(a.width() * 3 / 8, a.height() * 3 / 8, a.width() / 4, a.height() / 4);
        double sum = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x) {
                // b is read at a's coordinates, so callers compare captures of the same size.
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            }
        // Dividing by three channels and the pixel count gives the mean absolute difference per
        // channel on the 0–255 scale. A limit of 3.0 therefore allows under three levels on
        // average.
        return sum / (3.0 * middle.width() * middle.height());
    }

    TempFolder files;
};

TEST_F(BackdropMenuTest, EachColourReplacesTheWallAndIsKept)
{
    // item is the submenu text, colour is both the dialog's answer and the expected wall pixel,
    // and kept is the hex text expected in the settings.
    struct Case {
        const char* item;
        QColor colour;
        QString kept;
    };
    // 其他颜色… is given a colour no fixed item has, so the kept value can only come from the dialog
    // answer.
    for (const Case& c : {Case{"白", QColor(255, 255, 255), QStringLiteral("FFFFFF")},
                          Case{"蓝", QColor(67, 142, 219), QStringLiteral("438EDB")},
                          Case{"红", QColor(255, 0, 0), QStringLiteral("FF0000")},
                          Case{"其他颜色…", QColor(10, 200, 30), QStringLiteral("0AC81E")}}) {
        // Each pass opens the window again and frames a fresh plain-wall portrait, so every colour
        // replaces the original wall rather than the previous pass's colour.
        open();
        openFramedPortrait();
        const QImage before = capture();
        // The answer is queued on every pass, so whichever item asks the colour dialog receives
        // c.colour.
        dialogs.colourAnswers = {c.colour};
        QAction* item = backdropItem(QString::fromUtf8(c.item));
        ASSERT_NE(item, nullptr) << c.item;
        item->trigger();
        ASSERT_TRUE(dialogs.messages.isEmpty()) << c.item << ": " << dialogs.messages.value(0).text.toStdString();
        const QImage after = capture();
        // Sizes must match before the corner and face checks, because faceDifference reads both
        // images at the same coordinates.
        ASSERT_EQ(after.size(), before.size());
        // The frame's top corners are wall: now exactly the colour.
        for (const QPoint corner : {QPoint(2, 2), QPoint(after.width() - 3, 2)})
            EXPECT_EQ(after.pixel(corner), c.colour.rgb()) << c.item;
        // The face stays where it was, as it was.
        EXPECT_LT(faceDifference(after, before), 3.0) << c.item;
        // 蓝 is stored as 438EDB because 0x43 = 67, 0x8E = 142 and 0xDB = 219.
        EXPECT_EQ(keptColour(), c.kept) << c.item;
        // After a successful change, the tools menu offers an enabled 撤销换底色.
        EXPECT_TRUE(toolsItem(QStringLiteral("撤销换底色"))->isEnabled());
    }
}

// The portrait's head leans 2.7°: 自动取景 levels it, then the backdrop is
// changed; Ctrl+Z takes back the change, then the levelling, each bringing
// back the picture and the view as they were.
TEST_F(BackdropMenuTest, CtrlZTakesBackTheLastChangeFirstUntilAnotherPictureArrives)
{
    const QString path = files.file(QStringLiteral("portrait.png"));
    ASSERT_TRUE(PortraitScene(Portraits()[1], BackdropKind::Plain).picture.save(path));
    openFile(path);
    QAction* undo = undoItem();
    ASSERT_NE(undo, nullptr);
    // Before any step there is nothing to take back, and the undo item carries only the bare text
    // 撤销.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("撤销"));
    const QImage untouched = capture();
    // The scale after opening, compared again once the levelling has been taken back.
    const double fitted = state.view.viewScale;

    toolsItem(QStringLiteral("自动取景"))->trigger();
    // Without a real turn, taking back 摆正 would prove nothing, so the test stops here if the
    // portrait was not turned.
    ASSERT_NE(state.view.turn.degrees, 0.0);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("撤销摆正"));
    const QImage levelled = capture();
    // The picture and scale after levelling are what the first Ctrl+Z must restore.
    const QImage picture = state.view.currentPicture;
    const double scale = state.view.viewScale;

    backdropItem(QStringLiteral("蓝"))->trigger();
    backdropItem(QStringLiteral("红"))->trigger(); // another colour: from the photo again
    EXPECT_EQ(capture().pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(undo->text(), QStringLiteral("撤销换底色"));
    // One Ctrl+Z after both 蓝 and 红 returns the levelled capture. The two colour changes are
    // therefore taken back as a single step, and the undo text goes back to 撤销摆正.
    QTest::keyClick(unit("可视画板"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(capture(), levelled);
    EXPECT_EQ(state.view.currentPicture, picture);
    EXPECT_EQ(state.view.viewScale, scale);
    EXPECT_EQ(undo->text(), QStringLiteral("撤销摆正"));
    QTest::keyClick(unit("可视画板"), Qt::Key_Z, Qt::ControlModifier);
    // The second Ctrl+Z restores the picture as opened, with no turn and the fitted scale, and
    // leaves nothing more to take back.
    EXPECT_EQ(capture(), untouched);
    EXPECT_EQ(state.view.turn.degrees, 0.0);
    EXPECT_EQ(state.view.viewScale, fitted);
    EXPECT_FALSE(undo->isEnabled());

    toolsItem(QStringLiteral("自动取景"))->trigger();
    ASSERT_TRUE(undo->isEnabled());
    // Opening another file drops the levelling just done, so undo is greyed.
    openFile(QStringLiteral(IDPHOTO_FIXTURES "/portraits/astronaut.jpg"));
    EXPECT_FALSE(undo->isEnabled());
    const QImage arrived = capture();
    // Triggering the greyed item must leave the new picture as it arrived.
    undo->trigger();
    EXPECT_EQ(capture(), arrived);
}

// The corners a levelling turn brings in take the new colour too.
TEST_F(BackdropMenuTest, TheCornersALevellingBringsInTakeTheNewColour)
{
    const BackdropScene scene = PortraitScene(Portraits()[1], BackdropKind::Plain);
    // Tilted on its own photo, so that the turn brings corners into the frame's region.
    const QString path = files.file(QStringLiteral("tilted.png"));
    // The photo is tilted by 12 degrees about the face centre and eye line, so levelling turns it
    // far enough for the photo's edges to enter the region that is recoloured.
    ASSERT_TRUE(TiltedPicture(scene.picture, 12.0, QPointF(scene.head.faceCentreX, scene.head.eyeLineY)).save(path));
    openFile(path);
    toolsItem(QStringLiteral("自动取景"))->trigger();
    ASSERT_NE(state.view.turn.degrees, 0.0);
    backdropItem(QStringLiteral("蓝"))->trigger();
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    EXPECT_EQ(state.view.turn.degrees, 0.0) << "the turn is in the changed pixels";
    // The region changed reaches the photo's top, a wall but for the
    // corners the turn brought in: the whole row is the new colour.
    const QImage& changed = state.view.currentPicture;
    // Every pixel of the picture's top row must be exactly the blue. ASSERT stops at the first
    // wrong x instead of reporting the whole row.
    for (int x = 0; x < changed.width(); ++x)
        ASSERT_EQ(changed.pixel(x, 0), QColor(67, 142, 219).rgb()) << x;
}

// Each case changes the picture after 蓝; the undo of the colour must then be greyed.
TEST_F(BackdropMenuTest, UndoGoesGreyOnceADrawingOrATurnHasChangedThePicture)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a turn", [this] { window->rotateCurrentImage(90); }},
        {"a brush stroke",
         [this] {
             // Switches to 编辑 on toolbar 工具条1, ticks 画笔选择框 in the tool palette, then presses 20
             // pixels inside the frame's top-left corner and releases 10 pixels to the right.
             for (QAction* action : unit<QToolBar>("工具条1")->actions())
                 if (action->text() == QStringLiteral("编辑"))
                     action->trigger();
             QTest::mouseClick(window->toolPaletteForTest()->findChild<QCheckBox*>(QStringLiteral("画笔选择框")),
                               Qt::LeftButton);
             QWidget* view = unit("可视画板");
             const QPoint at(state.frame.frameLeft + 20, state.frame.frameTop + 20);
             QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
             QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at + QPoint(10, 0));
         }},
    };
    for (const Case& c : cases) {
        open();
        openFramedPortrait();
        backdropItem(QStringLiteral("蓝"))->trigger();
        QAction* undo = undoItem();
        ASSERT_TRUE(undo->isEnabled()) << c.what;
        EXPECT_EQ(undo->text(), QStringLiteral("撤销换底色")) << c.what;
        const QImage changed = state.view.currentPicture;
        c.change();
        // Comparing cache keys confirms that the case really replaced or modified the picture;
        // otherwise the greyed-undo check would prove nothing.
        ASSERT_NE(state.view.currentPicture.cacheKey(), changed.cacheKey()) << c.what << ": the picture did not change";
        EXPECT_FALSE(undo->isEnabled()) << c.what;
    }
}

TEST_F(BackdropMenuTest, WhatCannotBeChangedIsToldAndChangesNothing)
{
    struct Refusal {
        const char* what;
        std::function<void()> prepare;
        QString message;
    };
    // Three refusals: no picture, a strongly textured wall, and a picture with no face near the
    // frame. Each must raise one 提示 message with only an OK button.
    const Refusal refusals[] = {
        {"no picture", [] {}, QStringLiteral("请打开一张图片或拍照一幅图象再进行操作。")},
        {"a busy wall", [this] { openFramedPortrait(BackdropKind::StrongTexture); },
         QStringLiteral("背景过于复杂，无法自动换底色。")},
        {"no face", [this] { openFile(QStringLiteral(IDPHOTO_FIXTURES "/portraits/storm_landscape.jpg")); },
         QStringLiteral("采集框附近未能识别到人脸，无法自动换底色。")},
    };
    for (const Refusal& r : refusals) {
        open();
        // Messages are cleared both before and after prepare, so whatever opening or framing
        // reported does not count. Only the reply to 蓝 is measured.
        dialogs.messages.clear();
        r.prepare();
        dialogs.messages.clear();
        // With no picture loaded there is nothing to capture, and the picture comparison below is
        // skipped.
        const QImage before = state.view.imageLoaded ? capture() : QImage();
        backdropItem(QStringLiteral("蓝"))->trigger();
        ASSERT_EQ(dialogs.messages.size(), 1) << r.what;
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示"));
        EXPECT_EQ(dialogs.messages[0].text, r.message) << r.what;
        EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::Ok);
        if (!before.isNull()) {
            EXPECT_EQ(capture(), before) << r.what;
        }
        // An undo text other than 撤销换底色 shows that no colour change was recorded.
        EXPECT_NE(undoItem()->text(), QStringLiteral("撤销换底色")) << r.what;
    }
}

// "打开图片时换底色": each picture that arrives, framed on arrival, gets the
// kept colour; one that cannot is told in the status bar, not in a message.
TEST_F(BackdropMenuTest, ChangingOnArrivalIsKeptAndTellsInTheStatusBar)
{
    QAction* onArrival = toolsItem(QStringLiteral("打开图片时换底色"));
    ASSERT_NE(onArrival, nullptr);
    ASSERT_TRUE(onArrival->isCheckable());
    EXPECT_FALSE(onArrival->isChecked());
    // Arriving pictures are framed only with 打开图片时自动取景 on, so that option is ticked first.
    toolsItem(QStringLiteral("打开图片时自动取景"))->trigger();
    onArrival->trigger();
    // The ticked option is stored as the text 真 under the same 换底色 group as the colour.
    EXPECT_EQ(ReadSetting(state.main.settingsFolder, QStringLiteral("换底色"), QStringLiteral("打开图片时换底色")),
              QStringLiteral("真"));
    open(); // kept for the next start
    ASSERT_TRUE(toolsItem(QStringLiteral("打开图片时换底色"))->isChecked());

    // An ASSERT inside this lambda returns only from the lambda.
    const auto arrive = [this](BackdropKind wall, const QString& name) {
        const QString path = files.file(name);
        ASSERT_TRUE(PortraitScene(Portraits()[1], wall).picture.save(path));
        openFile(path);
    };
    arrive(BackdropKind::Plain, QStringLiteral("plain.png"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(capture().pixel(2, 2), QColor(67, 142, 219).rgb()) << "blue until another colour is kept";
    EXPECT_TRUE(toolsItem(QStringLiteral("撤销换底色"))->isEnabled());

    // A busy wall on arrival gives no dialog. The reason shows in label 状态条1提示, and no colour
    // change is recorded.
    arrive(BackdropKind::StrongTexture, QStringLiteral("busy.png"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(unit<QLabel>("状态条1提示")->text(), QStringLiteral("背景过于复杂，无法自动换底色。"));
    EXPECT_NE(undoItem()->text(), QStringLiteral("撤销换底色"));
}

// With 打开图片时自动取景 and 打开图片时换底色 both ticked, an arriving picture is
// framed first and its backdrop changed on the framed view: it ends as the
// picture framed on arrival and then changed from the menu does.
TEST_F(BackdropMenuTest, OnArrivalTheBackdropIsChangedOnTheFramedView)
{
    const QString path = files.file(QStringLiteral("portrait.png"));
    ASSERT_TRUE(PortraitScene(Portraits()[1], BackdropKind::Plain).picture.save(path));
    toolsItem(QStringLiteral("打开图片时自动取景"))->trigger();
    openFile(path);
    backdropItem(QStringLiteral("蓝"))->trigger();
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    // The whole ViewState is copied, so that the picture size, scale and scroll position after
    // framing on arrival and then changing by hand can be compared later.
    const ViewState byHand = state.view;
    const QPoint frameByHand(state.frame.frameLeft, state.frame.frameTop);
    const QImage captureByHand = capture();

    open();
    // Only 打开图片时换底色 is ticked after the reopen. The test relies on 打开图片时自动取景, ticked earlier,
    // still being on, as the option kept across open() in the test above is.
    toolsItem(QStringLiteral("打开图片时换底色"))->trigger();
    openFile(path);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(state.view.currentPicture.size(), byHand.currentPicture.size());
    EXPECT_DOUBLE_EQ(state.view.viewScale, byHand.viewScale);
    EXPECT_EQ(QPoint(state.view.scrollX, state.view.scrollY), QPoint(byHand.scrollX, byHand.scrollY));
    EXPECT_EQ(QPoint(state.frame.frameLeft, state.frame.frameTop), frameByHand);
    // The faces are compared with a tolerance of 8.0 mean levels, not pixel for pixel.
    EXPECT_LT(faceDifference(capture(), captureByHand), 8.0);
    EXPECT_TRUE(toolsItem(QStringLiteral("撤销换底色"))->isEnabled());
}

} // namespace
