/*
 * Keeps the latest calls in a fixed array of places, each guarded by its own first word. A writer
 * numbers its call, claims the place that number falls on, stores the other words and publishes
 * the number last. A reader walks the numbers in order and takes a call only if the first word
 * shows that number both before and after the copy. Numbers start at 1, so a zeroed place reads as
 * never written.
 */
#include "framework/trace/hx4400fp_callRing.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

// Calls are copied as whole 64-bit words, and word 0 must be the sequence number because it
// doubles as the place's state.
static_assert(sizeof(callRecord_t) % sizeof(quint64) == 0);
static_assert(offsetof(callRecord_t, sequence) == 0);

namespace {
std::atomic_ref<quint64> word(quint64 &value)
{
    return std::atomic_ref<quint64>(value);
}

quint64 loadWord(const quint64 &value, std::memory_order order)
{
    return std::atomic_ref<quint64>(const_cast<quint64 &>(value)).load(order);
}
} // namespace

hx4400fp_callRing::hx4400fp_callRing(qsizetype capacity)
    : d_capacity(std::max<qsizetype>(capacity, 1)),
      d_words(static_cast<quint64 *>(
                  std::calloc(std::size_t(d_capacity) * recordWords, sizeof(quint64))),
              &std::free)
{
    if (!d_words)
        qFatal("The call trace cannot hold %lld calls", qlonglong(d_capacity));
}

quint64 *hx4400fp_callRing::place(quint64 sequence) const
{
    // With a capacity of 100, calls 1, 101 and 201 share place 0, and call 100 has place 99.
    return d_words.get() + std::size_t((sequence - 1) % quint64(d_capacity)) * recordWords;
}

void hx4400fp_callRing::record(callRecord_t &call)
{
    call.sequence = d_recorded.fetch_add(1, std::memory_order_relaxed) + 1;
    quint64 *words = place(call.sequence);
    if (!claim(words, call.sequence))
        return;
    quint64 copy[recordWords];
    std::memcpy(copy, &call, sizeof call);
    // Word 0 is left out: it keeps the writing mark until the release store below, so a reader
    // that sees the number also sees these words.
    for (std::size_t i = 1; i < recordWords; ++i)
        word(words[i]).store(copy[i], std::memory_order_relaxed);
    word(words[0]).store(call.sequence, std::memory_order_release);
}

// Two writers meet at a place only when one was held up while the ring went round once: the
// newer call wins, and the older one is dropped as the ring would have dropped it.
bool hx4400fp_callRing::claim(quint64 *words, quint64 sequence)
{
    quint64 held = word(words[0]).load(std::memory_order_relaxed);
    for (;;) {
        if ((held & ~writingMark) >= sequence)
            return false;
        // An older call is still being written here. Writing over it now would mix the two, so
        // this waits for its writer.
        if ((held & writingMark) != 0) {
            std::this_thread::yield();
            held = word(words[0]).load(std::memory_order_relaxed);
        } else if (word(words[0]).compare_exchange_weak(held, sequence | writingMark,
                                                        std::memory_order_relaxed)) {
            // Whoever sees a word of the new call also sees the place marked as being written.
            std::atomic_thread_fence(std::memory_order_release);
            return true;
        }
    }
}

hx4400fp_callRing::reading hx4400fp_callRing::read(const quint64 *words, quint64 sequence,
                                                   callRecord_t &call) const
{
    const quint64 before = loadWord(words[0], std::memory_order_acquire);
    // A higher number means the ring has come round. A lower one, or this number still marked,
    // means the call is not finished.
    if (before != sequence)
        return (before & ~writingMark) > sequence ? reading::overwritten : reading::notYetWritten;
    quint64 copy[recordWords];
    copy[0] = before;
    for (std::size_t i = 1; i < recordWords; ++i)
        copy[i] = loadWord(words[i], std::memory_order_relaxed);
    // Keeps the second look at word 0 from happening before the copy, which would let a mixed
    // record pass as whole.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (loadWord(words[0], std::memory_order_relaxed) != sequence)
        return reading::overwritten;
    std::memcpy(&call, copy, sizeof call);
    return reading::copied;
}

qsizetype hx4400fp_callRing::copyAfter(quint64 sequence, std::vector<callRecord_t> &calls,
                                       qsizetype limit) const
{
    const quint64 recorded = d_recorded.load(std::memory_order_relaxed);
    const quint64 first = std::max(sequence + 1, oldestKept(recorded));
    if (first > recorded || limit <= 0)
        return 0;
    calls.reserve(calls.size()
                  + std::size_t(std::min<quint64>(recorded - first + 1, quint64(limit))));
    qsizetype count = 0;
    callRecord_t call;
    for (quint64 next = first; next <= recorded && count < limit; ++next) {
        const reading outcome = read(place(next), next, call);
        // Stopping at the gap lets a later copy start from this call; going on would skip it for
        // good.
        if (outcome == reading::notYetWritten)
            break;
        if (outcome == reading::copied) {
            calls.push_back(call);
            ++count;
        }
    }
    return count;
}

quint64 hx4400fp_callRing::recorded() const
{
    return d_recorded.load(std::memory_order_relaxed);
}

quint64 hx4400fp_callRing::dropped() const
{
    return oldestKept(recorded()) - 1;
}

quint64 hx4400fp_callRing::oldestKept(quint64 recorded) const
{
    // With a capacity of 100 and 250 calls recorded, the oldest kept is 151, so 150 were dropped.
    return recorded > quint64(d_capacity) ? recorded - quint64(d_capacity) + 1 : 1;
}
