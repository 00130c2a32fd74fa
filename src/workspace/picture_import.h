#pragma once
// Pictures coming into the view: opened with the file dialog, dropped on the
// view, pasted from the clipboard, and the files and shots batch crop and the
// camera bring. A picture that cannot be read is told and the current one
// stays. Each picture that comes in is shown (`shown`), then announced
// (`pictureArrived`) for whatever follows it (framing and 换底色 on arrival).
#include "imaging/decode/decoded_picture.h"
#include "state/app_state.h"
#include "workspace/tools/drawing_tools.h"
#include "workspace/workspace.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class Clipboard;
class Dialogs;
class QLineEdit;
class ViewPanel;

class PictureImport : public QObject {
    Q_OBJECT
public:
    // `textEntry` is the text tool's entry box: text still in it belongs to
    // the picture before and is dropped. `batchCropActive` says whether batch
    // crop runs: a file opened then is the user's own, saved by its name.
    PictureImport(AppState& state, Workspace& ws, Dialogs& dialogs, Clipboard& clipboard, ViewPanel* view,
                  QLineEdit* textEntry, std::function<bool()> batchCropActive, QObject* parent);

    // 打开: the open dialog, starting in the folder of the last file opened.
    void openImageFile();
    void dropImageFiles(const QStringList& paths);
    // Ctrl+V; an empty clipboard pastes nothing, silently.
    void pasteImage();
    // A file batch crop decoded: false (and nothing shown) when it could not be.
    bool showDecoded(const QString& path, const DecodedPicture& decoded);
    // A camera shot, fitted with the view's scroll ratios kept.
    void showShot(const QImage& picture);

signals:
    // The panels hold the new picture: the view and its scroll bars show it,
    // and these drawing tools come back on.
    void shown(DrawingTools::Reapply tools);
    // A picture arrived (opened, dropped, pasted, a batch step, a camera
    // shot) and is shown fitted.
    void pictureArrived();

private:
    void importFile(const QString& path);
    void tellUnreadable(const QString& message);
    void finishImport();

    AppState& state_;
    Workspace& ws_;
    Dialogs& dialogs_;
    Clipboard& clipboard_;
    ViewPanel* view_;
    QLineEdit* textEntry_;
    std::function<bool()> batchCropActive_;
    QString lastOpenFolder_;
};
