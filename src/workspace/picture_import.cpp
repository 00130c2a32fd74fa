#include "workspace/picture_import.h"

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "workspace/image_import.h"
#include "workspace/view_panel.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <utility>

PictureImport::PictureImport(AppState& state, Workspace& ws, Dialogs& dialogs, Clipboard& clipboard,
                             ViewPanel* view, QLineEdit* textEntry, std::function<bool()> batchCropActive,
                             QObject* parent)
    : QObject(parent), state_(state), ws_(ws), dialogs_(dialogs), clipboard_(clipboard), view_(view),
      textEntry_(textEntry), batchCropActive_(std::move(batchCropActive))
{
    connect(view_, &ViewPanel::filesDropped, this, &PictureImport::dropImageFiles);
}

void PictureImport::openImageFile()
{
    const QString path =
        dialogs_.chooseOpenFile(kOpenDialogTitle, kOpenDialogFilter, OpenDialogStartFolder(lastOpenFolder_));
    if (path.isEmpty())
        return;
    lastOpenFolder_ = QFileInfo(path).absolutePath();
    importFile(path);
}

void PictureImport::dropImageFiles(const QStringList& paths)
{
    const QString refusal = DropRefusal(paths);
    if (!refusal.isEmpty()) {
        dialogs_.showMessage(QStringLiteral("提示"), refusal, MessageIcon::None, MessageButtons::Ok);
        return;
    }
    importFile(paths.first());
}

// The file form of an import, for the open dialog and a drop. In batch crop
// mode a file that loaded is remembered as the user's own; one that did not
// leaves the current picture, and where it came from, as they were.
void PictureImport::importFile(const QString& path)
{
    if (!MakeCurrentImageFromFile(state_, ws_, path)) {
        tellUnreadable(kUnreadableFileMessage);
        return;
    }
    finishImport();
    if (batchCropActive_()) {
        state_.import.imageOrigin = ImageOrigin::UserFile;
        state_.import.userFilePath = QDir::toNativeSeparators(path);
    }
}

void PictureImport::tellUnreadable(const QString& message)
{
    dialogs_.showMessage(QStringLiteral("提示"), message, MessageIcon::Warning, MessageButtons::Ok);
}

// Shows a picture a file import brought in, and gives the view the focus.
void PictureImport::finishImport()
{
    textEntry_->hide();
    textEntry_->clear();
    emit shown(DrawingTools::Reapply::AnyTool);
    view_->setFocus();
    emit pictureArrived();
}

// An empty clipboard pastes nothing, silently.
void PictureImport::pasteImage()
{
    const QByteArray bmp = clipboard_.bitmapAsBmpFile();
    if (bmp.isEmpty())
        return;
    if (!MakeCurrentImageFromBytes(state_, ws_, bmp)) {
        tellUnreadable(kUnreadableClipboardMessage);
        return;
    }
    emit shown(DrawingTools::Reapply::BrushOrPipette);
    emit pictureArrived();
}

bool PictureImport::showDecoded(const QString& path, const DecodedPicture& decoded)
{
    if (!MakeCurrentImageFromDecoded(state_, ws_, path, decoded))
        return false;
    finishImport();
    return true;
}

void PictureImport::showShot(const QImage& picture)
{
    // Text still being typed on the old picture is dropped.
    textEntry_->hide();
    textEntry_->clear();
    const bool made = MakeCurrentImageFromShot(state_, ws_, picture);
    emit shown(DrawingTools::Reapply::AnyTool);
    if (made)
        emit pictureArrived();
}
