/*
 * Widens the frame to three times its width and about twice its height, clipped to the picture.
 */
#include "framing/backdrop_region.h"

QRect BackdropRegion(const QRect& frameInScaled, QSize scaled)
{
    const int across = frameInScaled.width();
    const int down = frameInScaled.height() / 2;
    return frameInScaled.adjusted(-across, -down, across, down).intersected(QRect(QPoint(0, 0), scaled));
}
