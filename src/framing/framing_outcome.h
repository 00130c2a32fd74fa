#pragma once
// What became of one framing — 自动取景 in the window, 换底色, a photo of the
// unattended batch — and how each place words it.
#include "framing/head_framing.h"
#include "imaging/face/face_finder.h"

#include <QString>

inline const QString kNoPictureMessage = QStringLiteral("请打开一张图片或拍照一幅图象再进行操作。");

enum class FramingOutcome {
    Framed,
    NoPicture,
    Unreadable,
    NoFace,
    SeveralFaces,
    TooSmall,
    Unavailable,
    BusyBackdrop,
    EndsAboveShoulders, // the frame would reach past the photo's lower edge
    EndsAtSide,         // past a side or the top, where no plain wall carries on
};

// The outcome a face search leads to: Framed when a head was found.
FramingOutcome OutcomeOfFinding(FaceFinding finding);

// What 自动取景 tells in its message box or the status bar; empty for Framed.
QString FramingMessage(FramingOutcome outcome);

// What 换底色 tells in its message box or the status bar; empty for Framed.
QString BackdropMessage(FramingOutcome outcome);

// What the status bar tells when 自动取景 framed the picture as well as the
// ranges allow but the frame still reaches past the photo; empty when it
// lies on the photo.
QString OverhangHint(const FrameOverhang& overhang);

// What the status bar tells when the frame reached past the photo's top or
// sides and the photo's plain wall was carried on there.
QString WallCarriedHint();

// Why a photo of the unattended batch was not framed, for the exception list;
// empty for Framed.
QString FramingReason(FramingOutcome outcome);
