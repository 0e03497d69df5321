#pragma once

#include <deque>
#include <string>

// An instrument's SCPI error queue: first in, first out, and when full its last entry becomes
// -350,"Queue overflow", so that a lost error is still told.
class simErrorQueue
{
public:
    static constexpr std::size_t capacity = 16;

    void push(int code, const char *description);
    // The oldest entry as SYST:ERR? answers it, 0,"No error" when empty.
    std::string pop();
    void clear() { d_entries.clear(); }
    bool empty() const { return d_entries.empty(); }

private:
    std::deque<std::string> d_entries;
};
