#pragma once

// Control of the instrument simulator for tests: load a bench, force statuses, raise interrupts
// and read back what the programs did to the simulated carriers.
//
// A descriptor names a bench resource in any spelling VISA accepts for it ("VXI0::1::INSTR",
// "vxi::1::instr"), in Latin-1 as VISA's callers pass it; the empty descriptor stands for calls
// that concern no resource (viOpenDefaultRM, viFindRsrc, viFindNext, hx4400_library_revision,
// hx4400_error_message, hx8800_error_message, and the revision queries without a session). Readers
// of a resource that is not a carrier of the bench answer 0 / false / empty.
//
// Every function is thread-safe.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/visa.h"

namespace hxsim {

// Replaces the bench by the one in the JSON text (the bench file's format); every open VISA
// object is closed first, forced statuses become the new bench's "faults", call counts and the
// concurrency record start again. A malformed text gives an empty bench, false and the fault
// (UTF-8, one line).
bool loadBench(std::string_view json, std::string *error = nullptr);
// The same from a file, as HX_SIM_BENCH names one at start-up.
bool loadBenchFile(const std::string &path, std::string *error = nullptr);
// The built-in default bench (what serves when HX_SIM_BENCH is unset or empty), and its text.
void loadDefaultBench();
std::string defaultBenchText();
// The bench's resource descriptors, in bench order.
std::vector<std::string> resources();

// Forces the status that `entry` (a VISA function or driver entry name, as in the bench's
// "faults") answers for the resource. A negative status is answered instead of doing the call;
// a positive one after doing it, when it succeeded; VI_SUCCESS removes the forced status.
void forceStatus(std::string_view descriptor, std::string_view entry, ViStatus status);
void clearForcedStatuses();

// How often `entry` was called for the resource since the bench was loaded or counts were reset.
// Calls on a name the bench lacks count as calls that concern no resource (descriptor "").
int callCount(std::string_view descriptor, std::string_view entry);
void resetCallCounts(); // also restarts the concurrency record
// The highest number of viOpen calls in progress at once (open delays included).
int mostConcurrentOpens();
// VISA objects open now: resource managers, find lists and sessions.
int openObjectCount();

// Raises `count` interrupts on the line, as if the carrier's hardware did: each reaches the
// handler installed for (group, line) and, through connected routes, those of the route
// destinations, one at a time on the driver's interrupt thread. Returns at once.
void raiseInterrupts(std::string_view descriptor, int group, int line, int count);
// Waits until every interrupt raised before the call has been delivered (or dropped with its
// handler); false when that took too long (or when called from a handler, which would wait for
// itself). Interrupts raised meanwhile do not prolong the wait.
bool waitForInterrupts(int timeoutMs = 5000);
// Interrupts delivered to handlers so far in this process.
std::uint64_t deliveredInterrupts();

// The 16-bit register of a card at a plane (0 to 3) and address; see the README for layouts.
ViUInt16 registerWord(std::string_view descriptor, int card, ViUInt32 address, int plane = 0);
// The 16-bit words queued in a card's FIFO port at a plane (0 to 3).
int fifoLevel(std::string_view descriptor, int card, ViUInt32 port, int plane = 0);
// Overwrites a queued word of a card's FIFO port at a plane (position 0 is read next), as a card
// fault would; false when the queue holds no such word.
bool setFifoWord(std::string_view descriptor, int card, ViUInt32 port, int plane, int position,
                 ViUInt16 word);
// Connected routes: source group, source line, destination group, destination line.
std::vector<std::array<int, 4>> routes(std::string_view descriptor);
// The lines of a trigger group that are asserted now (bit i = line index i).
ViUInt32 assertedLines(std::string_view descriptor, int group);
bool identifyOn(std::string_view descriptor);
double reference(std::string_view descriptor);
int vxiIrqLine(std::string_view descriptor);

} // namespace hxsim
