// Automatic framing in the window: 工具 → 自动取景 (Ctrl+J) on the shown
// picture, the refusals, framing on arrival kept in set.dll, and the print
// resolution of what is saved.
#include "framing/head_finding.h"
#include "framing/head_framing.h"
#include "imaging/face/opencv_face_finder.h"
#include "imaging/rotation.h"
#include "state/settings.h"
#include "support/backdrop_scenes.h"
#include "support/main_window_fixture.h"
#include "support/portraits.h"
#include "support/tilted_portraits.h"
#include "workspace/auto_framer.h"
#include "workspace/view_render.h"

#include <QAction>
#include <QComboBox>
#include <QImageReader>
#include <QTemporaryDir>
#include <QLabel>
#include <QMenuBar>

#include <algorithm>
#include <cmath>

namespace {

QString portrait(const char* file)
{
    return QStringLiteral(IDPHOTO_FIXTURES "/portraits/") + QLatin1String(file);
}

class AutoFramingTest : public MainWindowFixture {
protected:
    void pressCtrlJ() { QTest::keyClick(unit("可视画板"), Qt::Key_J, Qt::ControlModifier); }
    QImage capture() const { return CaptureFrameImage(state, window->workspaceForTest()); }
    QString statusHint() { return unit<QLabel>("状态条1提示")->text(); }

    struct ViewPlace {
        double scale;
        int scrollX, scrollY, frameLeft, frameTop;
        bool operator==(const ViewPlace&) const = default;
    };
    ViewPlace place() const
    {
        return {state.view.viewScale, state.view.scrollX, state.view.scrollY, state.frame.frameLeft,
                state.frame.frameTop};
    }
};

struct FramingCase {
    const char* photo;
    const char* sizeType;
    QSize output;
};

// The saved crop is measured again by the finder: the face centred, the
// head as wide as the rule wants, the hair top near the frame's top.
TEST_F(AutoFramingTest, CtrlJPutsTheHeadWhereTheRuleWantsIt)
{
    const FramingCase cases[] = {
        // The fixtures are 512 pixels: the astronaut's head is large enough
        // for the smaller sizes only.
        {"grace_hopper.jpg", "学籍/身份证", {358, 441}},
        {"grace_hopper.jpg", "2寸照", {413, 626}},
        {"astronaut.jpg", "小1寸", {260, 390}},
        {"astronaut.jpg", "默认", {160, 210}},
    };
    OpenCvFaceFinder finder;
    ASSERT_TRUE(finder.available());
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(std::string(c.photo) + " " + c.sizeType);
        open();
        openFile(portrait(c.photo));
        chooseSizeType(QString::fromUtf8(c.sizeType));
        dialogs.messages.clear(); // the size type may have said the screen is small
        const double fitted = state.view.viewScale;
        pressCtrlJ();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
        EXPECT_NE(state.view.viewScale, fitted);

        // The view's scale gives the head, as measured on the photo, a width
        // within the ranges (a little more zoom keeps the frame on the photo).
        const QImage whole(portrait(c.photo));
        const FaceResult onWhole = FindHead(finder, whole);
        ASSERT_EQ(onWhole.finding, FaceFinding::Found);
        const PlacementRanges ranges = PlacementRangesFor(c.output);
        const double framedWidth = onWhole.head.headWidth * state.view.viewScale;
        EXPECT_GE(framedWidth, ranges.headWidthLeast - 1.0);
        EXPECT_LE(framedWidth, ranges.headWidthMost);

        const QImage crop = capture();
        ASSERT_EQ(crop.size(), c.output);
        const FaceResult found = FindHead(finder, crop);
        ASSERT_EQ(found.finding, FaceFinding::Found);
        const double unit = c.output.width() / 358.0; // the standard's pixels in this output
        EXPECT_NEAR(found.head.faceCentreX, c.output.width() / 2.0, 8 * unit);
        // Measured again on the crop, the finder agrees with itself within
        // 15 % (it reads a head under a hat wider on a closer view).
        EXPECT_NEAR(found.head.headWidth / framedWidth, 1.0, 0.15);
        EXPECT_LT(found.head.hairTopY, c.output.height() * 0.12);
        EXPECT_LT(found.head.eyeLineY, c.output.height() * (1 - kEyeLineLeastShareAboveBottom) + 4 * unit);
    }
}

