/*
 * Writes a minimal xlsx package by hand: three XML parts (the workbook, its relationship list and
 * one worksheet) are built as byte arrays and then zipped with libzip. SheetXml turns each given
 * text into an inline-string cell in column A, one row per text, so no shared-strings part is
 * needed. The workbook names its one sheet through the relationship id rId1, which the
 * relationships part points at worksheets/sheet1.xml; the three parts only work together if those
 * ids and paths stay matched.
 */
#include "support/class_list_book.h"

#include <QFile>
#include <zip.h>

#include <vector>

namespace {

const QByteArray kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                "\n";
const QByteArray kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

QByteArray Escaped(const QString& text)
{
    // toHtmlEscaped replaces &, <, > and double quotes, so any text is valid inside the t element.
    return text.toHtmlEscaped().toUtf8();
}

QByteArray SheetXml(const QStringList& column)
{
    QByteArray rows;
    for (int i = 0; i < column.size(); ++i) {
        // Rows are 1-based: column[0] lands in A1, column[2] in A3.
        const QByteArray row = QByteArray::number(i + 1);
        rows += "<row r=\"" + row + "\"><c r=\"A" + row + "\" t=\"inlineStr\"><is><t>" + Escaped(column[i]) +
                "</t></is></c></row>";
    }
    return kDeclaration + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
           "<sheetData>" + rows + "</sheetData></worksheet>";
}

} // namespace

bool WriteClassListBook(const QString& path, const QStringList& column)
{
    const std::vector<std::pair<const char*, QByteArray>> parts{
        {"xl/workbook.xml",
         kDeclaration + R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r=")" +
             kRelationships + R"("><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         kDeclaration + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
             R"(<Relationship Id="rId1" Type=")" + kRelationships +
             R"(/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", SheetXml(column)},
    };
    int error = 0;
    // ZIP_TRUNCATE empties a file already at the path rather than adding to it.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    for (const auto& [name, bytes] : parts) {
        // With freep 0 the buffer stays owned by `parts`; libzip reads it only in zip_close, so
        // `parts` must outlive that call, as it does here.
        zip_source_t* source = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8) < 0) {
            // A source that zip_file_add refused still belongs to the caller and is freed here.
            zip_source_free(source);
            // Closes without writing anything.
            zip_discard(zip);
            return false;
        }
    }
    // The archive is written here, so a write failure shows only in this result.
    return zip_close(zip) == 0;
}
