/*
 * Prepares the Qt application before the main window is used: its names, the window icon, Qt's own
 * Chinese translations and a 12-pixel font with Chinese glyphs. Also hands a picture named on the
 * command line to the window's import, and gives the folders the program starts from.
 */
#include "app/application.h"

#include "platform/dialogs.h"
#include "platform/program_icon.h"
#include "workspace/picture_import.h"

#include <QApplication>
#include <QFileInfo>
#include <QDir>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <QTranslator>

namespace {

void loadQtTranslations(QApplication& app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_zh_CN", "qtmultimedia_zh_CN"}) {
        // Each translator is owned by the application; one that fails to load is deleted instead
        // of installed, so a missing file only leaves Qt's text untranslated.
        auto* translator = new QTranslator(&app);
        if (translator->load(QLatin1String(name), folder))
            QApplication::installTranslator(translator);
        else
            delete translator;
    }
}

// The window is laid out in pixels for a 9-point Chinese font at 96 dpi.
void chooseFont(QApplication& app)
{
    const QStringList families = QFontDatabase::families();
    for (const char* family : {"SimSun", "Microsoft YaHei", "WenQuanYi Micro Hei", "Noto Sans CJK SC",
                               "Noto Sans SC", "Source Han Sans SC"}) {
        if (families.contains(QLatin1String(family))) {
            QFont font{QString::fromLatin1(family)};
            // At 96 dpi, 9 points is 9 × 96 / 72 = 12 pixels.
            font.setPixelSize(12);
            app.setFont(font);
            return;
        }
    }
    // None of the listed families is installed: the default family is kept, at the same pixel
    // size.
    QFont font = app.font();
    font.setPixelSize(12);
    app.setFont(font);
}

} // namespace

void PrepareApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("idphoto"));
    QApplication::setOrganizationName(QStringLiteral("licheng"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationVersion(QStringLiteral(IDPHOTO_VERSION));
    // The desktop entry's name, so a Wayland desktop shows the entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("cn.licheng.idphoto"));
    QApplication::setWindowIcon(ProgramIcon("idphoto"));
    loadQtTranslations(app);
    chooseFont(app);
}

void OpenCommandLinePicture(MainWindow& window, Dialogs& dialogs, const QStringList& words, QTextStream& err)
{
    if (words.isEmpty())
        return;
    QString notOpened;
    if (words.size() > 1) {
        // For the words a.jpg, b.jpg, c.jpg this says 2 were not opened, listing b.jpg、c.jpg.
        notOpened = QStringLiteral("一次只能打开一张图片，以下 %1 张未打开：%2")
                        .arg(words.size() - 1)
                        .arg(words.mid(1).join(u'、'));
        err << notOpened << '\n';
        err.flush();
    }
    // A relative path is resolved against the current working folder before the import sees it.
    window.pictureImport().dropImageFiles({QFileInfo(words.first()).absoluteFilePath()});
    if (!notOpened.isEmpty())
        dialogs.showMessage(QStringLiteral("提示"), notOpened, MessageIcon::None, MessageButtons::Ok);
}

StartupEnvironment CurrentEnvironment()
{
    // AppDataLocation is built from the organization and application names, so this gives the
    // intended folder only after PrepareApplication has set them.
    return {QCoreApplication::applicationDirPath(),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)};
}
