#pragma once
// 撤销 (Ctrl+Z) in the window: brings back the picture and the view as they
// were before a change a feature made of the whole shown picture — a head
// levelled or a wall carried on by automatic framing, a backdrop changed —
// the last change first, until another picture arrives or a drawing or a
// turn makes another picture of the shown one. The menu entry names the
// change it takes back (撤销摆正, 撤销补齐背景, 撤销换底色) and is greyed, as
// "撤销", when there is none.
#include "workspace/picture_model.h"

#include <QObject>
#include <QString>

#include <vector>

class QAction;

class PictureUndo : public QObject {
    Q_OBJECT
public:
    explicit PictureUndo(PictureModel& picture, QObject* parent = nullptr);

    // A change named `what` (摆正, 换底色) was made of the picture shown as
    // `before`. A change made again from the same picture and view (another
    // colour for the same photo) takes the place of the last one, so that
    // one 撤销 goes back to where both started.
    void keep(const PictureModel::Shown& before, const QString& what);
    // Brings back the picture before the last change kept.
    void undo();
    // Another picture arrived or the shown one was edited: nothing kept can
    // be brought back.
    void forget();

    // Its entry of the menu 工具.
    QAction* undoAction() const { return undoAction_; }

private:
    struct Step {
        PictureModel::Shown before;
        QString what;
    };
    void showAvailable();

    PictureModel& picture_;
    std::vector<Step> steps_;
    QAction* undoAction_ = nullptr;
};
