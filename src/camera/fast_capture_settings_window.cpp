/*
 * Builds the fixed-size 批量速拍设置 dialog and edits the FastCaptureSettings it was given in place.
 * Format, naming scheme and shutter sound change the settings as soon as they are chosen. The
 * folder and custom prefix are stored only when 确定 passes CheckFastSettings, which then emits
 * confirmed. Events are bound only after fill, so filling the units from the settings fires none
 * of the handlers.
 */
#include "camera/fast_capture_settings_window.h"

#include "naming/batch_settings_checks.h"
#include "naming/settings_window_units.h"
#include "platform/named_unit.h"
#include "state/naming_schemes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace SettingsUnits;

namespace {

// Positions among the fast naming schemes.
constexpr int kCustomScheme = 2;
// These are compared with combo-box indices and with FastNamingSchemes() entries, so they must
// match that list's order.
constexpr int kSpreadsheetScheme = 4;

} // namespace

FastCaptureSettingsWindow::FastCaptureSettingsWindow(FastCaptureSettings& fast, Dialogs& dialogs,
                                                     NameListSeam& nameList,
                                                     const NameListState& nameListState,
                                                     QWidget* parent)
    : QDialog(parent), fast_(fast), dialogs_(dialogs), nameList_(nameList),
      nameListState_(nameListState)
{
    setWindowTitle(QStringLiteral("批量速拍设置"));
    // Every unit below is placed at a fixed rectangle inside this size.
    setFixedSize(466, 225);
    createUnits();
    fill();
    bindEvents();
}

bool FastCaptureSettingsWindow::keepSettingsTicked() const
{
    return keepBox_->isChecked();
}

void FastCaptureSettingsWindow::createUnits()
{
    Label(this, "标签1", "图片保存目录", {10, 12, 80, 24});
    saveBox_ = Named(new QLineEdit(this), "速拍保存目录编辑框", {90, 12, 268, 24});
    browseSave_ = Button(this, "浏览按钮", "新建、浏览目录", {362, 12, 94, 24});

    Label(this, "标签3", "图片保存格式", {10, 48, 80, 24});
    formatBox_ = FormatBox(this, "速拍格式组合框", {90, 48, 368, 22});

    Label(this, "标签2", "图片命名方式", {10, 84, 80, 24});
    namingBox_ = Named(new NamingBox(FastNamingSchemes(), kCustomScheme, this), "速拍命名方式组合框",
                       {90, 84, 368, 22});

    shutterSoundBox_ = CheckBox(this, "发快门声选择框", "拍照时发出快门声", {92, 116, 144, 24});
    keepBox_ = CheckBox(this, "保存速拍设置选择框", "保存上述设置供下次使用", {92, 148, 212, 24});
    okButton_ = Button(this, "确定速拍设置按钮", "确定", {194, 177, 80, 32});
}

void FastCaptureSettingsWindow::fill()
{
    saveBox_->setText(ShownFolder(fast_.fastSaveDir));
    SelectFormat(formatBox_, fast_.fastExtension);

    // A stored mode not in the list gives -1. The first scheme is then shown and written back at
    // once, so the settings name a real scheme even if 确定 is never pressed.
    int scheme = static_cast<int>(FastNamingSchemes().indexOf(fast_.fastNamingMode));
    if (scheme < 0) {
        scheme = 0;
        fast_.fastNamingMode = FastNamingSchemes()[scheme];
    }
    namingBox_->showScheme(scheme, fast_.fastCustomPrefix);

    shutterSoundBox_->setChecked(fast_.fastShutterSound);
    keepBox_->setChecked(fast_.keepFastSettings);
    saveBox_->setFocus();
}

void FastCaptureSettingsWindow::bindEvents()
{
    // The extension follows the combo box at once, not on 确定.
    connect(formatBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { fast_.fastExtension = FormatAt(index); });
    connect(namingBox_, &NamingBox::schemeChosen, this, &FastCaptureSettingsWindow::onNamingChosen);
    connect(shutterSoundBox_, &QCheckBox::clicked, this,
            [this](bool ticked) { fast_.fastShutterSound = ticked; });
    connect(browseSave_, &QPushButton::clicked, this, [this] {
        BrowseFolder(dialogs_, saveBox_, QStringLiteral("请选择或者新建一个文件夹"));
    });
    connect(okButton_, &QPushButton::clicked, this, &FastCaptureSettingsWindow::confirmFastSettings);
}

void FastCaptureSettingsWindow::onNamingChosen(int index)
{
    fast_.fastNamingMode = SchemeAt(FastNamingSchemes(), index);
    // CloseNameListUnless is told whether the spreadsheet scheme was the one chosen.
    CloseNameListUnless(index == kSpreadsheetScheme, nameList_, nameListState_);
}

void FastCaptureSettingsWindow::confirmFastSettings()
{
    // fastNamingMode is already up to date here, because onNamingChosen sets it on each choice.
    const bool customScheme = fast_.fastNamingMode == FastNamingSchemes()[kCustomScheme];
    const std::optional<BatchSettingsRefusal> refusal =
        CheckFastSettings(saveBox_->text(), customScheme, namingBox_->currentText());
    if (refusal) {
        // On a refusal nothing is stored, the dialog stays open, and confirmed is not sent.
        ShowRefusal(dialogs_, *refusal, namingBox_);
        return;
    }
    fast_.fastSaveDir = StoredFolderText(saveBox_->text());
    // A prefix is kept only for the custom scheme. Any other scheme clears it.
    fast_.fastCustomPrefix = customScheme ? TrimmedPrefix(namingBox_->currentText()) : QString();
    // FastCapture answers this by writing the fast section and accepting the dialog.
    emit confirmed();
}
