#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/carrierRecord.h"

// The driver's interrupt thread: calls installed handlers one interrupt at a time, in the order
// the interrupts were raised. Posting never waits for a handler.
class simInterruptDispatcher
{
public:
    struct Burst
    {
        ViSession session;
        ViUInt16 group;
        ViUInt16 line;
        hx_interruptHandler handler;
        void *driverData;
        void *context;
        std::uint64_t remaining;
    };

    simInterruptDispatcher() = default;
    simInterruptDispatcher(const simInterruptDispatcher &) = delete;
    simInterruptDispatcher &operator=(const simInterruptDispatcher &) = delete;
    ~simInterruptDispatcher();

    void post(const Burst &burst);
    // Drops what is queued for the session (and line, when given) and waits until no handler of
    // it runs any more, unless called from a handler itself.
    void cancel(ViSession session, std::optional<std::pair<ViUInt16, ViUInt16>> line = {});
    // Waits until every interrupt posted before the call has been delivered or dropped; false on
    // timeout or when called from a handler, which would wait for itself.
    bool waitForPosted(int timeoutMs);
    std::uint64_t delivered() const;

private:
    void run();
    bool matches(const Burst &burst, ViSession session,
                 std::optional<std::pair<ViUInt16, ViUInt16>> line) const;
    void settle(std::uint64_t count);

    mutable std::mutex d_mutex;
    std::condition_variable d_wake;
    std::condition_variable d_handlerDone;
    std::condition_variable d_targetReached;
    std::deque<Burst> d_queue;
    std::optional<Burst> d_running;
    std::uint64_t d_posted = 0;
    std::uint64_t d_settled = 0; // delivered or dropped
    // What each waiter waits for, so that only reaching the lowest wakes anyone.
    std::multiset<std::uint64_t> d_targets;
    std::atomic<std::uint64_t> d_delivered = 0;
    bool d_stopping = false;
    std::thread d_thread;
};
