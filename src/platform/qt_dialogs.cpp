/*
 * Carries out the program's dialog requests with Qt's standard dialogs, each modal over parent_,
 * and turns their results into the program's types. A message box's button becomes a
 * MessageAnswer. A cancelled file or folder dialog gives the empty text, and a cancelled font,
 * colour or item choice gives an empty optional. File filters arrive in the pipe-separated form
 * and are converted to Qt's form before they are shown.
 */
#include "platform/qt_dialogs.h"

#include "platform/file_filter.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

MessageAnswer QtDialogs::showMessage(const QString& title, const QString& text, MessageIcon icon,
                                     MessageButtons buttons)
{
    QMessageBox box(parent_);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int result = box.exec();
    // Any result other than Yes counts as No.
    if (buttons == MessageButtons::YesNo)
        return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    return MessageAnswer::Ok;
}

// A filter whose description already lists its patterns shows them once.
static QFileDialog::Options filterOptions(const QString& filter)
{
    // Only the first description is checked, and the option applies to the whole dialog: "Text
    // (*.txt)|*.txt" hides Qt's pattern lists for every filter.
    return filter.section(QLatin1Char('|'), 0, 0).contains(QLatin1Char('*')) ? QFileDialog::HideNameFilterDetails
                                                                            : QFileDialog::Options();
}

QString QtDialogs::chooseOpenFile(const QString& title, const QString& filter,
                                  const QString& startFolder)
{
    return QFileDialog::getOpenFileName(parent_, title, startFolder, QtFileFilter(filter), nullptr,
                                        filterOptions(filter));
}

QString QtDialogs::chooseSaveFile(const QString& title, const QString& filter,
                                  const QString& startFolder, const QString& defaultSuffix)
{
    QFileDialog dialog(parent_, title, startFolder, QtFileFilter(filter));
    dialog.setOptions(filterOptions(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QString suffix = defaultSuffix;
    // Qt takes the default suffix without its dot, so ".txt" and "txt" both become "txt".
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    // Cancelling, or accepting with no file selected, returns the empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtDialogs::chooseFolder(const QString& title, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent_, title, startFolder);
}

std::optional<QFont> QtDialogs::chooseFont(const QFont& initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent_);
    if (!ok)
        return std::nullopt;
    return font;
}

std::optional<QColor> QtDialogs::chooseColour(const QColor& initial)
{
    const QColor colour = QColorDialog::getColor(initial, parent_);
    // An invalid colour is how the colour dialog reports cancelling.
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

std::optional<int> QtDialogs::chooseItem(const QString& title, const QString& prompt, const QStringList& items,
                                         int current)
{
    bool ok = false;
    const QString chosen = QInputDialog::getItem(parent_, title, prompt, items, current, false, &ok);
    if (!ok)
        return std::nullopt;
    // The index is looked up from the chosen text, so with duplicate items the index of the first
    // match is returned.
    return int(items.indexOf(chosen));
}
