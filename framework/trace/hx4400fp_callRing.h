#pragma once

#include <QtGlobal>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/trace/callRecord_t.h"

// A bounded ring of finished calls, written from any thread without a lock: a call takes the next
// sequence number and its place with one atomic step each, so that recording costs no more than a
// copy on the thread that made the call. When full, each new call drops the oldest one. A reader
// takes a call only when its place holds it whole; one still being written ends what it copies.
class hx4400fp_callRing
{
public:
    explicit hx4400fp_callRing(qsizetype capacity);

    // Gives the call the next sequence number and keeps it.
    void record(callRecord_t &call);

    // Appends the kept calls numbered after `sequence`, oldest first, at most `limit` of them;
    // returns how many it appended.
    qsizetype copyAfter(quint64 sequence, std::vector<callRecord_t> &calls, qsizetype limit) const;

    quint64 recorded() const;
    // Calls recorded but no longer kept.
    quint64 dropped() const;
    qsizetype capacity() const { return d_capacity; }

private:
    static constexpr std::size_t recordWords = sizeof(callRecord_t) / sizeof(quint64);
    enum class reading { copied, notYetWritten, overwritten };

    // A place's first word is its call's sequence number, with writingMark set while a writer
    // fills it; 0 for a place never written.
    static constexpr quint64 writingMark = quint64(1) << 63;

    quint64 *place(quint64 sequence) const;
    bool claim(quint64 *words, quint64 sequence);
    reading read(const quint64 *words, quint64 sequence, callRecord_t &call) const;
    quint64 oldestKept(quint64 recorded) const;

    const qsizetype d_capacity;
    // Zeroed pages from calloc, touched only as calls arrive; every word is accessed atomically.
    const std::unique_ptr<quint64[], decltype(&std::free)> d_words;
    std::atomic<quint64> d_recorded{0};
};
