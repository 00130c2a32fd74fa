#pragma once
// A class list as a teacher's workbook holds it: an xlsx file of one sheet
// whose column A holds the given texts from A1 down, written with libzip.
#include <QString>
#include <QStringList>

bool WriteClassListBook(const QString& path, const QStringList& column);
