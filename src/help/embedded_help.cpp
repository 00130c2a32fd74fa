/*
 * Gathers the help files compiled into the program's resources. These are the help page, with its
 * product markers filled in, and every file of the help pictures folder, each named by its path
 * under the help folder.
 */
#include "help/embedded_help.h"

#include "help/about.h"

#include <QDir>
#include <QFile>

namespace {

const QString kEmbeddedHelpFolder = QStringLiteral(":/help/");

// A resource that cannot be opened yields empty bytes, not an error.
QByteArray readEmbedded(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page's markers for the product's values, replaced by them as HTML text.
QByteArray withProductValues(const QByteArray& page)
{
    QString text = QString::fromUtf8(page);
    QString about = AboutText().toHtmlEscaped();
    // Escaping comes before the line breaks turn into <br>, so the tags themselves are not
    // escaped.
    about.replace(QLatin1Char('\n'), QLatin1String("<br>\n"));
    text.replace(QLatin1String("${ABOUT_TEXT}"), about);
    text.replace(QLatin1String("${HOME_PAGE}"), kHomePageAddress.toHtmlEscaped());
    return text.toUtf8();
}

} // namespace

QList<HelpFile> EmbeddedHelpFiles()
{
    QList<HelpFile> files;
    files.append({kHelpPageName, withProductValues(readEmbedded(kEmbeddedHelpFolder + kHelpPageName))});
    const QDir pictures(kEmbeddedHelpFolder + kHelpPicturesFolder);
    // Sorting by name keeps the list in the same order on each run.
    for (const QString& name : pictures.entryList(QDir::Files, QDir::Name)) {
        files.append({kHelpPicturesFolder + QLatin1Char('/') + name, readEmbedded(pictures.filePath(name))});
    }
    return files;
}
