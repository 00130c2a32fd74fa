#pragma once
// 换底色 in the window: the backdrop of the shown picture changed to a chosen
// colour on the user's command, the colour kept in the settings; 撤销 brings
// back the picture and the view as they were before the change (see
// PictureUndo). A picture that cannot be changed is told in a message and
// stays as it was. With "打开图片时换底色" (kept in the settings), each
// picture that arrives is changed to the kept colour after it is framed on
// arrival; one that cannot be is told in the status bar, so that a batch of
// pictures is never interrupted.
#include "imaging/face/face_finder.h"
#include "workspace/picture_model.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class Dialogs;
class QAction;

class BackdropChanger : public QObject {
    Q_OBJECT
public:
    // Reads the kept colour from the settings folder.
    BackdropChanger(PictureModel& picture, const QString& settingsFolder, Dialogs& dialogs, FaceFinderMaker makeFinder,
                    QObject* parent);
    ~BackdropChanger() override;

    QColor keptColour() const { return colour_; }
    bool changesOnArrival() const { return onArrival_; }

    // Changes the backdrop to `colour` and keeps the colour.
    void changeTo(const QColor& colour);
    // Asks for a colour with the colour dialog, then as above.
    void chooseAndChange();
    // A new picture arrived, or a drawing or a turn changed the shown one:
    // another colour starts from the shown picture, not the one before the
    // last change.
    void forgetLastChange();
    void setChangeOnArrival(bool on);
    // A picture arrived and stands as framing on arrival left it: the one
    // before is forgotten, and the new one changed when that is on.
    void changeOnArrival();

    // Its entries of the menu 工具: the colours of 换底色 (白, 蓝, 红, then
    // 其他颜色…), and 打开图片时换底色 ticked as it is kept.
    QList<QAction*> colourActions() const { return colourActions_; }
    QAction* changeOnArrivalAction() const { return changeOnArrivalAction_; }

signals:
    // A colour was chosen from the menu (before 其他颜色… asks for one): what
    // is under way in the view ends, and the whole photo is taken, before
    // the change.
    void aboutToChange();
    // The backdrop of the picture shown as `before` was changed: what 撤销
    // brings back, named `what` (换底色).
    void changed(const PictureModel::Shown& before, const QString& what);
    void hint(const QString& text);

private:
    void createActions();
    bool changedPictureShown() const;
    // Changes the backdrop; anything but Changed leaves the picture as it was.
    enum class Told { InAMessage, InTheStatusBar };
    void change(const QColor& colour, Told told);

    PictureModel& picture_;
    QString settingsFolder_;
    Dialogs& dialogs_;
    FaceFinderMaker makeFinder_;
    std::unique_ptr<FaceFinder> finder_; // made at the first change
    QColor colour_;
    bool onArrival_ = false;
    // The view before the last change, and the picture the change made.
    struct Before {
        PictureModel::Shown shown;
        qint64 changedPicture = 0;
    };
    std::optional<Before> before_;
    QList<QAction*> colourActions_;
    QAction* changeOnArrivalAction_ = nullptr;
};
