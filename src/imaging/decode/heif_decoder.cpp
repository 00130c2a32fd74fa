#include "imaging/decode/heif_decoder.h"

#include "imaging/decode/colour_profile.h"
#include "imaging/decode/heif_canvases.h"
#include "imaging/decode/image_limits.h"
#include "imaging/decode/opaque_picture.h"

#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// libheif counts its users; the program is one for as long as it runs.
void initialiseOnce()
{
    static const bool initialised = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)initialised;
}

struct FreeContext {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct ReleaseHandle {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ReleaseImage {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct FreeOptions {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
struct FreeNclx {
    void operator()(heif_color_profile_nclx* n) const { heif_nclx_color_profile_free(n); }
};

// The colour space a colour description names; invalid for one Qt cannot
// convert from (the HDR curves) and for sRGB itself.
QColorSpace colourSpaceOfNclx(const heif_color_profile_nclx& nclx)
{
    QColorSpace::TransferFunction transfer = QColorSpace::TransferFunction::SRgb;
    float gamma = 0.0f;
    switch (nclx.transfer_characteristics) {
    // The video curves are close to sRGB's and taken as it, as browsers do.
    case heif_transfer_characteristic_unspecified:
    case heif_transfer_characteristic_IEC_61966_2_1:
    case heif_transfer_characteristic_ITU_R_BT_709_5:
    case heif_transfer_characteristic_ITU_R_BT_601_6:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_10bit:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_12bit: break;
    case heif_transfer_characteristic_linear: transfer = QColorSpace::TransferFunction::Linear; break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
        transfer = QColorSpace::TransferFunction::Gamma;
        gamma = 2.2f;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G:
        transfer = QColorSpace::TransferFunction::Gamma;
        gamma = 2.8f;
        break;
    default: return {};
    }
    switch (nclx.color_primaries) {
    case heif_color_primaries_unspecified:
    case heif_color_primaries_ITU_R_BT_709_5: return QColorSpace(QColorSpace::Primaries::SRgb, transfer, gamma);
    case heif_color_primaries_SMPTE_EG_432_1: return QColorSpace(QColorSpace::Primaries::DciP3D65, transfer, gamma);
    default:
        return QColorSpace(QPointF(nclx.color_primary_white_x, nclx.color_primary_white_y),
                           QPointF(nclx.color_primary_red_x, nclx.color_primary_red_y),
                           QPointF(nclx.color_primary_green_x, nclx.color_primary_green_y),
                           QPointF(nclx.color_primary_blue_x, nclx.color_primary_blue_y), transfer, gamma);
    }
}

// What the file says its colours are: an ICC profile before a colour
// description, as libheif ranks them; invalid when it says nothing usable.
QColorSpace colourSpaceOf(const heif_image_handle* handle)
{
    switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        QByteArray profile(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), Qt::Uninitialized);
        if (profile.isEmpty() || heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok)
            return {};
        return ColourSpaceOfProfile(profile);
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx* raw = nullptr;
        if (heif_image_handle_get_nclx_color_profile(handle, &raw).code != heif_error_Ok)
            return {};
        const std::unique_ptr<heif_color_profile_nclx, FreeNclx> nclx(raw);
        return colourSpaceOfNclx(*nclx);
    }
    default: return {};
    }
}

} // namespace

bool LooksLikeHeif(const QByteArray& file)
{
    if (file.size() < 12 || file.mid(4, 4) != "ftyp")
        return false;
    initialiseOnce();
    return heif_check_filetype(reinterpret_cast<const uint8_t*>(file.constData()), int(std::min<qsizetype>(file.size(), 64))) ==
           heif_filetype_yes_supported;
}

namespace {

// The file read by libheif, its primary picture found.
struct PrimaryPicture {
    std::unique_ptr<heif_context, FreeContext> context;
    std::unique_ptr<heif_image_handle, ReleaseHandle> handle;
};

// Nothing when libheif cannot read the file or it has no primary picture.
std::optional<PrimaryPicture> primaryPictureOf(const QByteArray& file)
{
    initialiseOnce();
    PrimaryPicture primary{std::unique_ptr<heif_context, FreeContext>(heif_context_alloc()), nullptr};
    if (!primary.context)
        return std::nullopt;
    heif_context_set_maximum_image_size_limit(primary.context.get(), kMaxPictureSide);
    // A grid's tiles decoded on the calling thread: libheif would start a
    // thread per tile, and a process that cannot start one ends there.
    heif_context_set_max_decoding_threads(primary.context.get(), 0);
    if (heif_context_read_from_memory_without_copy(primary.context.get(), file.constData(), size_t(file.size()),
                                                   nullptr)
            .code != heif_error_Ok)
        return std::nullopt;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(primary.context.get(), &rawHandle).code != heif_error_Ok)
        return std::nullopt;
    primary.handle.reset(rawHandle);
    return primary;
}

// The HEVC decoder under libheif (libde265) decodes on a worker thread it
// starts for each picture, and waits for ever when the thread cannot start
// (a container's process limit, `ulimit -u`). A thread started and ended
// here first tells whether one can: when none can, the file is refused
// rather than the program hung.
bool aThreadCanStart()
{
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

QSize declaredSize(const heif_image_handle* handle)
{
    return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

} // namespace

QSize HeifPictureSize(const QByteArray& file)
{
    const std::optional<PrimaryPicture> primary = primaryPictureOf(file);
    return primary ? declaredSize(primary->handle.get()) : QSize();
}

QImage DecodeHeif(const QByteArray& file)
{
    // What libheif will allocate, read before it does: a grid's or overlay's
    // canvas, and each HEVC stream's own size. A stream that disagrees with
    // the size property yet is within bounds is decoded at its own size, as
    // libheif gives it: those are the pixels the file holds.
    for (const QList<QSize>& sizes : {HeifCanvasSizes(file), HeifStreamSizes(file)})
        if (!std::all_of(sizes.cbegin(), sizes.cend(), PictureSizeAllowed))
            return {};
    const std::optional<PrimaryPicture> primary = primaryPictureOf(file);
    if (!primary || !PictureSizeAllowed(declaredSize(primary->handle.get())))
        return {};
    const std::unique_ptr<heif_image_handle, ReleaseHandle>& handle = primary->handle;

    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    const std::unique_ptr<heif_decoding_options, FreeOptions> options(heif_decoding_options_alloc());
    if (!options)
        return {};
    options->convert_hdr_to_8bit = 1;
    if (!aThreadCanStart())
        return {};
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get())
            .code != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image, ReleaseImage> image(rawImage);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const QSize size(heif_image_get_width(image.get(), heif_channel_interleaved),
                     heif_image_get_height(image.get(), heif_channel_interleaved));
    if (plane == nullptr || !PictureSizeAllowed(size) || heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8)
        return {};
    // A view of libheif's pixels; the picture made from it is the program's own.
    const QImage pixels(plane, size.width(), size.height(), stride,
                        alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    return InSrgbOnWhite(pixels, colourSpaceOf(handle.get()));
}
