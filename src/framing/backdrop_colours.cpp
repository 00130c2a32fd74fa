/*
 * Keeps the three backdrop colours in one static list built at first call, and turns a colour into
 * six-digit hexadecimal text and back; the parser looks up the words in that same list, so a
 * choice added there is also accepted as a word.
 */
#include "framing/backdrop_colours.h"

const QList<BackdropColourChoice>& BackdropColourChoices()
{
    static const QList<BackdropColourChoice> choices{
        {QStringLiteral("白"), QStringLiteral("white"), QColor(255, 255, 255)},
        {QStringLiteral("蓝"), QStringLiteral("blue"), QColor(67, 142, 219)},
        {QStringLiteral("红"), QStringLiteral("red"), QColor(255, 0, 0)},
    };
    return choices;
}

QString BackdropColourText(const QColor& colour)
{
    // name() gives "#rrggbb" in lower case; mid(1) drops the '#' and toUpper makes the letters
    // capitals, and alpha is never written.
    return colour.name(QColor::HexRgb).mid(1).toUpper();
}

std::optional<QColor> BackdropColourFromText(const QString& text, bool acceptWords)
{
    if (acceptWords) {
        for (const BackdropColourChoice& choice : BackdropColourChoices()) {
            if (text.compare(choice.word, Qt::CaseInsensitive) == 0)
                return choice.colour;
        }
    }
    // Six hexadecimal digits and nothing else (toUInt alone would take a sign or spaces).
    if (text.size() != 6)
        return std::nullopt;
    for (const QChar c : text) {
        const bool digit = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!digit)
            return std::nullopt;
    }
    // The six characters were checked, so toUInt reads them whole into 24 bits; QColor(QRgb)
    // ignores the alpha byte and makes the colour opaque.
    return QColor(QRgb(text.toUInt(nullptr, 16)));
}
