/*
 * Delivers queued interrupt bursts on a thread of its own, which the first post with anything to
 * deliver starts. post and cancel change the queue under d_mutex, and run takes one interrupt at a
 * time from it and calls the handler with the mutex released. d_posted and d_settled only grow,
 * and waitForPosted waits for d_settled to reach the d_posted it found.
 */
#include "platform/simulator/simInterruptDispatcher.h"

#include <algorithm>
#include <chrono>

simInterruptDispatcher::~simInterruptDispatcher()
{
    {
        // Set under the lock, so run cannot miss it between testing its condition and going to
        // sleep. Interrupts still queued are not delivered.
        std::lock_guard lock(d_mutex);
        d_stopping = true;
    }
    d_wake.notify_all();
    if (d_thread.joinable())
        d_thread.join();
}

void simInterruptDispatcher::post(const Burst &burst)
{
    // An empty burst would wrap below zero when run decrements it.
    if (burst.remaining == 0)
        return;
    {
        std::lock_guard lock(d_mutex);
        if (!d_thread.joinable())
            d_thread = std::thread(&simInterruptDispatcher::run, this);
        d_queue.push_back(burst);
        d_posted += burst.remaining;
    }
    d_wake.notify_all();
}

bool simInterruptDispatcher::matches(const Burst &burst, ViSession session,
                                     std::optional<std::pair<ViUInt16, ViUInt16>> line) const
{
    return burst.session == session
           && (!line || (burst.group == line->first && burst.line == line->second));
}

void simInterruptDispatcher::cancel(ViSession session,
                                    std::optional<std::pair<ViUInt16, ViUInt16>> line)
{
    std::unique_lock lock(d_mutex);
    std::uint64_t dropped = 0;
    std::erase_if(d_queue, [&](const Burst &burst) {
        const bool drop = matches(burst, session, line);
        dropped += drop ? burst.remaining : 0;
        return drop;
    });
    // Dropped interrupts count as settled, or waitForPosted would wait for deliveries that never
    // come.
    settle(dropped);
    if (std::this_thread::get_id() == d_thread.get_id())
        return;
    d_handlerDone.wait(lock, [&] { return !d_running || !matches(*d_running, session, line); });
}

bool simInterruptDispatcher::waitForPosted(int timeoutMs)
{
    std::unique_lock lock(d_mutex);
    if (std::this_thread::get_id() == d_thread.get_id())
        return false;
    // With 7 posted and 5 settled, two more have to be delivered or dropped.
    const std::uint64_t target = d_posted;
    const auto waiting = d_targets.insert(target);
    const bool reached = d_targetReached.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                                  [&] { return d_settled >= target; });
    d_targets.erase(waiting);
    return reached;
}

std::uint64_t simInterruptDispatcher::delivered() const
{
    return d_delivered.load(std::memory_order_relaxed);
}

// Called with the lock held.
void simInterruptDispatcher::settle(std::uint64_t count)
{
    d_settled += count;
    if (!d_targets.empty() && d_settled >= *d_targets.begin())
        d_targetReached.notify_all();
}

void simInterruptDispatcher::run()
{
    std::unique_lock lock(d_mutex);
    for (;;) {
        d_wake.wait(lock, [&] { return d_stopping || !d_queue.empty(); });
        if (d_stopping)
            return;
        Burst &front = d_queue.front();
        // Copied because the queue may be posted to or cancelled from while the handler runs.
        // Taking one off first leaves the rest of the burst for cancel to drop.
        const Burst current = front;
        d_running = current;
        if (--front.remaining == 0)
            d_queue.pop_front();
        lock.unlock();
        current.handler(current.driverData, current.context);
        lock.lock();
        d_running.reset();
        d_delivered.fetch_add(1, std::memory_order_relaxed);
        settle(1);
        d_handlerDone.notify_all();
    }
}
