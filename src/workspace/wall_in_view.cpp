/*
 * Carries the wall into the part of the frame that lies off the photo. It builds the frame's
 * pixels as the view shows them, finds the part on the photo, and passes a white-backed copy with
 * the head measured in frame pixels to ExtendWall. Only what the extension adds outside the
 * photo's rectangle is kept as ViewState::wall, at the frame's corner and the current scale. The
 * view is then rendered again, and drawScaledPart shows the wall while the scale stays.
 */
#include "workspace/wall_in_view.h"

#include "framing/picture_turning.h"
#include "imaging/backdrop/wall_extension.h"
#include "workspace/view_render.h"

#include <QPainter>

bool CarryWallOnInView(AppState& state, Workspace& ws, const HeadMeasure& head)
{
    ViewState& v = state.view;
    const QRect frame = FrameInScaled(state);
    // The frame's pixels on the photo, transparent past it.
    QImage shown(frame.size(), QImage::Format_ARGB32);
    shown.fill(Qt::transparent);
    {
        const QImage part = ScaledPictureRegion(state, ws, frame);
        // An unturned region covers only the part on the picture, so it goes at the intersection.
        // A turned one covers the whole frame.
        const QRect onPicture = v.turn.degrees != 0.0 ? frame : frame & QRect(0, 0, v.scaledWidth, v.scaledHeight);
        QPainter painter(&shown);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(onPicture.topLeft() - frame.topLeft(), part);
    }
    const QRect onPhoto = OnPhotoPart(shown);
    // No pixel of the frame is on the photo: the state is left untouched.
    if (onPhoto.isEmpty())
        return false;
    QImage crop(frame.size(), QImage::Format_RGB32);
    crop.fill(Qt::white);
    // Transparent pixels off the photo become white in the RGB32 copy.
    QPainter(&crop).drawImage(0, 0, shown);
    const QSize whole = PictureSize(v);
    // The head goes from whole-picture pixels to scaled ones per axis (a picture 2000 wide shown
    // 500 wide gives ×0.25), then is moved by the frame's corner into frame pixels.
    const HeadMeasure inFrame =
        MovedHeadMeasure(ScaledHeadMeasure(head, double(v.scaledWidth) / whole.width(),
                                           double(v.scaledHeight) / whole.height()),
                         frame.left(), frame.top());
    const WallExtension extension = ExtendWall(crop, onPhoto, inFrame);
    if (extension.picture.isNull())
        return false;
    // Kept: what the extension put beside the photo's rectangle, as the batch's crop takes it.
    QImage wall = extension.picture.convertToFormat(QImage::Format_ARGB32);
    {
        QPainter painter(&wall);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        // The photo's rectangle is cleared, so when the wall is drawn over the picture the photo
        // shows through it.
        painter.fillRect(onPhoto, Qt::transparent);
    }
    v.wall = wall;
    v.wallAt = frame.topLeft();
    v.wallScale = v.viewScale;
    RenderView(state, ws);
    return true;
}
