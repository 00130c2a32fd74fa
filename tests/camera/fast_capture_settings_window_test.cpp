/*
 * Drives the fast capture settings window the way a user would, by clicking, choosing from
 * dropped-down lists and typing, with fake dialogs and a fake name list in place of the real ones.
 * The fixture's FastCaptureSettings is handed to each new window, which edits it in place. The
 * tests read it back to see which choices take effect at once and which wait for OK: the format,
 * the naming scheme and the shutter sound are written at once, the save folder and the custom
 * prefix only at OK. Widgets are found by their object names, so renaming one in the window breaks
 * the lookup here. OK either shows one reminder and changes nothing, or stores the folder and
 * prefix and emits confirmed once while leaving the window open.
 */
#include "camera/fast_capture_settings_window.h"
#include "naming/name_list_seam.h"
#include "state/naming_schemes.h"
#include "support/fake_dialogs.h"
#include "support/naming_box_checks.h"
#include "support/temp_folder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Records only closeAndReset; the other calls do nothing, as these tests only check when the name
// list is closed.
class FakeNameList final : public NameListSeam {
public:
    void open(NameListContext) override {}
    void closeAndReset() override { ++closeAndResetCalls; }
    void focus() override {}
    void wordFor(NameListContext) override {}
    void advanceRow(NameListContext) override {}

    // Reset by the test before each case, as the object lives for the whole fixture.
    int closeAndResetCalls = 0;
};

// Indices into FastNamingSchemes(); the tests rely on index 2 being the scheme that makes the box
// editable and index 4 the one tied to the name list.
constexpr int kCustom = 2;
constexpr int kSpreadsheet = 4;

// Returns the scheme's label; the index must lie within the five schemes.
QString scheme(int index)
{
    return FastNamingSchemes()[index];
}

class FastCaptureSettingsWindowTest : public ::testing::Test {
protected:
    // The out subfolder is the existing folder that OK accepts; the tests point the save box at it
    // whenever they need OK to succeed.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("out")));
        fast.fastNamingMode = scheme(0);
        fast.fastExtension = QStringLiteral(".JPG");
    }

    // Each call makes a new window and destroys any earlier one. The spy is made afresh with it,
    // so confirmed counts start at zero per window.
    void open()
    {
        window = std::make_unique<FastCaptureSettingsWindow>(fast, dialogs, nameList, nameListState);
        confirmedSpy =
            std::make_unique<QSignalSpy>(window.get(), &FastCaptureSettingsWindow::confirmed);
        window->show();
        // Waiting until the window is shown on screen lets clicks, key presses and focus checks
        // reach it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Finds a widget by its object name, given as UTF-8; the result is nullptr when no child of
    // that type has the name.
    template <typename T = QWidget>
    T* unit(const char* name)
    {
        return window->findChild<T*>(QString::fromUtf8(name));
    }

    QLineEdit* saveBox() { return unit<QLineEdit>("速拍保存目录编辑框"); }
    QComboBox* formatBox() { return unit<QComboBox>("速拍格式组合框"); }
    QComboBox* namingBox() { return unit<QComboBox>("速拍命名方式组合框"); }
    QCheckBox* shutterBox() { return unit<QCheckBox>("发快门声选择框"); }
    QCheckBox* keepBox() { return unit<QCheckBox>("保存速拍设置选择框"); }

    // Picks an item the way the user does: drop the list down, move to the
    // item and press Enter.
    static void choose(QComboBox* box, int index)
    {
        box->showPopup();
        QAbstractItemView* list = box->view();
        list->setCurrentIndex(box->model()->index(index, 0));
        // Return in the dropped-down list commits the highlighted item as a user's choice and
        // closes the list, unlike setting the box's index from code.
        QTest::keyClick(list, Qt::Key_Return);
    }

    void clickOk() { QTest::mouseClick(unit<QPushButton>("确定速拍设置按钮"), Qt::LeftButton); }

    // A path under the temporary folder, which need not exist; none and afile are used to test
    // refusals.
    QString sub(const char* name) const { return folder.file(QString::fromUtf8(name)); }

    TempFolder folder;
    // The window edits this object directly, so tests read it back after each action without
    // asking the window.
    FastCaptureSettings fast;
    FakeDialogs dialogs;
    FakeNameList nameList;
    // windowOpen is read when the naming scheme changes, to decide whether the name list is
    // closed.
    NameListState nameListState;
    std::unique_ptr<FastCaptureSettingsWindow> window;
    std::unique_ptr<QSignalSpy> confirmedSpy;
};

