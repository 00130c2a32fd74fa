#pragma once
#include "app/main_window.h"

class Dialogs;
class QApplication;
class QTextStream;

// Application-wide set-up: names, the Chinese translations of Qt's standard
// buttons and dialogs, and a font that has the Chinese characters.
void PrepareApplication(QApplication& app);

// A picture named on the command line ("Open with" from the desktop) opens
// as a dropped file does, with its messages; the view shows one picture at a
// time, so the first of `words` is taken, and the others are said not to be
// opened: on `err` (for a terminal) and then in a message. Nothing for no
// words. `words` are those Qt has not taken as its own (-style fusion …).
void OpenCommandLinePicture(MainWindow& window, Dialogs& dialogs, const QStringList& words, QTextStream& err);

// The program's folder and the per-user data folder of this machine.
StartupEnvironment CurrentEnvironment();
