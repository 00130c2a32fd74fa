// 换底色 on the region the window passes: the capture frame's surroundings
// (three frame widths by two frame heights of a 295 × 413 frame, 885 × 826)
// at the view's scale that frames the face. The region comes from a 24-MP
// photo and from a 1-MP one; the change's cost must not follow the photo's
// size. Both matting choices are timed. OpenCV runs on one thread, as the
// program's budget is set for one core. The person is the astronaut portrait
// laid on a gradient backdrop (tests/support/backdrop_scenes.h).
#include "imaging/backdrop/backdrop_change.h"
#include "imaging/face/opencv_face_finder.h"
#include "support/backdrop_scenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr QSize kFrame(295, 413);
constexpr QSize kRegion(3 * kFrame.width(), 2 * kFrame.height());
// In a framed ID photo the head is a little over half the frame's width.
constexpr double kHeadShareOfFrame = 0.55;
// The portrait stands at the photo's bottom edge, this share of its height tall.
constexpr double kPersonHeightShare = 0.6;

struct Region {
    QImage picture;
    HeadMeasure head;
};

// The region around the frame, scaled to the view as the window passes it.
Region RegionFrom(QSize photoSize)
{
    const Portrait& portrait = Portraits().front();
    const int side = int(std::lround(kPersonHeightShare * photoSize.height()));
    const QRect place((photoSize.width() - side) / 2, photoSize.height() - side, side, side);
    const BackdropScene scene = PortraitScene(portrait, BackdropKind::Gradient, photoSize, place);

    const double viewScale = kHeadShareOfFrame * kFrame.width() / scene.head.headWidth;
    const QSizeF inPhoto(kRegion.width() / viewScale, kRegion.height() / viewScale);
    const double left = std::clamp(scene.head.faceCentreX - inPhoto.width() / 2, 0.0,
                                   photoSize.width() - inPhoto.width());
    const double top = std::clamp(scene.head.eyeLineY - inPhoto.height() / 2, 0.0,
                                  photoSize.height() - inPhoto.height());
    const QRect crop(int(std::lround(left)), int(std::lround(top)), int(std::lround(inPhoto.width())),
                     int(std::lround(inPhoto.height())));

    Region region;
    region.picture = scene.picture.copy(crop)
                         .scaled(kRegion, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    const double fx = double(kRegion.width()) / crop.width();
    const double fy = double(kRegion.height()) / crop.height();
    HeadMeasure head = scene.head;
    head.face.translate(-crop.left(), -crop.top());
    head.eyeLineY -= crop.top();
    head.hairTopY -= crop.top();
    head.faceCentreX -= crop.left();
    region.head = ScaledHeadMeasure(head, fx, fy);
    return region;
}

const Region& RegionOf(int megapixels)
{
    static const Region large = RegionFrom(QSize(6000, 4000));
    static const Region small = RegionFrom(QSize(1224, 816));
    return megapixels == 24 ? large : small;
}

void Run(benchmark::State& st, const Region& region, EdgeMatting matting)
{
    const int before = SetThreadsPerSearch(1);
    BackdropOutcome outcome = BackdropOutcome::BusyBackdrop;
    for (auto _ : st) {
        const BackdropChange change = ChangeBackdrop(region.picture, region.head, QColor(67, 142, 219), matting);
        outcome = change.outcome;
        benchmark::DoNotOptimize(change.picture.constBits());
    }
    SetThreadsPerSearch(before);
    if (outcome != BackdropOutcome::Changed)
        st.SkipWithError("the backdrop was not changed");
    st.SetLabel(std::to_string(region.picture.width()) + "x" + std::to_string(region.picture.height()));
}

// The plain call (both mattings) on the region of each photo.
void BM_ChangeBackdropOfRegion(benchmark::State& st)
{
    Run(st, RegionOf(int(st.range(0))), EdgeMatting::Both);
}
BENCHMARK(BM_ChangeBackdropOfRegion)->ArgName("photo_mp")->Arg(24)->Arg(1)->Unit(benchmark::kMillisecond);

// Each matting alone on the 24-MP photo's region.
void BM_ChangeBackdropMatting(benchmark::State& st)
{
    Run(st, RegionOf(24), st.range(0) == 0 ? EdgeMatting::GuidedFilter : EdgeMatting::InformationFlow);
}
BENCHMARK(BM_ChangeBackdropMatting)->ArgName("flow")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