TEST_F(FastCaptureSettingsWindowTest, EveryUnitHasItsDesignPlaceAndText)
{
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("批量速拍设置"));
    EXPECT_EQ(window->size(), QSize(466, 225));
    // Equal minimum and maximum sizes keep the window at its fixed 466 by 225.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());

    struct Expected {
        const char* name;
        const char* className;
        QRect geometry;
        const char* text; // nullptr for the edit and combo boxes
    };
    const Expected units[] = {
        {"标签1", "QLabel", {10, 12, 80, 24}, "图片保存目录"},
        {"速拍保存目录编辑框", "QLineEdit", {90, 12, 268, 24}, nullptr},
        {"浏览按钮", "QPushButton", {362, 12, 94, 24}, "新建、浏览目录"},
        {"标签3", "QLabel", {10, 48, 80, 24}, "图片保存格式"},
        {"速拍格式组合框", "QComboBox", {90, 48, 368, 22}, nullptr},
        {"标签2", "QLabel", {10, 84, 80, 24}, "图片命名方式"},
        {"速拍命名方式组合框", "QComboBox", {90, 84, 368, 22}, nullptr},
        {"发快门声选择框", "QCheckBox", {92, 116, 144, 24}, "拍照时发出快门声"},
        {"保存速拍设置选择框", "QCheckBox", {92, 148, 212, 24}, "保存上述设置供下次使用"},
        {"确定速拍设置按钮", "QPushButton", {194, 177, 80, 32}, "确定"},
    };
    for (const Expected& e : units) {
        QWidget* w = unit(e.name);
        ASSERT_NE(w, nullptr) << e.name;
        EXPECT_TRUE(w->inherits(e.className)) << e.name;
        EXPECT_EQ(w->geometry(), e.geometry) << e.name;
        if (!e.text)
            continue;
        QString text;
        // Labels and buttons are the only units with text; QCheckBox derives from QAbstractButton,
        // so both check boxes take the second branch.
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        EXPECT_EQ(text, QString::fromUtf8(e.text)) << e.name;
    }

    QStringList formats;
    for (int i = 0; i < formatBox()->count(); ++i)
        formats << formatBox()->itemText(i);
    // Each format item begins with a space before its pattern.
    EXPECT_EQ(formats, (QStringList{QStringLiteral(" *.JPG"), QStringLiteral(" *.BMP"),
                                    QStringLiteral(" *.GIF"), QStringLiteral(" *.PNG")}));
    QStringList schemes;
    for (int i = 0; i < namingBox()->count(); ++i)
        schemes << namingBox()->itemText(i);
    EXPECT_EQ(schemes, FastNamingSchemes());
    EXPECT_EQ(schemes.size(), 5);
}

