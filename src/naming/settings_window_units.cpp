/*
 * Builds the parts shared by the two batch settings windows: named labels, buttons and check boxes
 * at given places, the format box, the folder text, the folder dialog, refusal messages, and the
 * name-list close. The format box's item index matches kFormats, which FormatAt and SelectFormat
 * rely on to map between index and extension. NamingBox switches between a fixed list and an
 * editable prefix box as the custom scheme is chosen or left. Its restyling_ flag makes the
 * activated handler do nothing while applyStyle changes the box.
 */
#include "naming/settings_window_units.h"

#include "naming/batch_settings_checks.h"
#include "naming/name_list_seam.h"
#include "platform/dialogs.h"
#include "platform/named_unit.h"
#include "state/settings.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The offered output formats, in the order of the format box.
const QStringList kFormats = {QStringLiteral(".JPG"), QStringLiteral(".BMP"),
                              QStringLiteral(".GIF"), QStringLiteral(".PNG")};

} // namespace

namespace SettingsUnits {

void Label(QWidget* parent, const char* name, const char* text, QRect geometry)
{
    // The texts are narrow UTF-8 literals, so they are decoded with fromUtf8.
    Named(new QLabel(QString::fromUtf8(text), parent), name, geometry);
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, QRect geometry)
{
    return Named(new QPushButton(QString::fromUtf8(text), parent), name, geometry);
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* text, QRect geometry)
{
    return Named(new QCheckBox(QString::fromUtf8(text), parent), name, geometry);
}

QComboBox* FormatBox(QWidget* parent, const char* name, QRect geometry)
{
    QComboBox* box = Named(new QComboBox(parent), name, geometry);
    // Items are added in kFormats order, so item i is kFormats[i]; the box shows " *.JPG" while
    // FormatAt gives ".JPG".
    for (const QString& format : kFormats)
        box->addItem(QStringLiteral(" *") + format);
    return box;
}

QString FormatAt(int index)
{
    // An index of -1, meaning nothing is selected, gives the default extension too.
    return index >= 0 && index < kFormats.size() ? kFormats[index] : kDefaultExtension;
}

void SelectFormat(QComboBox* box, QString& extension)
{
    // The search is case-sensitive: a kept ".jpg" is not found, so it is reset to the default and
    // the first item is selected.
    const int format = static_cast<int>(kFormats.indexOf(extension));
    if (format < 0)
        extension = kDefaultExtension;
    box->setCurrentIndex(std::max(format, 0));
}

QString ShownFolder(const QString& folder)
{
    // An empty folder shows as empty rather than as a lone separator; "C:/out" shows as "C:\out\"
    // on Windows.
    return folder.isEmpty() ? QString() : QDir::toNativeSeparators(folder) + QDir::separator();
}

void BrowseFolder(Dialogs& dialogs, QLineEdit* box, const QString& title)
{
    const QString chosen = dialogs.chooseFolder(title, box->text());
    // An empty choice means the dialog was cancelled, so the typed text stays.
    if (!chosen.isEmpty())
        box->setText(chosen);
}

void ShowRefusal(Dialogs& dialogs, const BatchSettingsRefusal& refusal, QWidget* namingBox)
{
    dialogs.showMessage(QStringLiteral("提醒："), refusal.message, MessageIcon::Information,
                        MessageButtons::Ok);
    if (refusal.focusNamingBox)
        namingBox->setFocus();
}

void CloseNameListUnless(bool spreadsheetChosen, NameListSeam& nameList,
                         const NameListState& nameListState)
{
    // The close happens only while the window is open; choosing the spreadsheet scheme keeps the
    // list and its position.
    if (!spreadsheetChosen && nameListState.windowOpen)
        nameList.closeAndReset();
}

} // namespace SettingsUnits

NamingBox::NamingBox(const QStringList& schemes, int customScheme, QWidget* parent)
    : QComboBox(parent), customScheme_(customScheme)
{
    addItems(schemes);
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Activations that arrive while applyStyle is switching the box are not taken as the
        // user's choice.
        if (restyling_)
            return;
        applyStyle(index);
        // The signal is emitted even when the already chosen scheme is picked again.
        emit schemeChosen(index);
    });
}

void NamingBox::showScheme(int index, const QString& keptPrefix)
{
    // setCurrentIndex does not emit activated, so restoring a stored scheme sends no schemeChosen.
    setCurrentIndex(index);
    applyStyle(index);
    // The prefix is set after applyStyle, because applyStyle clears the edit text on the custom
    // scheme.
    if (index == customScheme_)
        setEditText(keptPrefix);
}

void NamingBox::hidePopup()
{
    QComboBox::hidePopup();
    // Closing the list, with a choice or without, applies the chosen
    // scheme's style again, as a choice does.
    applyStyle(currentIndex());
}

void NamingBox::applyStyle(int index)
{
    restyling_ = true;
    if (index == customScheme_) {
        setEditable(true);
        // The typed prefix stays a prefix: Enter must not add it to the
        // schemes, and no scheme label is completed into it.
        setInsertPolicy(QComboBox::NoInsert);
        // Removing the completer stops a scheme label from being completed into the typed prefix.
        setCompleter(nullptr);
        // The edit text is cleared, so the custom scheme's label never shows up as its prefix.
        clearEditText();
    } else {
        setEditable(false);
    }
    restyling_ = false;
}
