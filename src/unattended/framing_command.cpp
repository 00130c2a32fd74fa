#include "unattended/framing_command.h"

#include "framing/framing_outcome.h"
#include "platform/interrupt_watcher.h"
#include "unattended/class_list_names.h"
#include "unattended/framing_record.h"
#include "unattended/framing_run.h"
#include "unattended/framing_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>

#include <cstdlib>

namespace {

// The terminal's "erase to the end of the line".
constexpr char kClearToLineEnd[] = "\x1b[K";

int Refuse(QTextStream& err, const QString& message)
{
    err << message << '\n';
    err.flush();
    return kBadArguments;
}

// A path as the user gave it, taken from the working folder as every
// command-line program takes it; an empty one stays empty and is refused.
QString FromWorkingFolder(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// A finder that cannot look at any picture, not even an empty one, has no
// data to look with: told before any photo is decoded.
bool FaceDataMissing(const FaceFinderMaker& makeFinder)
{
    const std::unique_ptr<FaceFinder> finder = makeFinder();
    return !finder || finder->find(QImage()).finding == FaceFinding::Unavailable;
}

} // namespace

int RunFramingCommand(const FramingArguments& arguments, const FaceFinderMaker& makeFinder, const Clock& clock,
                      QTextStream& out, QTextStream& err, bool terminal)
{
    switch (arguments.kind) {
    case FramingArguments::Kind::Help:
        out << FramingHelpText();
        out.flush();
        return kAllSaved;
    case FramingArguments::Kind::Version:
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        out.flush();
        return kAllSaved;
    case FramingArguments::Kind::Wrong:
        return Refuse(err, arguments.error + QStringLiteral("\n运行 idphoto --help 查看用法。"));
    case FramingArguments::Kind::Window:
    case FramingArguments::Kind::Batch:
        break;
    }
    // The paths are taken from the working folder once, here: every message
    // names the whole path, and a relative save folder is one like any other.
    FramingJob job = arguments.job;
    job.sourceFolder = FromWorkingFolder(job.sourceFolder);
    job.saveFolder = FromWorkingFolder(job.saveFolder);
    // Everything is checked before anything is written: the save folder is
    // made last.
    if (const QString refusal = FramingJobRefusal(job, true); !refusal.isEmpty())
        return Refuse(err, refusal);
    const int photos = FramingPhotoCount(job.sourceFolder);
    if (photos == 0)
        return Refuse(err, NoPhotosText(job.sourceFolder));
    if (job.naming == FramingNaming::ClassList) {
        const ClassListNames list = ReadClassListNames(FromWorkingFolder(arguments.classList.book),
                                                       arguments.classList.sheet, arguments.classList.cell);
        if (!list.error.isEmpty())
            return Refuse(err, list.error);
        if (!list.heading.isEmpty())
            err << ClassListHeadingText(list.heading) << '\n';
        const QString counts = ClassListCountText(int(list.names.size()), photos);
        if (!counts.isEmpty() && !arguments.allowShortList)
            return Refuse(err, counts + QStringLiteral("\n照片与名单确实逐行对应时，请加上 --allow-short-list 再运行。"));
        if (!counts.isEmpty())
            err << counts << '\n';
        job.listNames = list.names;
    }
    if (FaceDataMissing(makeFinder))
        return Refuse(err, FramingMessage(FramingOutcome::Unavailable));
    if (!QFileInfo::exists(job.saveFolder) && !QDir().mkpath(job.saveFolder))
        return Refuse(err, QStringLiteral("无法创建保存文件夹：%1").arg(QDir::toNativeSeparators(job.saveFolder)));
    for (const QString& note : arguments.notes)
        err << note << '\n';
    err.flush();

    FramingRun run(job, makeFinder, clock);
    FramingSummary summary;
    QEventLoop loop;
    bool ended = false;
    int interruptedBy = 0;
    QElapsedTimer sinceLine;
    QObject::connect(&run, &FramingRun::progressed, &loop, [&](const FramingProgress& progress) {
        if (terminal) {
            // The rest of the line is cleared: a shorter text leaves nothing of a longer one.
            err << '\r' << FramingProgressText(progress, true) << kClearToLineEnd;
            err.flush();
        } else if (!sinceLine.isValid() || sinceLine.elapsed() >= 1000 || progress.done == progress.total) {
            // A line a second at most: a log stays readable.
            err << FramingProgressText(progress, false) << '\n';
            err.flush();
            sinceLine.start();
        }
    });
    QObject::connect(&run, &FramingRun::finished, &loop, [&](const FramingSummary& s) {
        summary = s;
        ended = true;
        loop.quit();
    });
    // Ctrl+C ends the run as 取消 does: the photos in hand are finished and
    // saved, then the summary. A second one ends at once; the saves are made
    // on this thread, each whole or not at all, so none is cut off here.
    const InterruptWatcher interrupts;
    QObject::connect(&interrupts, &InterruptWatcher::interrupted, &loop, [&](int signalNumber, int count) {
        if (terminal)
            err << '\n';
        if (count > 1) {
            err << QStringLiteral("已立即退出，手头的照片未保存。") << '\n';
            err.flush();
            std::_Exit(kInterrupted + interruptedBy);
        }
        interruptedBy = signalNumber;
        err << QStringLiteral("正在取消，等待手头的照片完成…（再按 Ctrl+C 立即退出）") << '\n';
        err.flush();
        run.cancel();
    });
    run.start();
    if (!ended)
        loop.exec();
    if (terminal)
        err << '\n';

    err << FramingSummaryText(summary) << '\n';
    for (const FramingException& e : summary.exceptions)
        err << "  " << FramingExceptionText(e) << '\n';
    if (!summary.exceptions.isEmpty())
        err << QStringLiteral("未能取景的照片已列在 %1")
                   .arg(QDir::toNativeSeparators(QDir(job.saveFolder).filePath(kFramingExceptionsName)))
            << '\n';
    if (!summary.error.isEmpty())
        err << summary.error << '\n';
    err.flush();
    if (!summary.error.isEmpty())
        return kBadArguments;
    if (interruptedBy != 0)
        return kInterrupted + interruptedBy;
    return summary.exceptions.isEmpty() ? kAllSaved : kSomeNotFramed;
}