TEST_F(FastCaptureSettingsWindowTest, OpensOnTheStoredSettings)
{
    struct Case {
        const char* what;
        const char* saveDir;
        const char* extension;
        int scheme; // -1: a text that is no scheme
        bool shutter;
        bool keep;
        const char* shownSave;
        int formatIndex;
        const char* keptExtension;
        int chosenScheme;
    };
    // Rows show the fallbacks: an unknown or empty extension selects index 0 and writes ".JPG"
    // back into the settings, and an unknown scheme selects scheme 0 and writes its label back. A
    // folder gains a trailing separator, so "/a/b" shows as "/a/b/", while an empty folder stays
    // empty.
    const Case cases[] = {
        {"first scheme, JPEG", "/a/b", ".JPG", 0, false, false, "/a/b/", 0, ".JPG", 0},
        {"no folder yet", "", ".BMP", 1, true, false, "", 1, ".BMP", 1},
        {"prompt each time", "/c", ".GIF", 3, false, true, "/c/", 2, ".GIF", 3},
        {"spreadsheet", "/c", ".PNG", 4, true, true, "/c/", 3, ".PNG", 4},
        {"unknown extension", "/c", ".TIF", 1, false, false, "/c/", 0, ".JPG", 1},
        {"empty extension", "/c", "", 1, false, false, "/c/", 0, ".JPG", 1},
        {"unknown scheme", "/c", ".PNG", -1, false, false, "/c/", 3, ".PNG", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fast = FastCaptureSettings{};
        fast.fastSaveDir = QString::fromUtf8(c.saveDir);
        fast.fastExtension = QString::fromUtf8(c.extension);
        fast.fastNamingMode = c.scheme < 0 ? QStringLiteral("无此命名方式") : scheme(c.scheme);
        // Set on every row but never shown, as no row opens on the custom scheme; the box shows
        // the scheme label instead.
        fast.fastCustomPrefix = QStringLiteral("不显示");
        fast.fastShutterSound = c.shutter;
        fast.keepFastSettings = c.keep;
        open();

        EXPECT_EQ(saveBox()->text(), QDir::toNativeSeparators(QString::fromUtf8(c.shownSave)));
        EXPECT_EQ(formatBox()->currentIndex(), c.formatIndex);
        EXPECT_EQ(fast.fastExtension, QString::fromUtf8(c.keptExtension));
        EXPECT_EQ(namingBox()->currentIndex(), c.chosenScheme);
        EXPECT_EQ(fast.fastNamingMode, scheme(c.chosenScheme));
        EXPECT_FALSE(namingBox()->isEditable());
        EXPECT_EQ(namingBox()->currentText(), scheme(c.chosenScheme));
        EXPECT_EQ(shutterBox()->isChecked(), c.shutter);
        EXPECT_EQ(keepBox()->isChecked(), c.keep);
        EXPECT_EQ(window->keepSettingsTicked(), c.keep);
        // The save box holds the focus when the window opens.
        EXPECT_EQ(window->focusWidget(), saveBox());
        EXPECT_EQ(confirmedSpy->count(), 0);
    }
}

TEST_F(FastCaptureSettingsWindowTest, ReopenedOnTheCustomSchemeShowsAndKeepsThePrefix)
{
    fast.fastNamingMode = scheme(kCustom);
    fast.fastCustomPrefix = QStringLiteral("高二 3班");
    fast.fastSaveDir = sub("out");
    open();
    EXPECT_TRUE(namingBox()->isEditable());
    EXPECT_EQ(namingBox()->currentIndex(), kCustom);
    // On the custom scheme the editable box shows the stored prefix, not the scheme label, and OK
    // keeps it unchanged.
    EXPECT_EQ(namingBox()->currentText(), QStringLiteral("高二 3班"));

    clickOk();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(confirmedSpy->count(), 1);
    EXPECT_EQ(fast.fastCustomPrefix, QStringLiteral("高二 3班"));
    EXPECT_EQ(fast.fastNamingMode, scheme(kCustom));
}

TEST_F(FastCaptureSettingsWindowTest, TheFormatBoxSetsTheExtensionAtOnce)
{
    open();
    const char* extensions[] = {".BMP", ".GIF", ".PNG", ".JPG"};
    const int indices[] = {1, 2, 3, 0};
    // Each choice writes its extension at once, in the order BMP, GIF, PNG, JPG, without OK and
    // without a confirmation.
    for (int i = 0; i < 4; ++i) {
        choose(formatBox(), indices[i]);
        EXPECT_EQ(formatBox()->currentIndex(), indices[i]);
        EXPECT_EQ(fast.fastExtension, QString::fromUtf8(extensions[i]));
    }
    EXPECT_EQ(confirmedSpy->count(), 0);
}

TEST_F(FastCaptureSettingsWindowTest, TheNamingBoxIsAnEmptyEditBoxForTheCustomSchemeOnly)
{
    open();
    struct Step {
        int chosen;
        bool editable;
        const char* typed; // typed into the edit box after the choice
        const char* shown; // nullptr: the scheme label
    };
    // Re-choosing the custom scheme empties the typed prefix.
    const Step steps[] = {
        {kCustom, true, "甲班", "甲班"}, {kCustom, true, "", ""}, {1, false, "", nullptr},
        {kCustom, true, "", ""},        {3, false, "", nullptr},  {kSpreadsheet, false, "", nullptr},
        {0, false, "", nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.chosen);
        choose(namingBox(), s.chosen);
        EXPECT_EQ(namingBox()->currentIndex(), s.chosen);
        EXPECT_EQ(fast.fastNamingMode, scheme(s.chosen));
        EXPECT_EQ(namingBox()->isEditable(), s.editable);
        // The list is closed again after every choice.
        EXPECT_FALSE(namingBox()->view()->isVisible());
        if (s.editable) {
            // Every choice of the custom scheme starts from an empty edit box, before the row's
            // text is typed.
            EXPECT_EQ(namingBox()->currentText(), QString());
            namingBox()->lineEdit()->insert(QString::fromUtf8(s.typed));
        }
        EXPECT_EQ(namingBox()->currentText(), s.shown ? QString::fromUtf8(s.shown) : scheme(s.chosen));
    }
}

TEST_F(FastCaptureSettingsWindowTest, ATypedPrefixConfirmedWithEnterIsNoNewScheme)
{
    open();
    choose(namingBox(), kCustom);
    namingBox()->lineEdit()->insert(QStringLiteral("甲班"));
    QTest::keyClick(namingBox()->lineEdit(), Qt::Key_Return);
    // An editable QComboBox adds typed text as a new item on Return by default; five items
    // afterwards show the prefix was not added as a scheme.
    EXPECT_EQ(namingBox()->count(), 5);
    EXPECT_EQ(namingBox()->currentIndex(), kCustom);
    EXPECT_EQ(namingBox()->currentText(), QStringLiteral("甲班"));
}

// The list dropped down and closed without a choice: the box takes the
// style of the scheme that stays chosen again, and a custom prefix typed
// before is gone with it.
TEST_F(FastCaptureSettingsWindowTest, ClosingTheNamingListAppliesTheStyleAgain)
{
    // The shared check receives a way to open the window and reach its naming box, the scheme
    // labels and the custom index.
    CheckClosingTheNamingList([this] {
        open();
        return namingBox();
    }, scheme, kCustom);
}

TEST_F(FastCaptureSettingsWindowTest, LeavingTheSpreadsheetSchemeClosesAnOpenNameList)
{
    struct Case {
        int from;
        int chosen;
        bool listOpen;
        int closes;
    };
    // Choosing any scheme but index 4 while the name list is open closes it once, even when 1 is
    // chosen again over 1. Choosing index 4, or any choice with the list closed, closes nothing.
    const Case cases[] = {
        {kSpreadsheet, 0, true, 1}, {kSpreadsheet, kCustom, true, 1}, {kSpreadsheet, 3, true, 1},
        {1, 1, true, 1},            {kSpreadsheet, kSpreadsheet, true, 0},
        {1, kSpreadsheet, true, 0}, {kSpreadsheet, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.chosen << " open " << c.listOpen);
        nameList.closeAndResetCalls = 0;
        nameListState.windowOpen = c.listOpen;
        fast.fastNamingMode = scheme(c.from);
        open();
        // Opening the window alone never closes the name list, whatever scheme it opens on.
        EXPECT_EQ(nameList.closeAndResetCalls, 0);
        choose(namingBox(), c.chosen);
        EXPECT_EQ(fast.fastNamingMode, scheme(c.chosen));
        EXPECT_EQ(nameList.closeAndResetCalls, c.closes);
    }
}

TEST_F(FastCaptureSettingsWindowTest, TheShutterBoxTakesEffectAtOnceTheKeepBoxNever)
{
    open();
    QTest::mouseClick(shutterBox(), Qt::LeftButton);
    EXPECT_TRUE(fast.fastShutterSound);
    // Each click flips the stored shutter flag at once.
    QTest::mouseClick(shutterBox(), Qt::LeftButton);
    EXPECT_FALSE(fast.fastShutterSound);

    QTest::mouseClick(keepBox(), Qt::LeftButton);
    EXPECT_TRUE(window->keepSettingsTicked());
    // Ticking the keep box only shows through keepSettingsTicked; the stored flag stays false.
    EXPECT_FALSE(fast.keepFastSettings);

    // The owner keeps the settings; the window's OK does not change the flag.
    saveBox()->setText(sub("out"));
    clickOk();
    EXPECT_EQ(confirmedSpy->count(), 1);
    EXPECT_FALSE(fast.keepFastSettings);
}

TEST_F(FastCaptureSettingsWindowTest, BrowseWritesTheChosenFolderAndACancelKeepsTheText)
{
    open();
    saveBox()->setText(QStringLiteral("/typed/before"));
    auto* browse = unit<QPushButton>("浏览按钮");

    // The fake hands out one folder; the second browse finds no answer left and acts as a cancel.
    dialogs.fileAnswers = {QStringLiteral("/chosen/folder")};
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(saveBox()->text(), QStringLiteral("/chosen/folder"));

    QTest::mouseClick(browse, Qt::LeftButton); // the user cancels
    EXPECT_EQ(saveBox()->text(), QStringLiteral("/chosen/folder"));

    ASSERT_EQ(dialogs.fileDialogs.size(), 2);
    EXPECT_EQ(dialogs.fileDialogs[0].title, QStringLiteral("请选择或者新建一个文件夹"));
    EXPECT_EQ(dialogs.fileDialogs[0].startFolder, QStringLiteral("/typed/before"));
    // Each dialog starts from the box's current text, so the second starts from the folder the
    // first one chose.
    EXPECT_EQ(dialogs.fileDialogs[1].startFolder, QStringLiteral("/chosen/folder"));
    // Empty because SetUp leaves the folder unset and OK is never clicked.
    EXPECT_EQ(fast.fastSaveDir, QString()); // taken at OK only
}

TEST_F(FastCaptureSettingsWindowTest, OkRefusesBadSettingsWithAReminderAndChangesNothing)
{
    folder.write(QStringLiteral("afile"), "x");
    struct Case {
        const char* what;
        const char* save; // under the temporary folder; nullptr for an empty box
        int scheme;
        const char* prefix;
        const char* message;
        bool focusNaming;
    };
    // The folder is checked before the prefix: a missing folder with an empty prefix gives the
    // folder reminder. A prefix of only normal and full-width spaces counts as empty.
    const Case cases[] = {
        {"missing folder", "none", 0, "", "请设置正确的图片保存目录。", false},
        {"a file", "afile", 0, "", "请设置正确的图片保存目录。", false},
        {"empty box", nullptr, 0, "", "请设置正确的图片保存目录。", false},
        {"folder before prefix", "none", kCustom, "", "请设置正确的图片保存目录。", false},
        {"empty prefix", "out", kCustom, "", "自定义命名不能为空。", true},
        {"blank prefix", "out", kCustom, " \u3000 ", "自定义命名不能为空。", true},
    };
    // Every row starts from stored values that a refusal must leave untouched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        fast.fastNamingMode = scheme(0);
        fast.fastSaveDir = QStringLiteral("/kept/save");
        fast.fastCustomPrefix = QStringLiteral("旧前缀");
        open();
        saveBox()->setText(c.save ? sub(c.save) : QString());
        choose(namingBox(), c.scheme);
        if (c.scheme == kCustom)
            namingBox()->lineEdit()->insert(QString::fromUtf8(c.prefix));
        clickOk();

        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("提醒："));
        EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
        EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(confirmedSpy->count(), 0);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(fast.fastSaveDir, QStringLiteral("/kept/save"));
        EXPECT_EQ(fast.fastCustomPrefix, QStringLiteral("旧前缀"));
        // Only the prefix reminder moves the focus to the naming box.
        EXPECT_EQ(window->focusWidget() == namingBox(), c.focusNaming);
    }
}

