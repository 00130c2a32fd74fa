#include "support/fake_dialogs.h"

// Each method records its arguments, then takes the next scripted answer from the front of its
// list; an empty list stands for the user cancelling, so file choosers return an empty string and
// the other choosers return nullopt.
MessageAnswer FakeDialogs::showMessage(const QString& title, const QString& text, MessageIcon icon,
                                       MessageButtons buttons)
{
    messages.append({title, text, icon, buttons});
    // The hook runs after the message is logged and before an answer is taken, so anything it adds
    // to messageAnswers can decide this very answer.
    if (beforeAnswer)
        beforeAnswer();
    if (!messageAnswers.isEmpty())
        return messageAnswers.takeFirst();
    // With no script left a Yes/No question gets No and any other button set gets Ok.
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

QString FakeDialogs::chooseOpenFile(const QString& title, const QString& filter,
                                    const QString& startFolder)
{
    // An open dialog has no default suffix, so that field is logged empty.
    fileDialogs.append({title, filter, startFolder, {}});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString FakeDialogs::chooseSaveFile(const QString& title, const QString& filter,
                                    const QString& startFolder, const QString& defaultSuffix)
{
    fileDialogs.append({title, filter, startFolder, defaultSuffix});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString FakeDialogs::chooseFolder(const QString& title, const QString& startFolder)
{
    // A folder chooser has neither filter nor suffix.
    fileDialogs.append({title, {}, startFolder, {}});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

std::optional<QFont> FakeDialogs::chooseFont(const QFont& initial)
{
    fontsOffered.append(initial);
    if (fontAnswers.isEmpty())
        return std::nullopt;
    return fontAnswers.takeFirst();
}

// Only the answer is scripted; the starting colour is not recorded.
std::optional<QColor> FakeDialogs::chooseColour(const QColor&)
{
    if (colourAnswers.isEmpty())
        return std::nullopt;
    return colourAnswers.takeFirst();
}

std::optional<int> FakeDialogs::chooseItem(const QString& title, const QString& prompt, const QStringList& items,
                                           int current)
{
    itemChoices.append({title, prompt, items, current});
    if (itemAnswers.isEmpty())
        return std::nullopt;
    return itemAnswers.takeFirst();
}
