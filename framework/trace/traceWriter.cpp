#include "framework/trace/traceWriter.h"

#include <QFile>
#include <QList>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>

#ifdef Q_OS_UNIX
#include <csignal>
#include <pthread.h>
#endif

namespace {
// A wait on a condition wakes at least this often to look at its deadline.
constexpr std::chrono::milliseconds deadlineStep(50);
} // namespace

// Shared by the writer and its thread, which may outlive the writer when left stuck.
struct traceWriter::queue
{
    std::mutex mutex;
    std::condition_variable waiting;  // lines came, or the writer stops
    std::condition_variable finished; // a batch was written, or the thread ended
    QList<QByteArray> lines;
    qsizetype bytes = 0;
    qsizetype writing = 0; // the lines of the batch the thread is writing
    quint64 lost = 0;
    QString error;
    bool stopping = false;
    bool abandoned = false; // the writer has stopped waiting for the thread
    bool ended = false;

    // The thread's work: opens the file unless given it, then writes the lines as they come until
    // the writer stops.
    void run(std::FILE *file, const QByteArray &path);

    // Until the deadline; false when the condition did not come in time.
    template <class Condition>
    bool waitFor(std::unique_lock<std::mutex> &lock, QDeadlineTimer deadline, Condition condition)
    {
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            finished.wait_for(lock, std::min<std::chrono::nanoseconds>(
                                        deadlineStep, deadline.remainingTimeAsDuration()));
        }
        return true;
    }
};

namespace {
// The lines of the batch that reached the file whole.
qsizetype writeBatch(std::FILE *file, const QList<QByteArray> &batch, QString *error)
{
    QByteArray chunk;
    for (const QByteArray &line : batch)
        chunk += line;
    const std::size_t written = std::fwrite(chunk.constData(), 1, std::size_t(chunk.size()), file);
    if (written == std::size_t(chunk.size()))
        return batch.size();
    *error = qt_error_string(errno);
    qsizetype whole = 0;
    for (std::size_t end = 0; whole < batch.size(); ++whole) {
        end += std::size_t(batch[whole].size());
        if (end > written)
            break;
    }
    return whole;
}

// A pipe whose reader has gone answers a write with an error, not with the signal that would end
// the process.
void ignoreBrokenPipes()
{
#ifdef Q_OS_UNIX
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
#endif
}
} // namespace

void traceWriter::queue::run(std::FILE *file, const QByteArray &path)
{
    ignoreBrokenPipes();
    QString failure; // once the file has failed, nothing more is written
    if (!file && !(file = std::fopen(path.constData(), "wb")))
        failure = qt_error_string(errno);
    if (file)
        std::setvbuf(file, nullptr, _IONBF, 0); // a batch is one write
    std::unique_lock lock(mutex);
    for (;;) {
        waiting.wait(lock, [&] { return !lines.isEmpty() || stopping; });
        if (lines.isEmpty() || abandoned)
            break;
        QList<QByteArray> batch;
        batch.swap(lines);
        bytes = 0;
        writing = batch.size();
        lock.unlock();
        const qsizetype written = failure.isEmpty() ? writeBatch(file, batch, &failure) : 0;
        lock.lock();
        if (abandoned)
            break;
        writing = 0;
        lost += quint64(batch.size() - written);
        if (written < batch.size() && error.isEmpty())
            error = failure;
        finished.notify_all();
    }
    lock.unlock();
    if (file)
        std::fclose(file);
    lock.lock();
    ended = true;
    finished.notify_all();
}

traceWriter::traceWriter(std::FILE *file)
{
    start(file, {});
}

traceWriter::traceWriter(const QString &path)
{
    start(nullptr, QFile::encodeName(path));
}

void traceWriter::start(std::FILE *file, const QByteArray &path)
{
    d_queue = std::make_shared<queue>();
    d_thread = std::thread([shared = d_queue, file, path] { shared->run(file, path); });
}

traceWriter::~traceWriter()
{
    stop(QDeadlineTimer(closeWaitMs));
}

void traceWriter::write(QByteArray line)
{
    std::unique_lock lock(d_queue->mutex);
    if (d_queue->stopping || d_queue->bytes + line.size() > queueLimit) {
        ++d_queue->lost;
        return;
    }
    const bool wasEmpty = d_queue->lines.isEmpty();
    d_queue->bytes += line.size();
    d_queue->lines.append(std::move(line));
    lock.unlock();
    // The thread waits only while there is nothing to write.
    if (wasEmpty)
        d_queue->waiting.notify_one();
}

bool traceWriter::flush(QDeadlineTimer deadline) const
{
    std::unique_lock lock(d_queue->mutex);
    return d_queue->waitFor(lock, deadline, [this] {
        return d_queue->ended || (d_queue->lines.isEmpty() && d_queue->writing == 0);
    });
}

void traceWriter::stop(QDeadlineTimer deadline)
{
    if (!d_thread.joinable())
        return;
    std::unique_lock lock(d_queue->mutex);
    d_queue->stopping = true;
    d_queue->waiting.notify_one();
    const bool ended = d_queue->waitFor(lock, deadline, [this] { return d_queue->ended; });
    if (!ended) {
        d_queue->lost += quint64(d_queue->lines.size() + d_queue->writing);
        d_queue->lines.clear();
        d_queue->abandoned = true;
    }
    lock.unlock();
    if (ended)
        d_thread.join();
    else
        d_thread.detach();
}

traceWriter::losses traceWriter::lost() const
{
    const std::lock_guard lock(d_queue->mutex);
    return {d_queue->lost, d_queue->error};
}
