/*
 * Turns an RGB picture into Y, Cb and Cr planes at 4:2:0, padded to whole 8×8 blocks, and on
 * request gives every block's forward transform in coding order. The constructor takes the
 * thread's spare buffers if it has any, converts the picture's rows in two halves, repeats the
 * edges out to whole blocks and lists the Y blocks in the order they are coded. coefficients()
 * transforms all blocks at most once for each transform kind and keeps the result. The destructor
 * hands the buffers back to the thread for its next picture.
 */
#include "imaging/jpeg/jpeg_blocks.h"

#include "imaging/jpeg/jpeg_forward_dct.h"
#include "platform/work_ahead.h"

#include <algorithm>
#include <utility>

// Entry k is the natural index (row × 8 + column) of coding position k; for example, k = 2 gives
// 8, which is row 1, column 0.
const int kJpegZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

namespace {

// libjpeg's colour conversion: 16-bit fixed point, Y rounded to nearest, Cb
// and Cr a hair under half so that 255 never rounds up to 256.
constexpr int kScaleBits = 16;
// Rounds to the nearest step of 1/65536; for example, fix(0.5) = int(32768.5) = 32768.
constexpr std::int32_t fix(double x) { return std::int32_t(x * (1 << kScaleBits) + 0.5); }
// Adding half a step before the shift makes the Y result round to nearest.
constexpr std::int32_t kHalf = 1 << (kScaleBits - 1);
constexpr std::int32_t kChromaOffset = 128 << kScaleBits;

inline std::uint8_t lumaOf(int r, int g, int b)
{
    return std::uint8_t((fix(0.29900) * r + fix(0.58700) * g + fix(0.11400) * b + kHalf) >> kScaleBits);
}
inline std::uint8_t blueDifferenceOf(int r, int g, int b)
{
    // For pure blue (0, 0, 255) this is (32768 × 255 + 8388608 + 32767) >> 16 = 16777215 >> 16 =
    // 255. Adding kHalf instead would give 16777216 >> 16 = 256, which wraps to 0 in a byte.
    return std::uint8_t((-fix(0.16874) * r - fix(0.33126) * g + fix(0.50000) * b + kChromaOffset + kHalf - 1) >>
                        kScaleBits);
}
inline std::uint8_t redDifferenceOf(int r, int g, int b)
{
    return std::uint8_t((fix(0.50000) * r - fix(0.41869) * g - fix(0.08131) * b + kChromaOffset + kHalf - 1) >>
                        kScaleBits);
}

// For positive a and b; a 17-pixel side gives ceilDiv(17, 8) = 3 Y blocks and ceilDiv(17, 16) = 2
// chroma blocks.
int ceilDiv(int a, int b) { return (a + b - 1) / b; }

// At least `n` elements; larger buffers stay as they are (their contents are
// written before they are read).
template <typename T>
T* atLeast(std::vector<T>& buffer, std::size_t n)
{
    // Buffers only grow, so a thread's buffers end up as large as its largest picture.
    if (buffer.size() < n)
        buffer.resize(n);
    return buffer.data();
}

} // namespace

