/*
 * Turns the capture frame into an output image carrying the output resolution, encodes it within a
 * size limit given in KB, and writes the bytes atomically to the path.
 */
#include "workspace/crop_and_save.h"

#include "framing/output_resolution.h"
#include "imaging/encode_crop.h"
#include "platform/atomic_file.h"
#include "workspace/view_render.h"

QString ExtensionOfPath(const QString& path)
{
    // With no dot in the path, lastIndexOf gives -1, the +1 makes it 0, and the whole path is
    // treated as the extension.
    return QLatin1Char('.') + LowerCaseExtension(path.mid(path.lastIndexOf(QLatin1Char('.')) + 1));
}

QImage FramedOutput(const AppState& state, const Workspace& ws)
{
    return WithOutputResolution(CaptureFrameImage(state, ws));
}

SavedCrop SaveCapture(const QImage& capture, const QString& path, const QString& extension, double limitKB)
{
    const EncodedCrop encoded = EncodeCrop(capture, extension, limitKB);
    SavedCrop saved;
    saved.limitMet = encoded.success;
    saved.lastSize = encoded.lastSize;
    // An empty encoding writes nothing; a file can still be written when the limit was not met, so
    // limitMet and written must be checked separately.
    saved.written = !encoded.bytes.isEmpty() && WriteFileAtomically(path, encoded.bytes);
    return saved;
}
