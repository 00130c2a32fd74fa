#pragma once
// The backdrop colours 换底色 offers, and how the chosen one is kept: in the
// settings, section "换底色", key "底色", as RRGGBB in hexadecimal; on the
// command line as white, blue, red or RRGGBB.
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

inline const QString kBackdropSection = QStringLiteral("换底色");
inline const QString kBackdropColourKey = QStringLiteral("底色");
inline const QString kBackdropOnArrivalKey = QStringLiteral("打开图片时换底色");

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

// The kept colour: blue when none is kept or the kept text is damaged.
QColor KeptBackdropColour(const QString& settingsFolder);
void KeepBackdropColour(const QString& settingsFolder, const QColor& colour);
