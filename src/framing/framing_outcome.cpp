/*
 * Maps a face search's finding to a FramingOutcome, and each outcome to the texts shown by 自动取景,
 * by 换底色 and in the batch exception list. The two edge outcomes of 自动取景 are worded by building a
 * FrameOverhang and passing it to OverhangHint, so both paths share one text.
 */
#include "framing/framing_outcome.h"

#include "framing/head_framing.h"

FramingOutcome OutcomeOfFinding(FaceFinding finding)
{
    switch (finding) {
    case FaceFinding::Found: return FramingOutcome::Framed;
    case FaceFinding::NoFace: return FramingOutcome::NoFace;
    case FaceFinding::SeveralFaces: return FramingOutcome::SeveralFaces;
    case FaceFinding::Unavailable: return FramingOutcome::Unavailable;
    }
    // Reached only for a value outside the named enumerators, which is then treated as no face.
    return FramingOutcome::NoFace;
}

QString FramingMessage(FramingOutcome outcome)
{
    switch (outcome) {
    case FramingOutcome::Framed: return {};
    case FramingOutcome::NoPicture: return kNoPictureMessage;
    // Unreadable and BusyBackdrop share the no-face wording here, whereas BackdropMessage words a
    // busy backdrop on its own.
    case FramingOutcome::Unreadable:
    case FramingOutcome::BusyBackdrop:
    case FramingOutcome::NoFace: return QStringLiteral("未能识别到人脸，请手动调整采集框。");
    case FramingOutcome::SeveralFaces: return QStringLiteral("图片中有多张大小相近的人脸，请手动调整采集框。");
    case FramingOutcome::TooSmall: return HeadTooSmallMessage();
    case FramingOutcome::Unavailable: return QStringLiteral("缺少人脸识别数据文件（opencv-data、libdlib-data），无法自动取景。");
    // An overhang with only bottom set picks OverhangHint's below-the-shoulders text.
    case FramingOutcome::EndsAboveShoulders: return OverhangHint(FrameOverhang{0, 1, 0, 0});
    // Only left set: bottom is zero but none() is false, so OverhangHint gives the general edge
    // text.
    case FramingOutcome::EndsAtSide: return OverhangHint(FrameOverhang{0, 0, 1, 0});
    }
    return {};
}

QString BackdropMessage(FramingOutcome outcome)
{
    switch (outcome) {
    case FramingOutcome::Framed: return {};
    case FramingOutcome::NoPicture: return kNoPictureMessage;
    case FramingOutcome::Unreadable:
    // TooSmall is worded here as no face found near the frame, not as a resolution refusal.
    case FramingOutcome::TooSmall:
    case FramingOutcome::NoFace: return QStringLiteral("采集框附近未能识别到人脸，无法自动换底色。");
    case FramingOutcome::SeveralFaces: return QStringLiteral("采集框附近有多张大小相近的人脸，无法自动换底色。");
    case FramingOutcome::BusyBackdrop: return QStringLiteral("背景过于复杂，无法自动换底色。");
    case FramingOutcome::Unavailable: return QStringLiteral("缺少人脸识别数据文件（opencv-data、libdlib-data），无法自动换底色。");
    case FramingOutcome::EndsAboveShoulders: return QStringLiteral("照片下边缘在肩部以上，无法自动换底色。");
    case FramingOutcome::EndsAtSide: return QStringLiteral("照片边缘外的背景无法补齐，无法自动换底色。");
    }
    return {};
}

QString FramingReason(FramingOutcome outcome)
{
    switch (outcome) {
    case FramingOutcome::Framed: return {};
    case FramingOutcome::NoPicture:
    // NoPicture and Unreadable both read as an unreadable file in the exception list.
    case FramingOutcome::Unreadable: return QStringLiteral("无法读取此图片文件");
    case FramingOutcome::NoFace: return QStringLiteral("未能识别到人脸");
    case FramingOutcome::SeveralFaces: return QStringLiteral("有多张大小相近的人脸");
    case FramingOutcome::TooSmall: return QStringLiteral("图片分辨率不足");
    case FramingOutcome::Unavailable: return QStringLiteral("缺少人脸识别数据文件");
    case FramingOutcome::BusyBackdrop: return QStringLiteral("背景过于复杂，无法换底色");
    case FramingOutcome::EndsAboveShoulders: return QStringLiteral("照片下边缘在肩部以上");
    case FramingOutcome::EndsAtSide: return QStringLiteral("照片在头顶或两侧到了边缘，背景无法补齐");
    }
    return {};
}

QString WallCarriedHint()
{
    return QStringLiteral("采集框超出照片的部分已按照片的墙面补齐，请检查裁剪结果。");
}

QString OverhangHint(const FrameOverhang& overhang)
{
    // Bottom is checked first, so a frame past both the lower edge and a side gets the shoulder
    // text.
    if (overhang.bottom > 0)
        return QStringLiteral("照片下边缘在肩部以上，采集框超出了照片，请检查裁剪结果。");
    // Reached with bottom zero, so one of top, left or right is past the photo.
    if (!overhang.none())
        return QStringLiteral("采集框超出了照片边缘，超出部分将是空白，请检查裁剪结果。");
    return {};
}
