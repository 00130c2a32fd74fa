#pragma once
// The roll of a face refined by its mirror symmetry. The eye cascade's boxes
// put the eye line a few degrees out; a face, levelled, is nearly its own
// mirror image about the vertical through the eyes' middle, so the turn that
// makes it most alike its mirror image is its roll, to a fraction of a degree.
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <optional>

struct FaceSymmetry {
    double rollDegrees = 0.0; // clockwise positive, y downwards
    QPointF eyeMiddle;        // where the mirror axis crosses the eye line
};

// The roll and mirror axis of the face in `face` of the grey picture `gray`
// (Format_Grayscale8) whose eyes' middle lies near `eyeMiddle` (the axis is
// searched a little to either side of it), the roll searched up to
// kMostSymmetryRoll either way; none
// where the face's mirror likeness has no clear best turn (too small a face,
// a face that is not alike its mirror image at any turn, or a best turn at
// the search's end).
std::optional<FaceSymmetry> SymmetryRoll(const QImage& gray, const QRectF& face, QPointF eyeMiddle);

inline constexpr double kMostSymmetryRoll = 20.0;