JpegBlocks::JpegBlocks(const QImage& picture)
    : width_(picture.width()), height_(picture.height()), lumaAcross_(ceilDiv(width_, 8)),
      lumaDown_(ceilDiv(height_, 8)), chromaAcross_(ceilDiv(width_, 16)), chromaDown_(ceilDiv(height_, 16)),
      buffers_(std::exchange(spareBuffers(), nullptr))
{
    // There was no spare for this thread, because it is the thread's first picture or another
    // JpegBlocks still holds the spare.
    if (!buffers_)
        buffers_ = std::make_unique<Buffers>();
    const int lumaStride = lumaAcross_ * 8;
    const int chromaStride = chromaAcross_ * 8;
    luma_ = atLeast(buffers_->luma, std::size_t(lumaStride) * std::size_t(lumaDown_) * 8);
    for (int k = 0; k < 2; ++k)
        chroma_[k] = atLeast(buffers_->chroma[k], std::size_t(chromaStride) * std::size_t(chromaDown_) * 8);
    // convertRow reads sample width_ - 1 and the rows copied below read row height_ - 1; an empty
    // picture has neither, so its planes stay allocated but unwritten.
    if (width_ == 0 || height_ == 0)
        return;

    // Each row of colour differences from two picture rows (the last row
    // doubled when the height is odd), bias 1, 2, 1, 2… across as libjpeg's;
    // the rows in two halves, one on a second processor.
    const int chromaRows = ceilDiv(height_, 2);
    // Each half writes only its own luma rows 2cy and 2cy + 1 and chroma row cy, and uses its own
    // scratch rows, so the two halves share no written memory.
    SplitInTwo(chromaRows, [&](int begin, int end) { convertRows(picture, begin, end); });
    // Rows below the picture repeat its last row, in each plane.
    for (int y = height_; y < lumaDown_ * 8; ++y)
        std::copy_n(luma_ + std::size_t(height_ - 1) * std::size_t(lumaStride), lumaStride,
                    luma_ + std::size_t(y) * std::size_t(lumaStride));
    // For a height of 17 there are 9 chroma rows and chromaDown_ is 2, so rows 9 to 15 repeat row
    // 8. The luma loop above does the same: 24 rows, with rows 17 to 23 repeating row 16.
    for (std::uint8_t* plane : chroma_)
        for (int y = chromaRows; y < chromaDown_ * 8; ++y)
            std::copy_n(plane + std::size_t(chromaRows - 1) * std::size_t(chromaStride), chromaStride,
                        plane + std::size_t(y) * std::size_t(chromaStride));

    // Units of 2×2 Y blocks. Blocks outside lumaAcross_ × lumaDown_ are skipped, so lumaPlaces_
    // holds exactly lumaBlocks() entries. With 3×3 blocks, unit (0, 1) gives only (0, 2) and (1,
    // 2).
    const int unitsAcross = ceilDiv(lumaAcross_, 2);
    const int unitsDown = ceilDiv(lumaDown_, 2);
    lumaPlaces_.reserve(std::size_t(lumaBlocks()));
    for (int uy = 0; uy < unitsDown; ++uy)
        for (int ux = 0; ux < unitsAcross; ++ux)
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int row = 2 * uy + dy, column = 2 * ux + dx;
                    if (row < lumaDown_ && column < lumaAcross_)
                        lumaPlaces_.push_back({row, column});
                }
}

void JpegBlocks::convertRows(const QImage& picture, int firstChromaRow, int endChromaRow)
{
    const int lumaStride = lumaAcross_ * 8;
    const int chromaStride = chromaAcross_ * 8;
    // Two picture rows of each colour difference at full size, repeated out
    // to the padded width, for the 2×2 averages.
    const std::size_t paddedWidth = std::size_t(std::max(lumaStride, chromaStride * 2));
    std::vector<std::uint8_t> full(4 * paddedWidth);
    std::uint8_t* cb[2] = {full.data(), full.data() + paddedWidth};
    std::uint8_t* cr[2] = {full.data() + 2 * paddedWidth, full.data() + 3 * paddedWidth};
    const auto convertRow = [&](int y, int slot) {
        const auto* px = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        std::uint8_t* out = luma_ + std::size_t(y) * std::size_t(lumaStride);
        std::uint8_t* b = cb[slot];
        std::uint8_t* r = cr[slot];
        for (int x = 0; x < width_; ++x) {
            const int red = qRed(px[x]), green = qGreen(px[x]), blue = qBlue(px[x]);
            out[x] = lumaOf(red, green, blue);
            b[x] = blueDifferenceOf(red, green, blue);
            r[x] = redDifferenceOf(red, green, blue);
        }
        // The last sample is repeated out to the padded width, both in the luma plane and in the
        // full-size colour rows.
        std::fill(out + width_, out + lumaStride, out[width_ - 1]);
        std::fill(b + width_, b + paddedWidth, b[width_ - 1]);
        std::fill(r + width_, r + paddedWidth, r[width_ - 1]);
    };
    for (int cy = firstChromaRow; cy < endChromaRow; ++cy) {
        convertRow(2 * cy, 0);
        if (2 * cy + 1 < height_) {
            convertRow(2 * cy + 1, 1);
        } else {
            // When the height is odd, the last picture row stands in for the missing row below it.
            std::copy_n(cb[0], paddedWidth, cb[1]);
            std::copy_n(cr[0], paddedWidth, cr[1]);
        }
        for (int k = 0; k < 2; ++k) {
            const std::uint8_t* above = k == 0 ? cb[0] : cr[0];
            const std::uint8_t* below = k == 0 ? cb[1] : cr[1];
            std::uint8_t* out = chroma_[k] + std::size_t(cy) * std::size_t(chromaStride);
            for (int cx = 0; cx < chromaStride; ++cx) {
                const int bias = 1 + (cx & 1);
                // The sum of the 2×2 samples plus the bias, divided by four; for example, (10 + 11
                // + 10 + 11 + 1) >> 2 = 10.
                out[cx] = std::uint8_t((above[2 * cx] + above[2 * cx + 1] + below[2 * cx] + below[2 * cx + 1] + bias) >> 2);
            }
        }
    }
}

