#include "unattended/photo_framing.h"

#include "framing/backdrop_region.h"
#include "framing/head_finding.h"
#include "framing/head_framing.h"
#include "framing/head_levelling.h"
#include "framing/picture_turning.h"
#include "framing/output_resolution.h"
#include "framing/picture_scaling.h"
#include "framing/view_geometry.h"
#include "imaging/backdrop/backdrop_change.h"
#include "imaging/decode/image_decoder.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The head in the whole picture's pixels, looked for on `decoded`.
FaceResult FindHeadIn(const DecodedPicture& decoded, FaceFinder& finder)
{
    FaceResult face = FindHead(finder, decoded.picture);
    if (face.finding == FaceFinding::Found)
        face.head = ScaledHeadMeasure(face.head, double(decoded.fullSize.width()) / decoded.picture.width(),
                                      double(decoded.fullSize.height()) / decoded.picture.height());
    return face;
}

// The head of the whole picture in the picture scaled to `scaled`.
HeadMeasure HeadAtScale(const HeadMeasure& head, QSize whole, QSize scaled)
{
    return ScaledHeadMeasure(head, double(scaled.width()) / whole.width(), double(scaled.height()) / whole.height());
}

// The frame's pixels of the picture scaled to `scaled`, blank (white) where
// the frame reaches past the picture, as the main window captures them.
QImage CropOf(const QImage& picture, QSize scaled, const QRect& frame)
{
    const PictureLevels levels = LevelsFor(picture, scaled);
    QImage out(frame.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    const QRect onPicture = frame & QRect(QPoint(0, 0), scaled);
    const QImage part = ScaledRegion(levels, scaled, onPicture);
    if (!part.isNull()) {
        QPainter painter(&out);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(onPicture.topLeft() - frame.topLeft(), part);
    }
    return out;
}

// Carries the photo's wall on into the part of `crop` off the photo (all
// but `onPhoto`) and says so in `result`; false, with the photo listed as
// ending at a side, where the wall cannot be carried on.
bool CarriedWallOn(FramedPhoto& result, QImage& crop, const QRect& onPhoto, const HeadMeasure& head)
{
    WallExtension wall = ExtendWall(crop, onPhoto, head);
    result.wallTop = wall.top;
    result.wallLeft = wall.left;
    result.wallRight = wall.right;
    if (wall.picture.isNull()) {
        result.outcome = FramingOutcome::EndsAtSide;
        return false;
    }
    crop = std::move(wall.picture);
    return true;
}

// The frame of a picture turned to level the head, resampled once from
// `picture` at the output's scale. What the turn brings in at the corners
// is treated as the frame past the photo: the wall carried on, the new
// backdrop, or the photo listed when its lower part is missing.
FramedPhoto FramedTurned(FramedPhoto result, const QImage& picture, QSize scaled, double turn, QPointF centre,
                         const QRect& frame, const HeadMeasure& head, const std::optional<QColor>& backdrop)
{
    const QImage turned = TurnedScaledRegion(LevelsFor(picture, scaled), scaled, turn, centre, frame);
    const QRect onPhoto = OnPhotoPart(turned);
    const QSize output = frame.size();
    result.overhang = {onPhoto.top(), output.height() - 1 - onPhoto.bottom(), onPhoto.left(),
                       output.width() - 1 - onPhoto.right()};
    if (onPhoto.isEmpty() || result.overhang.bottom > 0) {
        result.outcome = FramingOutcome::EndsAboveShoulders;
        return result;
    }
    QImage crop(output, QImage::Format_RGB32);
    crop.fill(backdrop ? *backdrop : QColor(Qt::white));
    QPainter painter(&crop);
    painter.drawImage(0, 0, turned);
    painter.end();
    if (backdrop) {
        const BackdropChange changed = ChangeBackdrop(crop, head, *backdrop);
        if (changed.outcome != BackdropOutcome::Changed) {
            result.outcome = FramingOutcome::BusyBackdrop;
            return result;
        }
        crop = changed.picture;
    } else if (!result.overhang.none() && !CarriedWallOn(result, crop, onPhoto, head)) {
        return result;
    }
    result.outcome = FramingOutcome::Framed;
    result.crop = WithOutputResolution(crop);
    return result;
}

} // namespace

