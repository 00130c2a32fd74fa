#include "support/heic_file.h"

#include <algorithm>

// Encodes a picture to HEIC bytes with libheif's HEVC encoder. The steps run in a fixed order: get
// an encoder, create an interleaved RGB image with one 8-bit plane, copy the pixels in, label the
// image, set quality 95 with full 4:4:4 chroma, encode with the orientation in the options, then
// write the file through a callback into `out`. Any failed step before writing leaves `out` empty,
// and the image, encoder and context are released on every path.
QByteArray HeicFile(const QImage& picture, heif_orientation orientation, const heif_color_profile_nclx* nclx)
{
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    QByteArray out;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
        heif_image_create(picture.width(), picture.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                          &image).code == heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, picture.width(), picture.height(), 8).code ==
            heif_error_Ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // RGB888 gives rows of exactly width × 3 bytes, matching the interleaved plane; the rows
        // are copied one at a time because libheif's stride may be wider than that.
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < rgb.height(); ++y)
            std::copy_n(rgb.constScanLine(y), rgb.width() * 3, plane + qsizetype(y) * stride);
        if (nclx)
            heif_image_set_nclx_color_profile(image, nclx);
        heif_encoder_set_lossy_quality(encoder, 95);
        heif_encoder_set_parameter(encoder, "chroma", "444");
        heif_encoding_options* options = heif_encoding_options_alloc();
        // The orientation goes only into the encoding options; the pixels themselves are stored
        // unturned.
        options->image_orientation = orientation;
        options->macOS_compatibility_workaround_no_nclx_profile = 0; // else libheif leaves the description out
        if (heif_context_encode_image(context, image, encoder, options, nullptr).code == heif_error_Ok) {
            heif_writer writer{};
            writer.writer_api_version = 1;
            // A captureless lambda converts to the plain function pointer libheif wants;
            // `userdata` is the &out handed to heif_context_write.
            writer.write = [](heif_context*, const void* data, size_t size, void* userdata) {
                static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
                return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
            };
            heif_context_write(context, &writer, &out);
        }
        // The options are freed whether or not the encoding succeeded.
        heif_encoding_options_free(options);
    }
    // These stay null when the step that makes them was never reached, so they are released only
    // if they were made.
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return out;
}

