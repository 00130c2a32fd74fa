#pragma once
// The backdrop colours 换底色 offers, and how a colour is written: RRGGBB in
// hexadecimal, and on the command line also white, blue or red.
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

struct BackdropColourChoice {
    QString caption; // in the menu: 白, 蓝, 红
    QString word;    // on the command line: white, blue, red
    QColor colour;
};

// 白 (255, 255, 255), 蓝 (67, 142, 219), 红 (255, 0, 0).
const QList<BackdropColourChoice>& BackdropColourChoices();

// "438EDB" for (67, 142, 219).
QString BackdropColourText(const QColor& colour);

// A colour from its RRGGBB text, or (with words) from white, blue or red;
// any letter case, no other text. Nothing for anything else.
std::optional<QColor> BackdropColourFromText(const QString& text, bool acceptWords);
