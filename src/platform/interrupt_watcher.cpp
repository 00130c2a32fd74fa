/*
 * Routes SIGINT and SIGTERM into a Qt signal through a pipe. The handler writes one byte holding
 * the signal number to the write end published in a global. A socket notifier on the read end
 * drains the bytes, emitting once per byte with a running count. The destructor puts the saved
 * handlers back and closes both ends.
 */
#include "platform/interrupt_watcher.h"

#ifdef Q_OS_UNIX

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int kWatched[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t gWriteEnd = -1;

void WriteSignalNumber(int number)
{
    // errno is saved and restored so that code interrupted between a call and its errno check
    // still sees its own value.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (::write(gWriteEnd, &byte, 1) < 0) {
        // A full pipe already holds enough interruptions.
    }
    errno = saved;
}

} // namespace

struct InterruptWatcher::Pipe {
    int ends[2] = {-1, -1};
    struct sigaction before[std::size(kWatched)] = {};
    std::unique_ptr<QSocketNotifier> notifier;
};

InterruptWatcher::InterruptWatcher(QObject* parent) : QObject(parent)
{
    auto pipe = std::make_unique<Pipe>();
    if (::pipe(pipe->ends) != 0)
        return;
    // Non-blocking ends let the handler's write fail instead of stalling on a full pipe, and end
    // the read loop once the pipe is empty.
    for (const int end : pipe->ends) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    gWriteEnd = pipe->ends[1];
    pipe->notifier = std::make_unique<QSocketNotifier>(pipe->ends[0], QSocketNotifier::Read);
    connect(pipe->notifier.get(), &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        while (::read(pipe_->ends[0], &byte, 1) == 1)
            emit interrupted(byte, ++count_);
    });
    struct sigaction action = {};
    action.sa_handler = WriteSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kWatched); ++i)
        ::sigaction(kWatched[i], &action, &pipe->before[i]);
    pipe_ = std::move(pipe);
}

InterruptWatcher::~InterruptWatcher()
{
    if (!pipe_)
        return;
    for (size_t i = 0; i < std::size(kWatched); ++i)
        ::sigaction(kWatched[i], &pipe_->before[i], nullptr);
    gWriteEnd = -1;
    pipe_->notifier.reset();
    for (const int end : pipe_->ends)
        ::close(end);
}

#else

struct InterruptWatcher::Pipe {};

InterruptWatcher::InterruptWatcher(QObject* parent) : QObject(parent) {}

InterruptWatcher::~InterruptWatcher() = default;

#endif