TEST_F(AutoFramingTest, APictureThatCannotBeFramedIsToldAndKeepsItsView)
{
    struct Refusal {
        const char* photo;
        QString message;
    };
    const Refusal refusals[] = {
        {"storm_landscape.jpg", QStringLiteral("未能识别到人脸，请手动调整采集框。")},
        {"astronaut_small.jpg", QStringLiteral("图片分辨率不足，头像放大后会模糊。")},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.photo);
        open();
        openFile(portrait(r.photo));
        chooseSizeType(QStringLiteral("学籍/身份证"));
        dialogs.messages.clear(); // the size type may have said the screen is small
        const ViewPlace before = place();
        const QImage shown = capture();
        toolsItem(QStringLiteral("自动取景"))->trigger();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提示"));
        EXPECT_EQ(dialogs.messages[0].text, r.message);
        EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::Ok);
        EXPECT_TRUE(place() == before);
        EXPECT_EQ(capture(), shown);
    }
    open();
    dialogs.messages.clear();
    toolsItem(QStringLiteral("自动取景"))->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("请打开一张图片或拍照一幅图象再进行操作。"));
}

// A photo that ends under the chin or beside the head: the head keeps its
// ranges, the frame reaches past the photo, and the status bar says which
// way; a photo with room around the head says nothing.
TEST_F(AutoFramingTest, AFrameReachingPastThePhotoIsToldInTheStatusBar)
{
    OpenCvFaceFinder finder;
    const QImage whole(portrait("grace_hopper.jpg"));
    const FaceResult face = FindHead(finder, whole);
    ASSERT_EQ(face.finding, FaceFinding::Found);
    const HeadMeasure& h = face.head;
    struct Cut {
        const char* name;
        QRect kept;
        QString hint;
    };
    const Cut cuts[] = {
        {"the whole photo", whole.rect(), QString()},
        {"ends under the chin", QRect(0, 0, whole.width(), int(h.eyeLineY + 0.7 * h.headWidth)),
         QStringLiteral("照片下边缘在肩部以上，采集框超出了照片，请检查裁剪结果。")},
        {"ends beside the head", QRect(int(h.faceCentreX - 0.75 * h.headWidth), 0, whole.width(), whole.height()),
         QStringLiteral("采集框超出了照片边缘，超出部分将是空白，请检查裁剪结果。")},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromUtf8(c.name) + QStringLiteral(".png"));
        ASSERT_TRUE(whole.copy(c.kept & whole.rect()).save(path));
        open();
        chooseSizeType(QStringLiteral("学籍/身份证"));
        openFile(path);
        dialogs.messages.clear();
        unit<QLabel>("状态条1提示")->clear();
        pressCtrlJ();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
        EXPECT_EQ(statusHint(), c.hint);
    }
}

