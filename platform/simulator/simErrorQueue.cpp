/*
 * Keeps pending errors as ready-made answer text and hands them out oldest first.
 */
#include "platform/simulator/simErrorQueue.h"

namespace {

std::string entry(int code, const char *description)
{
    return std::to_string(code) + ",\"" + description + "\"";
}

const std::string &overflow()
{
    static const std::string text = entry(-350, "Queue overflow");
    return text;
}

} // namespace

void simErrorQueue::push(int code, const char *description)
{
    // With a capacity of 16, the 17th error replaces the 16th entry; the older 15 stay and the
    // size does not grow.
    if (d_entries.size() < capacity)
        d_entries.push_back(entry(code, description));
    else
        d_entries.back() = overflow();
}

std::string simErrorQueue::pop()
{
    if (d_entries.empty())
        return entry(0, "No error");
    std::string oldest = std::move(d_entries.front());
    d_entries.pop_front();
    return oldest;
}