TEST_F(FastCaptureSettingsWindowTest, OkWithGoodSettingsTakesThemAndConfirmsOnce)
{
    struct Case {
        const char* what;
        QString saveText;
        int scheme;
        const char* typed;
        const char* keptPrefix;
    };
    // The folder is stored without its trailing separator in every row. The prefix keeps inner
    // full-width spaces but loses blanks at both ends, and on a scheme other than custom the old
    // prefix is replaced by an empty one.
    const Case cases[] = {
        {"trailing separator", sub("out") + QLatin1Char('/'), 0, "", ""},
        {"no separator", sub("out"), 1, "", ""},
        {"prefix trimmed", sub("out") + QLatin1Char('/'), kCustom, "\u3000 高二 3班\u3000 ", "高二 3班"},
        {"inner full-width blank", sub("out"), kCustom, "甲\u3000乙", "甲\u3000乙"},
        {"spreadsheet", sub("out"), kSpreadsheet, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        fast.fastCustomPrefix = QStringLiteral("旧前缀");
        open();
        saveBox()->setText(c.saveText);
        choose(namingBox(), c.scheme);
        // Only the custom scheme's box is editable, so typing happens on those rows alone.
        if (namingBox()->isEditable())
            namingBox()->lineEdit()->insert(QString::fromUtf8(c.typed));
        clickOk();

        EXPECT_TRUE(dialogs.messages.isEmpty());
        EXPECT_EQ(confirmedSpy->count(), 1);
        EXPECT_EQ(fast.fastSaveDir, sub("out"));
        EXPECT_EQ(fast.fastNamingMode, scheme(c.scheme));
        EXPECT_EQ(fast.fastCustomPrefix, QString::fromUtf8(c.keptPrefix));
        // The owner closes the window when it has handled the confirmation.
        EXPECT_TRUE(window->isVisible());
    }
}

} // namespace
