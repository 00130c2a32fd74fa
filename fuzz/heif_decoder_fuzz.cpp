// HEIC/HEIF files through libheif, the reader of phone photos. Whatever the
// file, the decoder gives nothing or an opaque RGB32 picture within the
// program's bounds, and the program's decoding of the same bytes gives a
// picture of the same size when it takes them for HEIF. Not the same pixels:
// the HEVC decoder under libheif (libde265) leaves what it cannot decode of a
// damaged stream as its buffers held it, so two decodings of one damaged
// file differ. A file declaring a picture too large to decode quickly is
// left alone (support/decode_budget.h).
#include "support/decode_budget.h"
#include "support/fuzz_check.h"
#include "support/opaque_check.h"

#include "imaging/decode/heif_decoder.h"
#include "imaging/decode/image_decoder.h"
#include "imaging/decode/image_limits.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_LOGGING_RULES", "qt.gui.icc=false");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv); // for the whole run, as in the program
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    if (TooLargeToDecodeHere(file))
        return 0;
    const QImage picture = DecodeHeif(file);
    if (!picture.isNull()) {
        CheckOpaque(picture);
        FUZZ_CHECK(PictureSizeAllowed(picture.size()));
    }
    // Where the program takes the bytes for HEIF: a file that starts like a
    // BMP and has its "ftyp" where HEIF has it is a BMP to it.
    if (PictureContainerOf(file) == PictureContainer::Heif)
        FUZZ_CHECK(DecodeImageBytes(file).size() == picture.size());
    return 0;
}
