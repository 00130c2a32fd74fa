/*
 * A stack of kept Shown states behind one QAction: keep pushes, undo pops the latest and hands it
 * to PictureModel::showAgain, and forget clears. After each of these, showAvailable greys the
 * action or names it after the top step.
 */
#include "workspace/picture_undo.h"

#include <QAction>

namespace {

const QString kUndoText = QStringLiteral("撤销");

bool SamePictureAndView(const PictureModel::Shown& a, const PictureModel::Shown& b)
{
    // Pictures are told apart by cacheKey, so two QImages with the same pixels but separate data
    // count as different; the turn, scale, scroll ratios and frame place must match too.
    return a.view.currentPicture.cacheKey() == b.view.currentPicture.cacheKey() &&
           a.view.turn.degrees == b.view.turn.degrees && a.view.turn.centre == b.view.turn.centre &&
           a.view.viewScale == b.view.viewScale && a.view.scrollRatioX == b.view.scrollRatioX &&
           a.view.scrollRatioY == b.view.scrollRatioY && a.frameLeft == b.frameLeft && a.frameTop == b.frameTop;
}

} // namespace

PictureUndo::PictureUndo(PictureModel& picture, QObject* parent) : QObject(parent), picture_(picture)
{
    undoAction_ = new QAction(kUndoText, this);
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undoAction_->setEnabled(false);
    connect(undoAction_, &QAction::triggered, this, &PictureUndo::undo);
}

void PictureUndo::keep(const PictureModel::Shown& before, const QString& what)
{
    // Only the top step is checked. Keeping 换底色 red and then blue from the same before replaces
    // the red step, so one undo returns to the photo before either.
    if (!steps_.empty() && SamePictureAndView(steps_.back().before, before))
        steps_.pop_back();
    steps_.push_back({before, what});
    showAvailable();
}

void PictureUndo::undo()
{
    if (steps_.empty())
        return;
    const PictureModel::Shown before = steps_.back().before;
    steps_.pop_back();
    // The step is popped and the action updated before showAgain, so the action already matches
    // the stack when viewChanged is emitted.
    showAvailable();
    picture_.showAgain(before);
}

void PictureUndo::forget()
{
    steps_.clear();
    showAvailable();
}

void PictureUndo::showAvailable()
{
    undoAction_->setEnabled(!steps_.empty());
    undoAction_->setText(steps_.empty() ? kUndoText : kUndoText + steps_.back().what);
}
