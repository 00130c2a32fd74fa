#pragma once
// What became of one framing — 自动取景 in the window, 换底色, a photo of the
// unattended batch — and how each place words it.
#include "imaging/face/face_finder.h"

#include <QString>

inline const QString kNoPictureMessage = QStringLiteral("请打开一张图片或拍照一幅图象再进行操作。");

enum class FramingOutcome { Framed, NoPicture, Unreadable, NoFace, SeveralFaces, TooSmall, Unavailable, BusyBackdrop };

// The outcome a face search leads to: Framed when a head was found.
FramingOutcome OutcomeOfFinding(FaceFinding finding);

// What 自动取景 tells in its message box or the status bar; empty for Framed.
QString FramingMessage(FramingOutcome outcome);

// What 换底色 tells in its message box or the status bar; empty for Framed.
QString BackdropMessage(FramingOutcome outcome);

// Why a photo of the unattended batch was not framed, for the exception list;
// empty for Framed.
QString FramingReason(FramingOutcome outcome);
