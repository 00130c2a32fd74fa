// Opening a large photo and showing it fitted, and one zoom step, beside a
// plain full decode of the same file.
#include "bench_photo.h"

#include "imaging/decode/image_decoder.h"
#include "workspace/image_import.h"
#include "workspace/view_render.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <vector>

namespace {

// The 6000 × 4000 JPEG from benchJpegFile, made once on first call and shared by every benchmark
// here.
const QString& photoFile()
{
    static const QString path = benchJpegFile(QSize(6000, 4000));
    return path;
}

// Decodes into one buffer reused by every step, so the time leaves out allocation;
// BM_PlainTurboJpegDecodeNewBuffer puts it back.
void BM_PlainTurboJpegDecode(benchmark::State& st)
{
    QFile file(photoFile());
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    tjhandle tj = tjInitDecompress();
    // Four bytes per pixel, as TJPF_BGRX writes them; the pitch of 0 makes turbojpeg take each row
    // as width × 4 bytes.
    std::vector<unsigned char> pixels(size_t(6000) * 4000 * 4);
    for (auto _ : st) {
        const int rc = tjDecompress2(tj, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                     static_cast<unsigned long>(bytes.size()), pixels.data(), 6000, 0, 4000,
                                     TJPF_BGRX, 0);
        benchmark::DoNotOptimize(rc);
    }
    tjDestroy(tj);
    st.SetLabel(benchPhotoSource().toStdString());
}
BENCHMARK(BM_PlainTurboJpegDecode)->Unit(benchmark::kMillisecond);

// The same decode into a new buffer each time, as opening a file must.
void BM_PlainTurboJpegDecodeNewBuffer(benchmark::State& st)
{
    QFile file(photoFile());
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    tjhandle tj = tjInitDecompress();
    for (auto _ : st) {
        // Format_RGB32 holds each pixel as the four bytes TJPF_BGRX writes on a little-endian
        // machine; a new image each step puts its allocation in the timing.
        QImage image(6000, 4000, QImage::Format_RGB32);
        const int rc = tjDecompress2(tj, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                     static_cast<unsigned long>(bytes.size()), image.bits(), 6000, 0, 4000,
                                     TJPF_BGRX, 0);
        benchmark::DoNotOptimize(rc);
    }
    tjDestroy(tj);
}
BENCHMARK(BM_PlainTurboJpegDecodeNewBuffer)->Unit(benchmark::kMillisecond);

// The program's own decoder on the same file, to set beside the plain turbojpeg times.
void BM_DecodeImageFile(benchmark::State& st)
{
    for (auto _ : st)
        benchmark::DoNotOptimize(DecodeImageFile(photoFile()));
}
BENCHMARK(BM_DecodeImageFile)->Unit(benchmark::kMillisecond);

void BM_OpenAndShowFitted(benchmark::State& st)
{
    for (auto _ : st)
        benchmark::DoNotOptimize(openAndShowFitted(photoFile()));
}
BENCHMARK(BM_OpenAndShowFitted)->Unit(benchmark::kMillisecond);

// One zoom step of 1.02 from the fitted scale (range 0) or from scale 1 (range 1).
void BM_ZoomOneStep(benchmark::State& st)
{
    AppState state;
    Workspace ws;
    // The view panels at the design size, so the fitted scale is the one the program would show.
    ResizeViewPanels(ws, QSize(411, 279));
    MakeCurrentImageFromFile(state, ws, photoFile());
    const double from = st.range(0) == 0 ? state.view.viewScale : 1.0;
    for (auto _ : st) {
        // Reset each step so every step zooms by 1.02 from the same start; unreset, 100 steps
        // would compound to 1.02^100 ≈ 7.2 times the scale.
        state.view.viewScale = from;
        ZoomView(state, ws, 1.02);
        // Reading the view's pixels keeps the render from being optimised away.
        benchmark::DoNotOptimize(ws.view.constBits());
    }
    st.SetLabel(st.range(0) == 0 ? "from fitted" : "from full size");
}
BENCHMARK(BM_ZoomOneStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
