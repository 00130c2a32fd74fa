/*
 * A form for batch crop's folders, output format, naming scheme, crop sound and keep choice, built
 * once per opening of the window over the shared BatchState. Format, scheme and sound are written
 * into the settings the moment they change, even if the window is later closed without OK. The
 * folders and custom prefix are written only after CheckBatchSettings passes. Choosing any scheme
 * but the spreadsheet one closes the name list.
 */
#include "batch/batch_crop_settings_window.h"

#include "naming/batch_settings_checks.h"
#include "naming/name_list_seam.h"
#include "naming/settings_window_units.h"
#include "platform/dialogs.h"
#include "platform/named_unit.h"
#include "state/naming_schemes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace SettingsUnits;

namespace {

// These indices point into the BatchNamingSchemes list. kCustomScheme is also the NamingBox's
// custom entry.
constexpr int kCustomScheme = 3;
constexpr int kSpreadsheetScheme = 5;

} // namespace

BatchCropSettingsWindow::BatchCropSettingsWindow(BatchState& batch, Dialogs& dialogs,
                                                 NameListSeam& nameList,
                                                 const NameListState& nameListState,
                                                 QWidget* parent)
    : QDialog(parent), batch_(batch), dialogs_(dialogs), nameList_(nameList),
      nameListState_(nameListState)
{
    setWindowTitle(kBatchSettingsTitle);
    // The fixed size fits the unit geometry below, whose rightmost edge is at 458.
    setFixedSize(466, 236);
    createUnits();
    fill();
    bindEvents();
}

bool BatchCropSettingsWindow::keepSettingsTicked() const
{
    return keepBox_->isChecked();
}

bool BatchCropSettingsWindow::cropSoundTicked() const
{
    return cropSoundBox_->isChecked();
}

void BatchCropSettingsWindow::createUnits()
{
    Label(this, "等待截图目录标签", "等待截图目录", {10, 12, 80, 24});
    sourceBox_ = Named(new QLineEdit(this), "批截目标目录编辑框", {90, 12, 268, 24});
    browseSource_ = Button(this, "浏览批截目标目录按钮", "浏览待截图目录", {362, 12, 94, 24});

    Label(this, "图片保存目录标签", "图片保存目录", {10, 48, 80, 24});
    saveBox_ = Named(new QLineEdit(this), "批截保存目录编辑框", {90, 48, 268, 24});
    browseSave_ = Button(this, "浏览批截保存目录按钮", "新建、浏览目录", {362, 48, 94, 24});

    Label(this, "图片保存格式标签", "图片保存格式", {10, 84, 80, 24});
    formatBox_ = FormatBox(this, "批截格式组合框", {90, 84, 368, 22});

    Label(this, "图片命名方式标签", "图片命名方式", {10, 120, 80, 24});
    namingBox_ = Named(new NamingBox(BatchNamingSchemes(), kCustomScheme, this), "批截命名方式组合框",
                       {90, 120, 368, 22});

    cropSoundBox_ = CheckBox(this, "裁切声选择框", "截图时发出裁切声", {64, 156, 144, 24});
    keepBox_ = CheckBox(this, "保存批截设置选择框", "保存上述设置供下次使用", {232, 156, 180, 24});
    okButton_ = Button(this, "确定批截设置按钮", "确定", {194, 189, 80, 32});
}

void BatchCropSettingsWindow::fill()
{
    BatchCropSettings& settings = batch_.settings;
    // The flag is cleared at every opening, so only an OK in this window lets the mode see a
    // confirmation.
    batch_.settingsConfirmed = false;
    sourceBox_->setText(ShownFolder(settings.sourceFolder));
    saveBox_->setText(ShownFolder(settings.saveFolder));

    SelectFormat(formatBox_, settings.outputExtension);

    // If the stored text is not in the list, indexOf gives -1 and the stored index is kept.
    const int scheme = static_cast<int>(BatchNamingSchemes().indexOf(settings.namingText));
    if (scheme >= 0)
        settings.namingIndex = scheme;
    namingBox_->showScheme(settings.namingIndex, settings.customPrefix);

    cropSoundBox_->setChecked(settings.cropSound);
    keepBox_->setChecked(settings.keepSettings);
    sourceBox_->setFocus();
}

void BatchCropSettingsWindow::bindEvents()
{
    connect(formatBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { batch_.settings.outputExtension = FormatAt(index); });
    connect(namingBox_, &NamingBox::schemeChosen, this, &BatchCropSettingsWindow::onNamingChosen);
    connect(cropSoundBox_, &QCheckBox::clicked, this,
            [this](bool ticked) { batch_.settings.cropSound = ticked; });
    connect(browseSource_, &QPushButton::clicked, this, [this] {
        BrowseFolder(dialogs_, sourceBox_,
                     QStringLiteral("选择待截图文件夹，以便对文件夹中的图片进行批量截图。"));
    });
    connect(browseSave_, &QPushButton::clicked, this, [this] {
        BrowseFolder(dialogs_, saveBox_, QStringLiteral("请选择或者新建一个文件夹"));
    });
    connect(okButton_, &QPushButton::clicked, this, &BatchCropSettingsWindow::confirmBatchSettings);
}

void BatchCropSettingsWindow::onNamingChosen(int index)
{
    batch_.settings.namingIndex = index;
    batch_.settings.namingText = SchemeAt(BatchNamingSchemes(), index);
    // The name list is closed for every scheme except the spreadsheet one, at index 5.
    CloseNameListUnless(index == kSpreadsheetScheme, nameList_, nameListState_);
}

void BatchCropSettingsWindow::confirmBatchSettings()
{
    BatchCropSettings& settings = batch_.settings;
    // The scheme is judged by its stored text, which onNamingChosen keeps in step with the box.
    const bool customScheme = settings.namingText == BatchNamingSchemes()[kCustomScheme];
    const std::optional<BatchSettingsRefusal> refusal = CheckBatchSettings(
        {sourceBox_->text(), saveBox_->text(), customScheme, namingBox_->currentText()});

    // A refused OK takes no folder: a run that is on keeps writing where it
    // wrote, and its task keeps the folder it lists.
    if (refusal) {
        ShowRefusal(dialogs_, *refusal, namingBox_);
        // Only a refusal that asks for it empties the save box; the other boxes keep the user's
        // text.
        if (refusal->clearSaveBox)
            saveBox_->clear();
        return;
    }
    settings.sourceFolder = StoredFolderText(sourceBox_->text());
    settings.saveFolder = StoredFolderText(saveBox_->text());
    // A non-custom scheme clears any earlier prefix.
    settings.customPrefix = customScheme ? TrimmedPrefix(namingBox_->currentText()) : QString();
    emit confirmed();
}
