#pragma once
// One photo framed without a person: the head found on a small decode, the
// framing rule of 自动取景 applied for the output's size, and the crop taken
// from a decode only as fine as the output needs (a 12-MP photo framed to
// 358 × 441 is never decoded whole). No widgets and no shared state: the
// unattended batch runs it on several threads at once, one finder each.
#include "framing/framing_outcome.h"
#include "imaging/backdrop/wall_extension.h"
#include "imaging/face/face_finder.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

struct FramedPhoto {
    FramingOutcome outcome = FramingOutcome::Unreadable;
    QImage crop; // the output's pixels with its print resolution; null unless Framed
    // Where the frame reached past the photo (see FrameHead), whether framed
    // or not, and what became of each side past it without 换底色.
    FrameOverhang overhang;
    WallSide wallTop = WallSide::NotNeeded;
    WallSide wallLeft = WallSide::NotNeeded;
    WallSide wallRight = WallSide::NotNeeded;
    // The turn (degrees, clockwise) that levelled the eyes; 0 when none was needed.
    double turnDegrees = 0.0;
    // The scale from the photo to the output and the frame in the photo so
    // scaled (and turned), once a head was found and framed.
    double scale = 0.0;
    QRect frame;
};

// Frames the photo in `fileBytes` (any format the program opens) for an
// output of `output` pixels. The photo is decoded once, reduced as far as
// keeps kFirstDecodeSide pixels on its short side: the head is looked for
// there, and a portrait's head is large enough there for the common output
// sizes. Only a photo whose crop needs finer pixels is decoded again, finer,
// and one where no face is seen on a decode smaller than the finder looks
// at (kFinderLongSide), to look once more on a decode twice as fine.
//
// A head whose eyes lean more than 1° (up to 20°) is levelled first: the
// frame's pixels are taken from the photo turned about the face and scaled
// in one resampling (LevellingTurn, TurnedScaledRegion); the corners the turn
// brings in count as the frame past the photo. Level heads are cropped as
// they always were.
//
// Where the frame reaches past the photo's lower edge the photo is not
// framed (EndsAboveShoulders): nothing under the shoulders is invented.
// Past the top or a side the blank is not left white: a plain wall is
// carried on into it (ExtendWall), the new backdrop fills it with 换底色,
// and otherwise the photo is not framed (EndsAtSide).
//
// With `backdrop`, the crop's backdrop is changed to that colour (换底色) on
// the framed region with room around it, at the output's scale, as the
// window changes it, and fills the frame past the photo's top and sides; a
// backdrop too busy to model leaves the photo unframed.
FramedPhoto FramePhotoBytes(const QByteArray& fileBytes, QSize output, FaceFinder& finder,
                            const std::optional<QColor>& backdrop = std::nullopt);

inline constexpr int kFirstDecodeSide = 750;
