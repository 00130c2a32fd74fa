#pragma once
// Ctrl+C (SIGINT) and SIGTERM as a Qt signal on the thread that made the
// watcher, while it lives. The process's handler only writes the signal's
// number into a pipe, which is all a handler may safely do; a socket
// notifier reads it there, between the thread's other work. The handlers
// before are put back when the watcher goes. One watcher at a time; where
// there are no POSIX signals it watches nothing.
#include <QObject>

#include <memory>

class InterruptWatcher : public QObject {
    Q_OBJECT
public:
    explicit InterruptWatcher(QObject* parent = nullptr);
    ~InterruptWatcher() override;

signals:
    // `signalNumber` is SIGINT or SIGTERM; `count` how many have come, this one included.
    void interrupted(int signalNumber, int count);

private:
    struct Pipe;
    std::unique_ptr<Pipe> pipe_;
    int count_ = 0;
};
