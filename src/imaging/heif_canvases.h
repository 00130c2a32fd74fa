#pragma once
// A HEIF picture put together from others (a grid of tiles, as phones save
// their photos, or an overlay) declares the canvas it is put together on,
// and libheif allocates that canvas whatever size the picture's own size
// property says: a file of a few hundred bytes can ask for gigabytes. These
// are the canvases read from the file's boxes, so that the decoder refuses a
// file beyond the program's bounds before libheif takes the memory.
#include <QByteArray>
#include <QList>
#include <QSize>

// The canvas of every grid and overlay item of the file, in the order of
// its item list. An item whose description cannot be found or read gives an
// empty size: libheif could not put it together either, and it is not to be
// taken on trust.
QList<QSize> HeifCanvasSizes(const QByteArray& file);
