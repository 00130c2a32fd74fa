/*
 * Reads a picture file whole through the program's shared small-file reader, under the same byte
 * bound.
 */
#include "imaging/decode/image_file_bytes.h"

#include "platform/atomic_file.h"

QByteArray ReadImageFileBytes(const QString& path, qint64 maxBytes)
{
    return ReadSmallFile(path, maxBytes);
}
