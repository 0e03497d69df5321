#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "framework/trace/callObserver.h"
#include "framework/trace/callRecord_t.h"
#include "framework/trace/hx4400fp_callRing.h"
#include "framework/trace/hx4400fp_traceClock.h"
#include "framework/trace/traceFile.h"

// The process-wide trace of VISA and driver calls: the ring the window reads, the observers told of
// every call kept (the optional trace file among them), and the counts of interrupt handler runs,
// summed up once a second.
class hx4400fp_callTrace
{
public:
    static constexpr qsizetype capacity = 100000;
    static constexpr int countedGroups = 16;
    static constexpr int countedLines = 16;
    static constexpr int maxObservers = 4;

    static hx4400fp_callTrace &instance();

    // Ticks of the trace's clock.
    qint64 now() const { return d_clock.ticks(); }
    // Local time of day, in microseconds since midnight, at a tick count of the trace's clock.
    qint64 localMicrosecondsOfDay(qint64 ticks) const;
    qint64 nanoseconds(qint64 span) const { return d_clock.nanoseconds(span); }
    // 0 on the GUI thread; other threads are numbered from 1 in the order of their first call.
    static quint16 currentThread();

    // Keeps a finished call and tells the observers of it.
    void record(callRecord_t &call);
    const hx4400fp_callRing &ring() const { return d_ring; }

    enum class delivery { asMade, inSequence };
    // From now on the observer learns of every call kept. In sequence, calls from all threads reach
    // it one at a time in sequence order, at the cost of a lock per call; as made, they reach it
    // at once, from any thread. At most maxObservers, for the process's life.
    void observe(callObserver *observer, delivery order);

    // From now on every call is also written to this file, one CSV line each, by a thread of the
    // file's own. False, with the reason, when the file cannot be written.
    bool writeTo(const QString &path, QString *error);
    // How many lines the trace file lost and why; empty while it lost none.
    QString fileLoss();
    // Waits until every call kept so far is in the trace file or lost; false when the deadline
    // came first.
    bool flushFile(QDeadlineTimer deadline);

    // One run of an interrupt handler of a group and line below 16. Only counts; safe on the
    // driver's interrupt thread.
    void countInterrupt(ViUInt16 group, ViUInt16 line);
    // Starts summing up the counts once a second (the first call does; later ones do nothing).
    void watchInterrupts();
    // Records one call per line whose handler ran since the last time, with how often it ran.
    void recordInterruptCounts();

    hx4400fp_callTrace(const hx4400fp_callTrace &) = delete;
    hx4400fp_callTrace &operator=(const hx4400fp_callTrace &) = delete;

private:
    hx4400fp_callTrace();
    ~hx4400fp_callTrace();

    struct observerList
    {
        std::array<std::atomic<callObserver *>, maxObservers> observers{};
        std::atomic<int> count{0};

        void add(callObserver *observer);
        void tell(const callRecord_t &call) const;
    };

    void keep(callRecord_t &call);
    void sumUpEverySecond();

    struct lineCount
    {
        std::atomic<quint32> runs{0};
        std::atomic<qint64> first{0};
        std::atomic<quint16> thread{0};
    };

    const hx4400fp_traceClock d_clock;
    const qint64 d_localEpochUs; // the clock's start
    hx4400fp_callRing d_ring{capacity};

    std::mutex d_sequenceMutex; // keeps the calls told to observers in sequence order
    observerList d_inSequence;
    observerList d_asMade;
    traceFile d_file;
    bool d_fileObserved = false; // under d_sequenceMutex

    std::array<lineCount, countedGroups * countedLines> d_counts;
    std::once_flag d_watching;
    std::mutex d_tickMutex;
    std::condition_variable d_tick;
    bool d_stopping = false;
    std::thread d_summing;
};
