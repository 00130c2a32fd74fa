#include "unattended/framing_run.h"

#include "imaging/decode/image_file_bytes.h"
#include "imaging/encode_crop.h"
#include "imaging/face/opencv_face_finder.h"
#include "naming/output_naming.h"
#include "naming/photo_order.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/stale_temporaries.h"
#include "unattended/framing_record.h"
#include "unattended/print_sheets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

// The finders the workers share: one is taken for a photo and given back
// after it, so there are never more than threads, and each is used by one
// thread at a time.
struct FramingRun::Finders {
    std::mutex lock;
    FaceFinderMaker make;
    std::vector<std::unique_ptr<FaceFinder>> free;

    std::unique_ptr<FaceFinder> take()
    {
        {
            const std::lock_guard guard(lock);
            if (!free.empty()) {
                std::unique_ptr<FaceFinder> finder = std::move(free.back());
                free.pop_back();
                return finder;
            }
        }
        return make();
    }
    void giveBack(std::unique_ptr<FaceFinder> finder)
    {
        const std::lock_guard guard(lock);
        free.push_back(std::move(finder));
    }
};

namespace {

const QString kOverLimitReason = QStringLiteral("无法压缩到限定的文件大小");

// A temporary older than this was left by a write cut short, not by one
// still going on in another copy of the program.
constexpr qint64 kStaleSeconds = 60;

QString InFolder(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

// The files a run writes into its save folder.
bool IsRunOutputName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name == kFramingRecordName || name == kFramingExceptionsName || (dot >= 0 && IsOutputExtension(name.mid(dot)));
}

} // namespace

FramingRun::FramingRun(FramingJob job, FaceFinderMaker makeFinder, const Clock& clock, QObject* parent)
    : QObject(parent), job_(std::move(job)), clock_(clock), finders_(std::make_shared<Finders>())
{
    finders_->make = std::move(makeFinder);
    pool_.setMaxThreadCount(std::max(1, job_.jobs));
}

FramingRun::~FramingRun()
{
    cancelled_ = true;
    // The photos queued and not yet started are dropped: a program that is
    // closing waits only for those in hand.
    pool_.clear();
    pool_.waitForDone();
}

void FramingRun::start()
{
    clockStarted_.start();
    photos_ = FramingPhotos(job_.sourceFolder);
    summary_.total = int(photos_.size());
    done_.assign(photos_.size(), false);
    RemoveStaleTemporaries(job_.saveFolder, IsRunOutputName, clock_.now().addSecs(-kStaleSeconds));
    readEarlierRecord();
    dispatch();
    report();
    if (working_ == 0 && waiting_.empty())
        finish();
}

// What the record of an earlier run says: which names are whose, and with
// `resume`, which photos are done. Without `resume` the record starts anew.
void FramingRun::readEarlierRecord()
{
    const QString recordPath = InFolder(job_.saveFolder, kFramingRecordName);
    const QHash<QString, FramingRecordLine> record = ReadFramingRecord(recordPath);
    // Where a record gives one name to two photos (as runs before names were
    // held did), the file is the later photo's: it was written last.
    QStringList sources = record.keys();
    SortPhotoNames(sources);
    for (const QString& source : sources) {
        const QString& output = record[source].output;
        if (output.isEmpty())
            continue;
        earlierOutputs_.insert(source, output);
        holders_.insert(output, source);
    }
    if (!job_.resume) {
        QFile::remove(recordPath);
        return;
    }
    for (int i = 0; i < photos_.size(); ++i) {
        const auto line = record.constFind(photos_[i]);
        if (line == record.constEnd())
            continue;
        // A saved photo counts when its output is still there.
        if (!line->output.isEmpty() && !QFileInfo::exists(InFolder(job_.saveFolder, line->output)))
            continue;
        done_[i] = true;
        if (line->output.isEmpty())
            exceptions_.append({i, {photos_[i], line->reason, takeOutputName(i)}});
        else
            ++summary_.savedBefore;
    }
}

void FramingRun::cancel()
{
    cancelled_ = true;
}

// Starts photos until two a thread are in hand, those waiting to be saved
// included.
void FramingRun::dispatch()
{
    const int most = 2 * pool_.maxThreadCount();
    while (!cancelled_ && working_ + int(waiting_.size()) < most && nextToStart_ < photos_.size()) {
        const int index = nextToStart_++;
        if (done_[size_t(index)])
            continue;
        ++working_;
        const QString path = InFolder(job_.sourceFolder, photos_[index]);
        pool_.start([this, index, path, finders = finders_, job = job_] {
            Result result;
            result.index = index;
            std::unique_ptr<FaceFinder> finder = finders->take();
            const FramedPhoto framed = FramePhotoBytes(ReadImageFileBytes(path), job.output, *finder, job.backdrop);
            finders->giveBack(std::move(finder));
            result.outcome = framed.outcome;
            if (framed.outcome == FramingOutcome::Framed) {
                const EncodedCrop encoded = EncodeCrop(framed.crop, job.extension, job.jpegLimitKB);
                result.bytes = encoded.bytes;
                result.overLimit = !encoded.success;
                if (!job.sheet.isEmpty() && encoded.success)
                    result.sheetBytes = EncodedSheet(framed.crop, job.sheet, job.extension);
            }
            QMetaObject::invokeMethod(this, [this, result] { accept(result); }, Qt::QueuedConnection);
        });
    }
}

