#pragma once

#include <QtGlobal>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/trace/callRecord_t.h"

// A bounded ring of finished calls, written from any thread: numbering a call and copying it in is
// all that happens under its lock. When full, each new call drops the oldest one.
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
    quint64 oldestKept() const;

    mutable std::mutex d_mutex;
    const qsizetype d_capacity;
    const std::unique_ptr<callRecord_t[]> d_calls; // pages are touched only as calls arrive
    quint64 d_recorded = 0;
    qsizetype d_next = 0;
};
