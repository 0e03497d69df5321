#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <cstdio>
#include <memory>
#include <thread>

// Writes lines to a file on a thread of its own, so that whoever hands a line over never waits on
// the disk or a pipe. The lines wait in a queue of at most `queueLimit` bytes: a line that finds it
// full is dropped, and every line that could not be written is lost; both are counted. After a
// write error nothing more is written, so the file ends where the error struck.
class traceWriter
{
public:
    static constexpr qsizetype queueLimit = 4 << 20;
    static constexpr int closeWaitMs = 2000;

    // Writes to a file already open, and closes it when done.
    explicit traceWriter(std::FILE *file);
    // Opens the file on its own thread first: the open of a FIFO waits there for a reader.
    explicit traceWriter(const QString &path);
    // Stops, giving the lines still waiting closeWaitMs to be written.
    ~traceWriter();
    traceWriter(const traceWriter &) = delete;
    traceWriter &operator=(const traceWriter &) = delete;

    void write(QByteArray line);
    // Waits until every line handed over is written or lost; false when the deadline came first.
    bool flush(QDeadlineTimer deadline) const;
    // Writes what waits until the deadline; the lines not written by then are lost. A thread stuck
    // in a write or an open that nothing answers is left to end with the process.
    void stop(QDeadlineTimer deadline);

    struct losses
    {
        quint64 lines = 0;
        QString error; // the write error; empty where lines were only dropped
    };
    losses lost() const;

private:
    struct queue;

    void start(std::FILE *file, const QByteArray &path);

    std::shared_ptr<queue> d_queue;
    std::thread d_thread;
};
