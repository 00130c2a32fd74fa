/*
 * Starts the program. It reads the command line before any Qt application exists. Unless the
 * arguments ask for the window, it runs the framing command under a console-only application and
 * returns that command's exit code. Otherwise it builds the app state and platform services, gives
 * them to the main window, and quits the event loop when the window closes. Pictures named on the
 * command line are opened before the loop runs.
 */
#include "app/application.h"
#include "camera/capture_devices.h"
#include "platform/capture_device.h"
#include "platform/clock.h"
#include "platform/large_blocks.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_sound_player.h"
#include "state/app_state.h"
#include "workspace/qt_clipboard.h"

#include "imaging/face/opencv_face_finder.h"
#include "unattended/framing_command.h"

#include <QApplication>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace {

// The unattended batch, --help and --version: no window, and no display needed.
int RunWithoutWindow(int argc, char* argv[], const FramingArguments& arguments)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("idphoto"));
    QCoreApplication::setApplicationVersion(QStringLiteral(IDPHOTO_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const SystemClock clock;
    // The last argument tells the command whether stderr is a terminal; isatty returns 1 only for
    // a terminal.
    return RunFramingCommand(arguments, MakeSystemFaceFinder, clock, out, err, isatty(STDERR_FILENO) == 1);
}

} // namespace

int main(int argc, char* argv[])
{
    ReturnLargeBlocksWhenFreed();
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(QString::fromLocal8Bit(argv[i]));
    // The arguments' kind is decided here, before a Qt application exists, so the batch and help
    // paths never create a QApplication.
    const FramingArguments arguments = ReadFramingArguments(words, QThread::idealThreadCount());
    if (arguments.kind != FramingArguments::Kind::Window)
        return RunWithoutWindow(argc, argv, arguments);

    // Qt takes its own options (-style fusion …) out of the arguments here;
    // what is left names pictures.
    QApplication app(argc, argv);
    PrepareApplication(app);

    AppState state;
    QtDialogs dialogs;
    QtClipboard clipboard;
    QtSoundPlayer sound;
    SystemClock clock;
    QtDesktop desktop;
    MainWindow window(state, PlatformServices{dialogs, clipboard, sound, clock, desktop, CreateCaptureDevice}, CurrentEnvironment());
    // The window takes the dialogs by reference while it is being built, so the dialogs can be
    // given the window as their parent only after it exists.
    dialogs.setParentWindow(&window);
    QObject::connect(&window, &MainWindow::closed, &app, [] { QCoreApplication::exit(0); });
    window.show();
    QTextStream err(stderr);
    // arguments() is read after QApplication has removed its own options, and mid(1) drops the
    // program name, so only picture names remain.
    OpenCommandLinePicture(window, dialogs, QCoreApplication::arguments().mid(1), err);
    return QApplication::exec();
}
