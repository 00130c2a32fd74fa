#include "workspace/backdrop_in_view.h"

#include "imaging/backdrop_change.h"
#include "state/program_texts.h"
#include "workspace/auto_framing.h"
#include "workspace/picture_scaling.h"
#include "workspace/view_render.h"

QRect BackdropRegion(const QRect& frameInScaled, QSize scaled)
{
    const int across = frameInScaled.width();
    const int down = frameInScaled.height() / 2;
    return frameInScaled.adjusted(-across, -down, across, down).intersected(QRect(QPoint(0, 0), scaled));
}

BackdropInView ChangeBackdropInView(AppState& state, Workspace& ws, FaceFinder& finder, const QColor& colour)
{
    ViewState& v = state.view;
    FrameState& f = state.frame;
    if (!v.imageLoaded)
        return BackdropInView::NoPicture;
    const QSize scaled(v.scaledWidth, v.scaledHeight);
    const QRect frame(f.frameLeft - v.marginX + v.scrollX, f.frameTop - v.marginY + v.scrollY, f.frameWidth,
                      f.frameHeight);
    const QRect region = BackdropRegion(frame, scaled);
    if (region.isEmpty())
        return BackdropInView::NoFace;
    PrepareLevels(ws.levels, v.currentPicture);
    const QImage shown = ScaledRegion(ws.levels, scaled, region);
    const FaceResult face = FindHead(finder, shown);
    switch (face.finding) {
    case FaceFinding::Found: break;
    case FaceFinding::NoFace: return BackdropInView::NoFace;
    case FaceFinding::SeveralFaces: return BackdropInView::SeveralFaces;
    case FaceFinding::Unavailable: return BackdropInView::Unavailable;
    }
    const BackdropChange change = ChangeBackdrop(shown, face.head, colour);
    if (change.outcome != BackdropOutcome::Changed)
        return BackdropInView::BusyBackdrop;

    v.currentPicture = change.picture;
    v.reducedFrom = {};
    // The head is known in the new picture: framing it again needs no search.
    v.faceAhead = face;
    v.faceFor = v.currentPicture.cacheKey();
    ShowFramedAt(state, ws, 1.0, frame.topLeft() - region.topLeft());
    return BackdropInView::Changed;
}

QString BackdropInViewMessage(BackdropInView outcome)
{
    switch (outcome) {
    case BackdropInView::Changed: return {};
    case BackdropInView::NoPicture: return kNoPictureMessage;
    case BackdropInView::NoFace: return QStringLiteral("采集框附近未能识别到人脸，无法自动换底色。");
    case BackdropInView::SeveralFaces: return QStringLiteral("采集框附近有多张大小相近的人脸，无法自动换底色。");
    case BackdropInView::BusyBackdrop: return QStringLiteral("背景过于复杂，无法自动换底色。");
    case BackdropInView::Unavailable: return QStringLiteral("缺少人脸识别数据文件（opencv-data），无法自动换底色。");
    }
    return {};
}
