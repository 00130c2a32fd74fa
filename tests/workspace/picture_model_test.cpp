// The picture model renders what it changes and says so: automatic framing,
// 换底色 and its undo need no caller that remembers to render or to show the
// view again.
#include "workspace/picture_model.h"

#include "framing/view_geometry.h"
#include "workspace/frame_geometry.h"
#include "workspace/view_render.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Finds a head in the middle of every picture, or reports `finding` instead.
class FixedFinder final : public FaceFinder {
public:
    explicit FixedFinder(FaceFinding finding) : finding_(finding) {}
    FaceResult find(const QImage& picture) override
    {
        FaceResult result;
        result.finding = finding_;
        if (finding_ != FaceFinding::Found)
            return result;
        const double w = picture.width();
        const double h = picture.height();
        result.head.face = QRectF(w / 3, h / 4, w / 3, h / 3);
        result.head.faceCentreX = w / 2;
        result.head.headWidth = w / 3;
        result.head.hairTopY = h / 8;
        result.head.eyeLineY = h / 3;
        return result;
    }

private:
    FaceFinding finding_;
};

class PictureModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.view.viewCentreX = 300;
        state.view.viewCentreY = 200;
        PlaceStartFrame(state);
        ResizeViewPanels(ws, QSize(600, 400));
        QImage picture(900, 1200, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 255 / picture.width(), y * 255 / picture.height(), 128));
        state.view.imageLoaded = true;
        state.view.currentPicture = picture;
        state.view.scrollRatioX = state.view.scrollRatioY = 0.5;
        state.view.viewScale = FitScale(picture.size(), ws.image.size());
        RenderView(state, ws);
    }

    AppState state;
    Workspace ws;
    PictureModel model{state, ws};
    QSignalSpy viewChanged{&model, &PictureModel::viewChanged};
};

// A framing that frames renders the new view and says so; one that cannot
// leaves the view as it was, silently.
TEST_F(PictureModelTest, FramingRendersAndTellsOnlyWhatItChanged)
{
    struct Case {
        FaceFinding finding;
        FramingOutcome outcome;
        bool changes;
    };
    for (const Case& c : {Case{FaceFinding::Found, FramingOutcome::Framed, true},
                          Case{FaceFinding::NoFace, FramingOutcome::NoFace, false}}) {
        SetUp();
        viewChanged.clear();
        const QImage before = ws.image.copy();
        FixedFinder finder(c.finding);
        EXPECT_EQ(model.frameAroundHead(finder).outcome, c.outcome);
        EXPECT_EQ(viewChanged.count(), c.changes ? 1 : 0);
        EXPECT_EQ(ws.image != before, c.changes);
    }
}

// The undo's way back: a kept view shown again is rendered and told; taken
// back as a step of a change, it is neither.
TEST_F(PictureModelTest, AKeptViewShownAgainIsRenderedAndTold)
{
    const PictureModel::Shown kept = model.shown();
    const QImage keptImage = ws.image.copy();
    FixedFinder finder(FaceFinding::Found);
    ASSERT_EQ(model.frameAroundHead(finder).outcome, FramingOutcome::Framed);
    const QImage framedImage = ws.image.copy();
    ASSERT_NE(framedImage, keptImage);
    viewChanged.clear();

    model.takeBack(kept);
    EXPECT_EQ(viewChanged.count(), 0);
    EXPECT_EQ(state.view.viewScale, kept.view.viewScale);
    EXPECT_EQ(ws.image, framedImage);

    model.showAgain(kept);
    EXPECT_EQ(viewChanged.count(), 1);
    EXPECT_EQ(QPoint(state.frame.frameLeft, state.frame.frameTop), QPoint(kept.frameLeft, kept.frameTop));
    EXPECT_EQ(ws.image, keptImage);
}

} // namespace
