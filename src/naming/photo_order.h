#pragma once
// The order in which the unattended batch takes a folder's photos, and so
// the order of its sequence numbers and class-list names: one rule of the
// program's own, the same on every machine whatever its language setting.
#include <QString>
#include <QStringList>

// Whether `a` comes before `b`: the names compared piece by piece, a run of
// ASCII digits by its number's value (2 before 10), any other character by
// its code point; names equal so (01.jpg, 1.jpg) by their code points whole.
bool PhotoNameBefore(const QString& a, const QString& b);

// The names in that order; the order the folder listed them in never counts.
void SortPhotoNames(QStringList& names);