TEST_F(AutoFramingTest, FramingOnArrivalIsKeptAndTellsInTheStatusBar)
{
    QAction* onArrival = toolsItem(QStringLiteral("打开图片时自动取景"));
    ASSERT_NE(onArrival, nullptr);
    EXPECT_TRUE(onArrival->isCheckable());
    EXPECT_FALSE(onArrival->isChecked());
    onArrival->trigger();
    EXPECT_EQ(ReadSetting(state.main.settingsFolder, kFramingSection, kFrameOnArrivalKey), kTrueText);

    // A new run reads it back, and frames what arrives.
    open();
    onArrival = toolsItem(QStringLiteral("打开图片时自动取景"));
    EXPECT_TRUE(onArrival->isChecked());
    chooseSizeType(QStringLiteral("学籍/身份证"));
    openFile(portrait("grace_hopper.jpg"));
    const ViewPlace framed = place();
    pressCtrlJ(); // framing again changes nothing: the picture was framed as it came
    EXPECT_TRUE(place() == framed);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // No face: the picture arrives as it always did, and the status bar says why.
    openFile(portrait("storm_landscape.jpg"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(statusHint(), QStringLiteral("未能识别到人脸，请手动调整采集框。"));

    onArrival->trigger();
    EXPECT_EQ(ReadSetting(state.main.settingsFolder, kFramingSection, kFrameOnArrivalKey), QString());
    openFile(portrait("grace_hopper.jpg"));
    const double fitted = state.view.viewScale;
    pressCtrlJ();
    EXPECT_NE(state.view.viewScale, fitted) << "unticked, the picture arrived fitted";
}

// A portrait as a camera held askew takes it: on a wider photo, turned by
// `tilt` about its eyes, saved as a PNG in `folder`.
QString tiltedPortraitFile(const QTemporaryDir& folder, const Portrait& p, double tilt)
{
    const int margin = 150;
    const QImage photo = TiltedPicture(WidenedPicture(LoadPortrait(p), margin), tilt,
                                       QPointF(p.eyeMiddleX + margin, p.eyeLineY + margin));
    const QString path = folder.filePath(QStringLiteral("%1 %2.png").arg(QLatin1String(p.name)).arg(tilt));
    return photo.save(path) ? path : QString();
}

// Ctrl+J and framing on arrival level a tilted head: the view shows the
// picture turned by the head's roll, the finder run again on the capture
// reads the eyes level, the face is in the frame's middle, and 撤销 names
// the levelling.
TEST_F(AutoFramingTest, ATiltedHeadIsFramedLevel)
{
    const struct {
        int portrait; // in Portraits()
        const char* sizeType;
        double tilt;
        bool onArrival;
    } cases[] = {
        {1, "学籍/身份证", 8, false}, {1, "学籍/身份证", -8, false}, {1, "学籍/身份证", 15, false},
        {0, "默认", -8, false},        {1, "学籍/身份证", -8, true},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& c : cases) {
        const Portrait& p = Portraits()[c.portrait];
        SCOPED_TRACE(std::string(p.name) + " " + std::to_string(c.tilt) + (c.onArrival ? " on arrival" : ""));
        const QString path = tiltedPortraitFile(folder, p, c.tilt);
        ASSERT_FALSE(path.isEmpty());
        open();
        chooseSizeType(QString::fromUtf8(c.sizeType));
        if (c.onArrival)
            toolsItem(QStringLiteral("打开图片时自动取景"))->trigger();
        openFile(path);
        dialogs.messages.clear();
        if (!c.onArrival)
            pressCtrlJ();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
        EXPECT_NEAR(state.view.turn.degrees, -(p.rollDegrees + c.tilt), 1.0);

        const QImage framed = capture();
        OpenCvFaceFinder finder;
        const FaceResult found = finder.find(framed);
        ASSERT_EQ(found.finding, FaceFinding::Found);
        EXPECT_LE(std::abs(found.head.rollDegrees), 1.0);
        EXPECT_NEAR(found.head.faceCentreX, framed.width() / 2.0, framed.width() * 0.04);
        ASSERT_NE(undoItem(), nullptr);
        EXPECT_TRUE(undoItem()->isEnabled());
        EXPECT_EQ(undoItem()->text(), QStringLiteral("撤销摆正"));
    }
}

// After a levelling, 撤销 brings back the untouched picture as it was shown;
// the quarter turns keep the head level, a turn and its opposite giving back
// the levelled view; and 撤销 cannot reach past a quarter turn.
TEST_F(AutoFramingTest, UndoAndTheQuarterTurnsAfterALevelling)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = tiltedPortraitFile(folder, Portraits()[1], 8);
    ASSERT_FALSE(path.isEmpty());
    chooseSizeType(QStringLiteral("学籍/身份证"));
    openFile(path);
    dialogs.messages.clear();
    const ViewPlace untouched = place();
    const QImage shown = capture();
    EXPECT_FALSE(undoItem()->isEnabled());
    EXPECT_EQ(undoItem()->text(), QStringLiteral("撤销"));

    pressCtrlJ();
    const double turn = state.view.turn.degrees;
    ASSERT_NE(turn, 0.0);
    const QImage levelled = capture();
    const ViewPlace framed = place();
    QTest::keyClick(unit("可视画板"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state.view.turn.degrees, 0.0);
    EXPECT_TRUE(place() == untouched);
    EXPECT_EQ(capture(), shown);
    EXPECT_FALSE(undoItem()->isEnabled());

    pressCtrlJ();
    EXPECT_TRUE(place() == framed);
    EXPECT_EQ(capture(), levelled);
    // The view shows the levelled picture turned a quarter (compared where
    // both lie on the photo: RotateQuarter makes the corners off it black).
    const auto shownPicture = [this] {
        const QRect whole(0, 0, state.view.scaledWidth, state.view.scaledHeight);
        return ScaledPictureRegion(state, window->workspaceForTest(), whole);
    };
    const QImage quartered = RotateQuarter(shownPicture(), 90);
    window->rotateCurrentImage(90);
    EXPECT_EQ(state.view.turn.degrees, turn);
    const QImage shownQuartered = shownPicture();
    double difference = 0;
    int compared = 0;
    for (int y = 0; y < std::min(quartered.height(), shownQuartered.height()); ++y)
        for (int x = 0; x < std::min(quartered.width(), shownQuartered.width()); ++x) {
            const QRgb p = shownQuartered.pixel(x, y), q = quartered.pixel(x, y);
            if (qAlpha(p) == 0 || q == qRgb(0, 0, 0))
                continue;
            difference += std::abs(qGray(p) - qGray(q));
            ++compared;
        }
    ASSERT_GT(compared, quartered.width() * quartered.height() / 2);
    EXPECT_LE(difference / compared, 1.0);
    EXPECT_FALSE(undoItem()->isEnabled()) << "a quarter turn made another picture";
    window->rotateCurrentImage(-90);
    EXPECT_EQ(state.view.turn.degrees, turn);
    EXPECT_LE(MeanGreyDifference(capture(), levelled), 0.5);
}

// A photo that ends beside the head: on a plain wall the wall is carried on
// into the frame past the photo's edge, which the status bar tells and 撤销
// takes back; beside a busy wall the band stays blank and is told so.
TEST_F(AutoFramingTest, ThePlainWallIsCarriedOnPastTheSide)
{
    const struct {
        BackdropKind wall;
        bool carried;
        QString hint;
    } cases[] = {
        {BackdropKind::Plain, true, QStringLiteral("采集框超出照片的部分已按照片的墙面补齐，请检查裁剪结果。")},
        {BackdropKind::StrongTexture, false,
         QStringLiteral("采集框超出了照片边缘，超出部分将是空白，请检查裁剪结果。")},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(BackdropName(c.wall));
        const BackdropScene scene = PortraitScene(Portraits()[1], c.wall);
        const HeadMeasure& h = scene.head;
        const int cut = int(h.faceCentreX - 0.68 * h.headWidth);
        const QString path = folder.filePath(QLatin1String(BackdropName(c.wall)) + QStringLiteral(".png"));
        ASSERT_TRUE(scene.picture.copy(cut, 0, scene.picture.width() - cut, scene.picture.height()).save(path));
        open();
        chooseSizeType(QStringLiteral("学籍/身份证"));
        openFile(path);
        dialogs.messages.clear();
        pressCtrlJ();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
        EXPECT_EQ(statusHint(), c.hint);

        // The band past the photo's left edge, beside the head (the head is
        // levelled, so the edge may lean): the wall's colour carried on, or white.
        const QImage framed = capture();
        const QRect frame = FrameInScaled(state);
        const QImage photo = ScaledPictureRegion(state, window->workspaceForTest(), frame);
        const QRect picture(0, 0, state.view.scaledWidth, state.view.scaledHeight);
        const auto onPhoto = [&](int x, int y) {
            return state.view.turn.degrees != 0.0 ? qAlpha(photo.pixel(x, y)) != 0
                                                  : picture.contains(frame.topLeft() + QPoint(x, y));
        };
        int white = 0, count = 0;
        double sum = 0, wallSum = 0;
        for (int y = framed.height() / 8; y < framed.height() / 3; ++y) {
            int edge = 0;
            while (edge < framed.width() && !onPhoto(edge, y))
                ++edge;
            ASSERT_GT(edge, 4) << "the frame reaches past the photo in row " << y;
            for (int x = 0; x < edge - 1; ++x, ++count) {
                white += framed.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
                sum += qGray(framed.pixel(x, y));
            }
            for (int x = edge + 2; x < edge + 6; ++x)
                wallSum += qGray(framed.pixel(x, y)) / 4.0;
        }
        const int rows = framed.height() / 3 - framed.height() / 8;
        if (c.carried) {
            EXPECT_EQ(white, 0);
            EXPECT_NEAR(sum / count, wallSum / rows, 3.0);
            EXPECT_TRUE(undoItem()->isEnabled());
            QTest::keyClick(unit("可视画板"), Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(state.view.wall.isNull());
        } else {
            EXPECT_EQ(white, count);
        }
    }
}

TEST_F(AutoFramingTest, EachSavedFileCarriesThePrintResolutionOfItsSizeType)
{
    struct Resolution {
        const char* sizeType;
        const char* file;
        int dotsPerInch;
    };
    const Resolution resolutions[] = {
        {"学籍/身份证", "id.jpg", 350}, {"1寸照", "one.png", 300}, {"2寸照", "two.bmp", 300},
    };
    // Readers round differently from dots per inch to dots per metre.
    const auto dpi = [](int dotsPerMeter) { return qRound(dotsPerMeter * 0.0254); };
    TempFolder out;
    openFile(portrait("astronaut.jpg"));
    for (const Resolution& r : resolutions) {
        SCOPED_TRACE(r.file);
        chooseSizeType(QString::fromUtf8(r.sizeType));
        dialogs.fileAnswers = {out.file(QString::fromUtf8(r.file))};
        QTest::mouseClick(unit("截图保存按钮"), Qt::LeftButton);
        QImageReader reader(out.file(QString::fromUtf8(r.file)));
        const QImage saved = reader.read();
        ASSERT_FALSE(saved.isNull());
        EXPECT_EQ(dpi(saved.dotsPerMeterX()), r.dotsPerInch);
        EXPECT_EQ(dpi(saved.dotsPerMeterY()), r.dotsPerInch);
    }
}

} // namespace
