#pragma once
// Automatic framing: the view scale and the frame's place that put a measured
// head where an ID photo needs it. The shares come from the resident-ID photo
// (358 × 441 pixels) and apply to every frame size in proportion.
#include "imaging/face/head_measure.h"
#include "imaging/face/landmark_head.h"

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>

#include <optional>

// Head width ear to ear: 207 ± 14 pixels of 358.
inline constexpr double kHeadWidthShare = 207.0 / 358.0;
inline constexpr double kHeadWidthTolerance = 14.0 / 358.0;
// Top of the hair 7 to 21 pixels of 441 below the frame's top; aimed at the middle.
inline constexpr double kHairTopLeastShare = 7.0 / 441.0;
inline constexpr double kHairTopMostShare = 21.0 / 441.0;
// The same head size through the face's landmarks, which the finder sizes a
// head by (imaging/landmark_head.h): the eyes' middle to the chin, in shares
// of the frame's width.
inline constexpr double kEyeToChinShare = kHeadWidthShare / kHeadWidthPerEyeToChin;
inline constexpr double kEyeToChinTolerance = kHeadWidthTolerance / kHeadWidthPerEyeToChin;
// The eye line at least this share of the height above the bottom edge.
inline constexpr double kEyeLineLeastShareAboveBottom = 0.47;
// A head enlarged more than this comes out blurred: the framing is refused.
inline constexpr double kMostHeadEnlargement = 1.5;

// What the standard accepts around the aimed placement, in a frame's own
// pixels: the rule aims at the middle, and a photo whose edge the aimed
// frame would cross is framed anywhere within these instead. The shares
// above make them, the same for every size type in proportion:
//
//   size type      frame       head width     eyes to chin   hair top    eye line from top   centring
//   默认           160 × 210   86.3–98.8      57.5–65.8      3.3–10.0    ≤ 111.3             ± 1.3
//   学籍/身份证    358 × 441   193.0–221.0    128.7–147.3    7.0–21.0    ≤ 233.7             ± 3.0
//   小1寸          260 × 390   140.2–160.5    93.4–107.0     6.2–18.6    ≤ 206.7             ± 2.2
//   1寸照          295 × 413   159.0–182.1    106.0–121.4    6.6–19.7    ≤ 218.9             ± 2.5
//   小2寸普通      413 × 531   222.7–255.0    148.4–170.0    8.4–25.3    ≤ 281.4             ± 3.5
//   小2寸护照      390 × 567   210.3–240.8    140.2–160.5    9.0–27.0    ≤ 300.5             ± 3.3
//   2寸照          413 × 626   222.7–255.0    148.4–170.0    9.9–29.8    ≤ 331.8             ± 3.5
//   (自定义 takes the same shares of its own size.)
struct PlacementRanges {
    double headWidthLeast = 0.0;
    double headWidthMost = 0.0;
    double eyeToChinLeast = 0.0;   // the head widths through the face's proportions
    double eyeToChinMost = 0.0;
    double hairTopLeast = 0.0;     // rows below the frame's top
    double hairTopMost = 0.0;
    double eyeLineLowest = 0.0;    // rows below the frame's top
    double centringSlack = 0.0;    // the face's centre this far either side of the middle
};

// The face's centre within 3 pixels of 358 of the middle.
inline constexpr double kCentringSlackShare = 3.0 / 358.0;

PlacementRanges PlacementRangesFor(QSize frame);

// Rows and columns of the frame that lie past the photo's edges, in output
// pixels: what the crop would show blank there.
struct FrameOverhang {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    bool none() const { return top == 0 && bottom == 0 && left == 0 && right == 0; }
    friend bool operator==(const FrameOverhang&, const FrameOverhang&) = default;
};

struct HeadFraming {
    double scale = 1.0;   // the view scale, relative to the whole picture
    QPoint frameTopLeft;  // the frame's inner top-left corner in the scaled picture's pixels;
                          // outside the picture where the picture does not reach
    bool tooEnlarged = false;  // the scale is above kMostHeadEnlargement: refuse (HeadTooSmallMessage)
    bool headWidthHeld = true; // false when the hair and eye places needed a head narrower
                               // than the tolerance (a very long head, or hair piled high)
    FrameOverhang overhang;    // where even the best placement within the ranges leaves the photo
};

// Frames `head`, measured in the whole upright picture of size `picture`,
// for an output of `frame` pixels. A head measured on a reduced copy (the
// view's currentPicture while reducedFrom is set, or a copy made for the
// finder) is first carried over with ScaledHeadMeasure.
//
// The aim: the scale makes the head kHeadWidthShare of the frame's width,
// the face is centred across, and the top of the hair goes to the middle of
// its band. When the eye line would then fall too low (a long head), the
// hair first rises towards the top of its band, then the scale shrinks until
// the eye line holds; if that takes the head below the width tolerance, the
// hair and eye places win (the whole head stays in, the eyes where a checker
// looks) and headWidthHeld is false. Positions allow for rounding to whole
// pixels.
//
// Where the aimed frame would reach past the photo's edge, the placement
// moves within the PlacementRanges until the frame lies inside the photo,
// the least change first: a little more zoom with the head where it was
// aimed, then the head anywhere within its bands. Where no placement within
// the ranges lies inside, the one leaving the least blank is taken and
// `overhang` says where the frame leaves the photo; the head never leaves
// its ranges to hide an edge.
//
// With `turn`, the picture is to be turned by turn.degrees (clockwise) about
// turn.centre (in `picture`'s pixels) to level the head, and `head` stands as
// it will after the turn (TurnedHeadMeasure): the placement keeps the frame
// within the turned photo, whose corners the turn moves.
//
// No framing for a measure that is not a head (no width, eyes above the hair
// top, values not finite) or an empty frame or picture. The caller also checks
// ScaledSizeAllowed(ScaledSize(picture, scale)) before zooming, as for any zoom.
struct PhotoTurn {
    double degrees = 0.0;
    QPointF centre;
};

std::optional<HeadFraming> FrameHead(const HeadMeasure& head, QSize frame, QSize picture, const PhotoTurn& turn = {});

// One axis of the view once the framing is applied: the scroll ratio to give
// the view, and where the frame's inner edge then stands in the view.
struct FramedAxis {
    double scrollRatio = 0.5;
    int frameInView = 0;
};

// `scaled` and `view` are the scaled picture's and the view's extents,
// `frameInPicture` the framing's corner on this axis, `frameInView` where the
// frame stands now. Where the picture scrolls, it is scrolled under the
// frame, which stays (or, at the end of the scroll range, moves the least);
// where it does not, the picture is centred and the frame moves onto the
// framed place. With LayoutAxis(scaled, view, scrollRatio), the scaled
// pixel under the frame's edge, frameInView − margin + position, is
// frameInPicture.
//
// The caller sets viewScale, scrollRatioX/Y and frameLeft/frameTop from the
// two axes and renders the view.
FramedAxis PlaceFrameOnAxis(int scaled, int view, int frameInPicture, int frameInView);

// The refusal when the head would have to be enlarged too much.
QString HeadTooSmallMessage();
