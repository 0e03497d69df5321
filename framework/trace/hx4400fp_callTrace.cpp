/*
 * Stamps each finished call with its thread's number, puts it in the ring and passes it to the
 * observers. Once there is an in-sequence observer, numbering and telling happen together under
 * d_sequenceMutex, which also guards the trace file. Interrupt handler runs are only counted at
 * first; a thread that wakes every second turns the counts into calls, which then go the same way
 * as the others.
 */
#include "framework/trace/hx4400fp_callTrace.h"

#include <QDateTime>
#include <chrono>
#include <utility>

namespace {
// Set while static objects are made, which happens on the thread that runs main().
const std::thread::id guiThread = std::this_thread::get_id();
std::atomic<quint16> lastThreadNumber{0};

quint16 nextThreadNumber()
{
    if (std::this_thread::get_id() == guiThread)
        return 0;
    return ++lastThreadNumber;
}

qint64 localMicrosecondsNow()
{
    const qint64 sinceEpochUs = std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
    // At UTC+2 this adds 7200000000, so that the remainder by a day's length gives the local time
    // of day.
    return sinceEpochUs + qint64(QDateTime::currentDateTime().offsetFromUtc()) * 1000000;
}

constexpr qint64 microsecondsPerDay = 86400LL * 1000000;
} // namespace

hx4400fp_callTrace &hx4400fp_callTrace::instance()
{
    static hx4400fp_callTrace trace;
    return trace;
}

// The clock spent a while measuring its rate after it began.
hx4400fp_callTrace::hx4400fp_callTrace()
    : d_localEpochUs(localMicrosecondsNow() - d_clock.sinceStart(d_clock.ticks()) / 1000)
{ }

hx4400fp_callTrace::~hx4400fp_callTrace()
{
    {
        // The flag changes under the mutex so that the summing thread cannot miss the wake-up
        // between its check and its wait.
        const std::lock_guard lock(d_tickMutex);
        d_stopping = true;
    }
    d_tick.notify_all();
    if (d_summing.joinable())
        d_summing.join();
}

qint64 hx4400fp_callTrace::localMicrosecondsOfDay(qint64 ticks) const
{
    const qint64 day = (d_localEpochUs + d_clock.sinceStart(ticks) / 1000) % microsecondsPerDay;
    // A remainder keeps the sign of a negative dividend: -1 becomes 86399999999, the last
    // microsecond of the day.
    return day < 0 ? day + microsecondsPerDay : day;
}

quint16 hx4400fp_callTrace::currentThread()
{
    thread_local const quint16 number = nextThreadNumber();
    return number;
}

void hx4400fp_callTrace::record(callRecord_t &call)
{
    call.thread = currentThread();
    keep(call);
}

// Expects the thread number to be set already, so that a summed interrupt call keeps the number of
// the handler's thread.
void hx4400fp_callTrace::keep(callRecord_t &call)
{
    if (d_inSequence.count.load(std::memory_order_acquire) == 0) {
        d_ring.record(call);
    } else {
        // Numbering and telling share one lock; if the number were taken outside it, two threads
        // could tell their calls in swapped order.
        const std::lock_guard lock(d_sequenceMutex);
        d_ring.record(call);
        d_inSequence.tell(call);
    }
    d_asMade.tell(call);
}

void hx4400fp_callTrace::observe(callObserver *observer, delivery order)
{
    const std::lock_guard lock(d_sequenceMutex);
    (order == delivery::inSequence ? d_inSequence : d_asMade).add(observer);
}

void hx4400fp_callTrace::observerList::add(callObserver *observer)
{
    const int index = count.load(std::memory_order_relaxed);
    if (index == maxObservers)
        qFatal("The call trace has room for %d observers", maxObservers);
    // The observer is stored before the count that exposes it, so tell never loads an empty slot.
    // Callers hold d_sequenceMutex, which keeps two adds from taking the same slot.
    observers[std::size_t(index)].store(observer, std::memory_order_relaxed);
    count.store(index + 1, std::memory_order_release);
}

void hx4400fp_callTrace::observerList::tell(const callRecord_t &call) const
{
    const int told = count.load(std::memory_order_acquire);
    for (int i = 0; i < told; ++i)
        observers[std::size_t(i)].load(std::memory_order_relaxed)->callKept(call);
}

bool hx4400fp_callTrace::writeTo(const QString &path, QString *error)
{
    const std::lock_guard lock(d_sequenceMutex);
    // The file joins the observers once, however often a path is set; a second entry would hand it
    // every call twice.
    if (!std::exchange(d_fileObserved, true))
        d_inSequence.add(&d_file);
    return d_file.open(path, error);
}

QString hx4400fp_callTrace::fileLoss()
{
    const std::lock_guard lock(d_sequenceMutex);
    return d_file.lossText();
}

bool hx4400fp_callTrace::flushFile(QDeadlineTimer deadline)
{
    // Once the file is an observer, threads that record a call wait for this mutex while the flush
    // lasts.
    const std::lock_guard lock(d_sequenceMutex);
    return d_file.flush(deadline);
}

void hx4400fp_callTrace::countInterrupt(ViUInt16 group, ViUInt16 line)
{
    lineCount &count = d_counts[std::size_t(group) * countedLines + line];
    if (count.runs.fetch_add(1, std::memory_order_acq_rel) == 0) {
        count.first.store(now(), std::memory_order_relaxed);
        count.thread.store(currentThread(), std::memory_order_relaxed);
    }
}

void hx4400fp_callTrace::watchInterrupts()
{
    std::call_once(d_watching, [this] { d_summing = std::thread([this] { sumUpEverySecond(); }); });
}

void hx4400fp_callTrace::sumUpEverySecond()
{
    std::unique_lock lock(d_tickMutex);
    while (!d_tick.wait_for(lock, std::chrono::seconds(1), [this] { return d_stopping; })) {
        // Unlocked while recording, so that the destructor can set its flag without waiting for
        // the calls to be kept.
        lock.unlock();
        recordInterruptCounts();
        lock.lock();
    }
}

void hx4400fp_callTrace::recordInterruptCounts()
{
    for (std::size_t i = 0; i < d_counts.size(); ++i) {
        lineCount &count = d_counts[i];
        const qint64 first = count.first.load(std::memory_order_relaxed);
        const quint16 thread = count.thread.load(std::memory_order_relaxed);
        // Reading and clearing in one step loses no run: one that arrives meanwhile is counted now
        // or in the next second.
        const quint32 runs = count.runs.exchange(0, std::memory_order_acq_rel);
        if (runs == 0)
            continue;
        callRecord_t call{};
        call.entry = tracedEntry::interruptHandler;
        call.start = first;
        call.thread = thread;
        call.setArguments(i / countedLines, i % countedLines, runs);
        keep(call);
    }
}