void FramingRun::accept(Result result)
{
    --working_;
    // After a failed save nothing more is saved.
    if (summary_.error.isEmpty())
        waiting_.emplace(result.index, std::move(result));
    // Saved in the folder's order: names and the record follow it.
    while (summary_.error.isEmpty()) {
        while (nextToSave_ < photos_.size() && done_[size_t(nextToSave_)])
            ++nextToSave_;
        const auto next = waiting_.find(nextToSave_);
        if (next == waiting_.end())
            break;
        save(next->second);
        waiting_.erase(next);
        ++nextToSave_;
        ++finishedHere_;
    }
    if (!summary_.error.isEmpty()) {
        cancelled_ = true;
        waiting_.clear();
    }
    dispatch();
    report();
    if (working_ == 0 && (cancelled_ || nextToStart_ >= photos_.size()))
        finish();
}

void FramingRun::save(const Result& result)
{
    const QString source = photos_[result.index];
    const QString name = takeOutputName(result.index);
    FramingRecordLine line{source, {}, {}};
    if (result.outcome != FramingOutcome::Framed) {
        line.reason = FramingReason(result.outcome);
    } else if (result.overLimit) {
        line.reason = kOverLimitReason;
    } else {
        const QString path = InFolder(job_.saveFolder, name);
        if (!WriteFileAtomically(path, result.bytes)) {
            summary_.error = QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(path));
            return;
        }
        if (!result.sheetBytes.isEmpty()) {
            const QString sheetPath = SheetPathBeside(path);
            if (!WriteFileAtomically(sheetPath, result.sheetBytes)) {
                summary_.error = QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(sheetPath));
                return;
            }
        }
        line.output = name;
        ++summary_.saved;
    }
    if (!line.reason.isEmpty())
        exceptions_.append({result.index, {source, line.reason, name}});
    QFile record(InFolder(job_.saveFolder, kFramingRecordName));
    if (!record.open(QIODevice::Append | QIODevice::Text)
        || record.write(FramingRecordText(line).toUtf8()) < 0 || !record.flush())
        summary_.error = QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(record.fileName()));
}

QString FramingRun::takeOutputName(int index)
{
    const QString extension = LowerCaseExtension(job_.extension);
    const auto numbered = [&](const QString& prefix) {
        return SafeFileName(prefix) + QStringLiteral("%1").arg(index + 1, 4, 10, QLatin1Char('0')) + extension;
    };
    QString name;
    switch (job_.naming) {
    case FramingNaming::TimeStamp:
        // A new name each time, never a file that is there; nothing to hold.
        return QFileInfo(FirstFreeSuffixedPath(job_.saveFolder, TimeStampText(clock_.now()), extension)).fileName();
    case FramingNaming::Sequence: name = numbered({}); break;
    case FramingNaming::CustomPrefix: name = numbered(job_.prefix); break;
    case FramingNaming::SameAsSource: {
        const QString base = SourceBaseName(photos_[index]);
        name = base.isEmpty() ? numbered({}) : ownSuffixedName(index, base);
        break;
    }
    case FramingNaming::ClassList: {
        // Photos past the list's end are numbered.
        const QString base = index < job_.listNames.size() ? SafeFileName(job_.listNames[index]) : QString();
        name = base.isEmpty() ? numbered({}) : ownSuffixedName(index, base);
        break;
    }
    }
    holders_.insert(name, photos_[index]);
    return name;
}

// base + extension, or base—1, base—2, …: the photo's own earlier output
// when it is one of these, otherwise the first name no other photo holds.
QString FramingRun::ownSuffixedName(int index, const QString& base)
{
    const QString& source = photos_[index];
    const QString extension = LowerCaseExtension(job_.extension);
    const QString earlier = earlierOutputs_.value(source);
    if (IsSuffixedName(earlier, base, extension) && holders_.value(earlier) == source)
        return earlier;
    const QString path = FirstSuffixedPath(job_.saveFolder, base, extension, [&](const QString& candidate) {
        const auto holder = holders_.constFind(QFileInfo(candidate).fileName());
        return holder != holders_.constEnd() && *holder != source;
    });
    return QFileInfo(path).fileName();
}

void FramingRun::report()
{
    FramingProgress progress;
    progress.total = summary_.total;
    progress.done = int(std::count(done_.begin(), done_.end(), true)) + finishedHere_;
    const double seconds = clockStarted_.nsecsElapsed() / 1e9;
    if (finishedHere_ > 0 && seconds > 0) {
        progress.photosPerSecond = finishedHere_ / seconds;
        progress.secondsLeft = (progress.total - progress.done) / progress.photosPerSecond;
    }
    emit progressed(progress);
}

void FramingRun::finish()
{
    if (ended_)
        return;
    ended_ = true;
    summary_.cancelled = cancelled_ && summary_.error.isEmpty() && nextToSave_ < photos_.size();
    std::sort(exceptions_.begin(), exceptions_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& exception : exceptions_)
        summary_.exceptions.append(exception.second);
    // The exceptions, for a person to look at: the whole list of every run.
    QString text;
    for (const FramingException& e : summary_.exceptions)
        text += e.source + u'\t' + e.reason + u'\n';
    const QString listPath = InFolder(job_.saveFolder, kFramingExceptionsName);
    if (text.isEmpty())
        QFile::remove(listPath);
    else if (!WriteFileAtomically(listPath, text.toUtf8()) && summary_.error.isEmpty())
        summary_.error = QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(listPath));
    emit finished(summary_);
}
