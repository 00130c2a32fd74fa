/*
 * Swaps the reduced copy for the fully decoded picture once the view scale needs more pixels.
 * fetchIfNeeded decodes on the global thread pool and posts the result back as a queued call. A
 * generation counter drops results no longer wanted, and pending_ stops a second decode of the
 * same file. takeWholeNow decodes on the calling thread instead. Both paths end in takeWhole,
 * which accepts only a picture of the expected size and renders again.
 */
#include "workspace/whole_picture_loader.h"

#include "imaging/decode/image_decoder.h"
#include "workspace/view_render.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

WholePictureLoader::WholePictureLoader(AppState& state, Workspace& ws, QObject* parent)
    : QObject(parent), state_(state), ws_(ws)
{
}

void WholePictureLoader::fetchIfNeeded()
{
    const ViewState& v = state_.view;
    // A pending_ equal to the file means a decode of it is already under way.
    if (!v.imageLoaded || !NeedsWholePicture(v) || pending_ == v.pictureFile)
        return;
    pending_ = v.pictureFile;
    const quint64 generation = ++generation_;
    const QString file = v.pictureFile;
    // The QPointer lets the posted call notice that the loader was destroyed during the decode.
    QPointer<WholePictureLoader> self(this);
    QThreadPool::globalInstance()->start([self, file, generation] {
        const QImage picture = DecodeImageFile(file);
        // The call is queued to the application object, so onDecoded runs on that object's thread
        // and not in the pool.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, picture, file, generation] {
                if (self)
                    self->onDecoded(picture, file, generation);
            },
            Qt::QueuedConnection);
    });
}

void WholePictureLoader::takeWholeNow()
{
    const ViewState& v = state_.view;
    if (!v.imageLoaded || !v.reducedFrom.isValid())
        return;
    // Raising the generation makes onDecoded drop the result of any earlier fetch.
    ++generation_; // a decode still running is no longer wanted
    pending_.clear();
    takeWhole(DecodeImageFile(v.pictureFile));
}

void WholePictureLoader::onDecoded(const QImage& picture, const QString& file, quint64 generation)
{
    if (generation != generation_)
        return;
    // pending_ is cleared only for the current generation, so a stale result cannot allow a
    // duplicate fetch.
    pending_.clear();
    const ViewState& v = state_.view;
    // Only for the picture it was asked for, while its reduced copy is still shown.
    if (!v.imageLoaded || !v.reducedFrom.isValid() || v.pictureFile != file)
        return;
    takeWhole(picture);
    // arrived is emitted after takeWhole whether or not it took the picture. takeWholeNow never
    // emits it.
    emit arrived();
}

void WholePictureLoader::takeWhole(const QImage& picture)
{
    ViewState& v = state_.view;
    // A file that changed or vanished since it was opened keeps the reduced copy.
    if (picture.isNull() || picture.size() != v.reducedFrom)
        return;
    v.currentPicture = picture;
    v.reducedFrom = {};
    RenderView(state_, ws_);
}
