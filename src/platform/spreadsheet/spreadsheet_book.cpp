/*
 * Picks a reader kind from a file name's extension and hands the opening to the xls or xlsx
 * reader.
 */
#include "platform/spreadsheet/spreadsheet_book.h"

#include "platform/spreadsheet/xls_book.h"
#include "platform/spreadsheet/xlsx_book.h"

std::optional<SpreadsheetKind> SpreadsheetKindOf(const QString& path)
{
    // ASCII letter case only: Unicode folding would take, say, "ſ" for "s".
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    // Only the text after the last dot counts, so "a.tar.xls" gives "xls", and a name ending in a
    // dot gives an empty extension that matches neither kind.
    QString extension = path.mid(dot + 1);
    for (QChar& c : extension) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - u'A' + u'a');
    }
    if (extension == u"xls")
        return SpreadsheetKind::Xls;
    if (extension == u"xlsx")
        return SpreadsheetKind::Xlsx;
    return std::nullopt;
}

std::unique_ptr<SpreadsheetBook> OpenSpreadsheet(const QString& path, SpreadsheetKind kind)
{
    switch (kind) {
    case SpreadsheetKind::Xls:
        return OpenXlsBook(path);
    case SpreadsheetKind::Xlsx:
        return OpenXlsxBook(path);
    }
    // Reached only by a kind value outside the enum's two.
    return nullptr;
}
