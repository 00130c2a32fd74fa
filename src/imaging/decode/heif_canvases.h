#pragma once
// The sizes a HEIF file makes libheif allocate, whatever size the picture's
// own size property says, read from the file's boxes so that the decoder
// refuses a file beyond the program's bounds before libheif takes the
// memory: the canvas of a picture put together from others (a grid of
// tiles, as phones save their photos, or an overlay), where a file of a few
// hundred bytes can ask for gigabytes, and the size each HEVC stream codes,
// which its decoder allocates.
#include <QByteArray>
#include <QList>
#include <QSize>

// The canvas of every grid and overlay item of the file, in the order of
// its item list. An item whose description cannot be found or read gives an
// empty size: libheif could not put it together either, and it is not to be
// taken on trust.
QList<QSize> HeifCanvasSizes(const QByteArray& file);

// The size every HEVC sequence parameter set of the file declares (see
// hevc_parameter_set.h): those of each decoder configuration (hvcC box) and
// those inside each HEVC item's data, where the decoder meets them too. A
// configuration that cannot be read, an SPS that ends before its size, and
// items whose data together is more than the file (items over the same
// bytes, to make the reading long) give an empty size.
QList<QSize> HeifStreamSizes(const QByteArray& file);