int JpegBlocks::paddingLumaBlocks() const
{
    // Each unit holds four block slots, less the real blocks; with 3×3 blocks this is 2 × 2 × 4 −
    // 9 = 7.
    return ceilDiv(lumaAcross_, 2) * ceilDiv(lumaDown_, 2) * 4 - lumaBlocks();
}

JpegBlocks::~JpegBlocks()
{
    // Kept for the thread's next picture unless they are larger than a
    // crop's, or the thread already keeps others.
    constexpr std::size_t kMostKept = std::size_t(32) << 20;
    // Capacities count elements, so the two int16 buffers are counted twice to give bytes.
    const std::size_t bytes = buffers_->luma.capacity() + buffers_->chroma[0].capacity() +
                              buffers_->chroma[1].capacity() +
                              2 * (buffers_->accurate.capacity() + buffers_->fast.capacity());
    if (bytes <= kMostKept && !spareBuffers())
        spareBuffers() = std::move(buffers_);
}

std::unique_ptr<JpegBlocks::Buffers>& JpegBlocks::spareBuffers()
{
    // One slot for each thread, which lives until the thread ends.
    thread_local std::unique_ptr<Buffers> spare;
    return spare;
}

const std::int16_t* JpegBlocks::coefficients(Transform which)
{
    const int index = which == Transform::Accurate ? 0 : 1;
    std::vector<std::int16_t>& buffer = index == 0 ? buffers_->accurate : buffers_->fast;
    // Sized for every block of all three planes. The sizes are fixed for each object, so a later
    // call gets the same buffer back.
    std::int16_t* out = atLeast(buffer, std::size_t(lumaBlocks() + 2 * chromaBlocks()) * 64);
    // With no blocks, nothing is transformed, but the result still counts as made.
    if (!made_[index] && lumaBlocks() > 0)
        transform(which, out);
    made_[index] = true;
    return out;
}

void JpegBlocks::transform(Transform which, std::int16_t* out) const
{
    const int luma = lumaBlocks();
    const int chroma = chromaBlocks();
    // Block i of the coding order, transformed into its place in `out`.
    const auto transformBlock = [&](int i) {
        const std::uint8_t* plane = luma_;
        int stride = lumaAcross_ * 8;
        int row = 0, column = 0;
        if (i < luma) {
            row = lumaPlaces_[std::size_t(i)].row;
            column = lumaPlaces_[std::size_t(i)].column;
        } else {
            // c / chroma picks Cb (0) or Cr (1). With chromaAcross_ 2 and chroma 4, i = luma + 5
            // gives c = 5: Cr, block 1, row 0, column 1.
            const int c = i - luma;
            plane = chroma_[c / chroma];
            stride = chromaAcross_ * 8;
            row = (c % chroma) / chromaAcross_;
            column = (c % chroma) % chromaAcross_;
        }
        std::int16_t block[64];
        const std::uint8_t* samples =
            plane + std::size_t(row * 8) * std::size_t(stride) + std::size_t(column * 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                block[y * 8 + x] = std::int16_t(samples[std::size_t(y) * std::size_t(stride) + std::size_t(x)] - 128);
        if (which == Transform::Accurate)
            ForwardDctAccurate(block);
        else
            ForwardDctFast(block);
        std::int16_t* coded = out + std::size_t(i) * 64;
        for (int k = 0; k < 64; ++k)
            coded[k] = block[kJpegZigzag[k]];
    };
    // Each block reads only the planes and writes only its own 64 slots, so the two halves never
    // write the same memory.
    SplitInTwo(luma + 2 * chroma, [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
            transformBlock(i);
    });
}