FramedPhoto FramePhotoBytes(const QByteArray& fileBytes, QSize output, FaceFinder& finder,
                            const std::optional<QColor>& backdrop)
{
    FramedPhoto result;
    const QSize least(kFirstDecodeSide, kFirstDecodeSide);
    DecodedPicture small = DecodeImageBytesReduced(fileBytes, least);
    if (small.picture.isNull())
        return result;
    FaceResult face = FindHeadIn(small, finder);
    if (face.finding == FaceFinding::NoFace && small.reduction > 1
        && std::max(small.picture.width(), small.picture.height()) < kFinderLongSide) {
        // A small face may show on a finer decode, but only while the finder
        // was shown fewer pixels than it looks at: it reduces a larger
        // picture to its own size, and would be shown the same again.
        DecodedPicture finer = DecodeImageBytesReduced(fileBytes, small.fullSize / (small.reduction / 2));
        if (!finer.picture.isNull()) {
            small = std::move(finer);
            face = FindHeadIn(small, finder);
        }
    }
    result.outcome = OutcomeOfFinding(face.finding);
    if (face.finding != FaceFinding::Found)
        return result;
    // A tilted head is framed as it stands once the eyes are level.
    const std::optional<double> turn = LevellingTurn(face.head);
    const QPointF turnCentre = face.head.face.center();
    if (turn) {
        result.turnDegrees = *turn;
        face.head = TurnedHeadMeasure(face.head, *turn, turnCentre);
    }
    const std::optional<HeadFraming> framing =
        FrameHead(face.head, output, small.fullSize, PhotoTurn{turn.value_or(0.0), turnCentre});
    if (!framing) {
        result.outcome = FramingOutcome::NoFace;
        return result;
    }
    result.overhang = framing->overhang;
    result.scale = framing->scale;
    result.frame = QRect(framing->frameTopLeft, output);
    const QSize scaled = ScaledSize(small.fullSize, framing->scale);
    if (framing->tooEnlarged || !ScaledSizeAllowed(scaled)) {
        result.outcome = FramingOutcome::TooSmall;
        return result;
    }
    if (framing->overhang.bottom > 0) {
        result.outcome = FramingOutcome::EndsAboveShoulders;
        return result;
    }

    // The coarsest decode that still has a pixel for every output pixel.
    DecodedPicture fine = small;
    if (small.picture.width() < scaled.width() || small.picture.height() < scaled.height())
        fine = DecodeImageBytesReduced(fileBytes, scaled);
    if (fine.picture.isNull()) {
        result.outcome = FramingOutcome::Unreadable;
        return result;
    }
    const QRect frame = result.frame;
    if (turn) {
        const QPointF centre(turnCentre.x() * scaled.width() / small.fullSize.width(),
                             turnCentre.y() * scaled.height() / small.fullSize.height());
        return FramedTurned(result, fine.picture, scaled, *turn, centre, frame,
                            MovedHeadMeasure(HeadAtScale(face.head, small.fullSize, scaled), frame.left(), frame.top()),
                            backdrop);
    }
    if (!backdrop) {
        QImage crop = CropOf(fine.picture, scaled, frame);
        if (!framing->overhang.none()) {
            const QRect onPhoto = (frame & QRect(QPoint(0, 0), scaled)).translated(-frame.topLeft());
            const HeadMeasure head = MovedHeadMeasure(HeadAtScale(face.head, small.fullSize, scaled), frame.left(),
                                                      frame.top());
            if (!CarriedWallOn(result, crop, onPhoto, head))
                return result;
        }
        result.crop = WithOutputResolution(crop);
        return result;
    }
    const QRect region = BackdropRegion(frame, scaled);
    const double scale = double(scaled.width()) / small.fullSize.width();
    const HeadMeasure head = MovedHeadMeasure(ScaledHeadMeasure(face.head, scale, scale), region.left(), region.top());
    const BackdropChange changed = ChangeBackdrop(CropOf(fine.picture, scaled, region), head, *backdrop);
    if (changed.outcome != BackdropOutcome::Changed) {
        result.outcome = FramingOutcome::BusyBackdrop;
        return result;
    }
    // Where the frame reaches past the photo, the new backdrop rather than white.
    QImage crop(output, QImage::Format_RGB32);
    crop.fill(*backdrop);
    QPainter painter(&crop);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(region.topLeft() - frame.topLeft(), changed.picture);
    painter.end();
    result.crop = WithOutputResolution(crop);
    return result;
}
