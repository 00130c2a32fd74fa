#pragma once
// The head of a picture, looked for on a copy no larger than the finder
// needs. The finder is handed in: one finder serves one thread at a time.
#include "imaging/face/face_finder.h"

#include <QImage>

// The finder looks at a copy at most this long on its long side: enough for a
// portrait's face, and the cost stays the same for a 24-MP photo.
inline constexpr int kFinderLongSide = 800;

// Finds the head of `picture` on a copy reduced to kFinderLongSide (never
// enlarged), and gives it in `picture`'s own pixels.
FaceResult FindHead(FaceFinder& finder, const QImage& picture);

// The same with a finder of the calling thread's own, made at its first use;
// for work done ahead on the thread pool.
FaceResult FindHeadOnThisThread(const QImage& picture);
