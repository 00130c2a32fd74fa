#pragma once
// The names of an imported class list for the unattended batch: the cells of
// one column from a starting row down to the sheet's last used row, one a
// photo in the folder's order (an empty cell leaves its photo numbered). A
// first row that reads as a column's heading (姓名, 名字, Name …) names no
// photo: it is left out, and said.
#include <QString>
#include <QStringList>

#include <optional>

struct ClassListNames {
    QStringList names;
    QString heading; // the first row, left out as the column's heading; empty when it was a name
    QString error;   // set when there are no names
};

// `sheet` empty: the first sheet; `cell` empty: "A1"; "B" starts at B1.
ClassListNames ReadClassListNames(const QString& book, const QString& sheet, const QString& cell);

// "名单第一行“姓名”是表头，已跳过。"
QString ClassListHeadingText(const QString& heading);

// When the list's names and the folder's photos differ in number, both
// counts and what follows from it; empty when they agree. The names are
// given to the photos row by row, so a list one row short or long has put
// a name on the wrong photo somewhere.
QString ClassListCountText(int names, int photos);
