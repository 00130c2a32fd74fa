#pragma once
// The unattended batch from the command line, without a display: only a
// QCoreApplication is needed. Progress goes to standard error (a bar on a
// terminal, a line now and then otherwise), the summary at the end.
#include "imaging/face/face_finder.h"
#include "unattended/framing_arguments.h"
#include "unattended/framing_run.h"

#include <QTextStream>

class Clock;

// kInterrupted: 128 and the signal's number, as a shell gives a program a
// signal ended: 130 for Ctrl+C, 143 for SIGTERM.
enum FramingExitStatus { kAllSaved = 0, kBadArguments = 1, kSomeNotFramed = 2, kInterrupted = 128 };

// Help, Version, Wrong or Batch arguments; the exit status. Everything is
// checked before anything is written. A failed save (a full disk) ends the
// run with status 1 and says where. Ctrl+C (or SIGTERM) cancels the run: the
// photos in hand are saved, the summary said, and the status is
// kInterrupted + the signal; a second one ends the program at once.
int RunFramingCommand(const FramingArguments& arguments, const FaceFinderMaker& makeFinder, const Clock& clock,
                      QTextStream& out, QTextStream& err, bool terminal);
