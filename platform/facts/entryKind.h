#pragma once

#include <cstdint>

// What an entry of the carriers' platform is, as the trace writes it and the simulator offers it.
enum class entryKind : std::uint8_t {
    visa,         // a VISA function
    driver,       // a function of a carrier driver (hx4400_ or hx8800_)
    handle,       // a function of an attached carrier's instrument handle: answers a pointer
    record,       // an entry of an attached carrier's record (its register, FIFO, reference,
                  // interrupt and trigger blocks)
    handlerCount, // the runs of an interrupt handler, which the trace counts: no call of its own
};

// Whether entries of the kind answer a status: those a bench can force a status on.
constexpr bool answersStatus(entryKind kind)
{
    return kind != entryKind::handle && kind != entryKind::handlerCount;
}

// Whether a trace of entries of the kind knows how long each took.
constexpr bool hasDuration(entryKind kind)
{
    return kind != entryKind::handlerCount;
}
