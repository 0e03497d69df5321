#pragma once

// Control of the instrument simulator for tests: load a bench, force statuses, raise interrupts
// and read back what the programs did to the simulated carriers.
//
// A descriptor names a bench resource in any spelling VISA accepts for it ("VXI0::1::INSTR",
// "vxi::1::instr"); the empty descriptor stands for calls that concern no resource
// (viOpenDefaultRM, viFindRsrc, viFindNext, hx4400_library_revision, hx4400_error_message,
// hx8800_error_message, and the revision queries without a session). Readers of a resource that
// is not a carrier of the bench answer 0 / false / empty.
//
// Every function is thread-safe.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "platform/visa.h"

namespace hxsim {

// Replaces the bench by the one in the JSON text (the bench file's format); every open VISA
// object is closed first, forced statuses become the new bench's "faults", call counts and the
// concurrency record start again. A malformed text gives an empty bench, false and the fault.
bool loadBench(const QByteArray &json, QString *error = nullptr);
// The same from a file, as HX_SIM_BENCH names one at start-up.
bool loadBenchFile(const QString &path, QString *error = nullptr);
// The built-in default bench (what serves when HX_SIM_BENCH is unset or empty), and its text.
void loadDefaultBench();
QByteArray defaultBenchText();
// The bench's resource descriptors, in bench order.
QStringList resources();

// Forces the status that `entry` (a VISA function or driver entry name, as in the bench's
// "faults") answers for the resource. A negative status is answered instead of doing the call;
// a positive one after doing it, when it succeeded; VI_SUCCESS removes the forced status.
void forceStatus(const QString &descriptor, const QString &entry, ViStatus status);
void clearForcedStatuses();

// How often `entry` was called for the resource since the bench was loaded or counts were reset.
int callCount(const QString &descriptor, const QString &entry);
void resetCallCounts(); // also restarts the concurrency record
// The highest number of viOpen calls in progress at once (open delays included).
int mostConcurrentOpens();
// VISA objects open now: resource managers, find lists and sessions.
int openObjectCount();

// Raises `count` interrupts on the line, as if the carrier's hardware did: each reaches the
// handler installed for (group, line) and, through connected routes, those of the route
// destinations, one at a time on the driver's interrupt thread. Returns at once.
void raiseInterrupts(const QString &descriptor, int group, int line, int count);
// Waits until every interrupt raised before the call has been delivered (or dropped with its
// handler); false when that took too long (or when called from a handler, which would wait for
// itself). Interrupts raised meanwhile do not prolong the wait.
bool waitForInterrupts(int timeoutMs = 5000);
// Interrupts delivered to handlers so far in this process.
quint64 deliveredInterrupts();

// The 16-bit register of a card at a plane (0 to 3) and address; see the README for layouts.
ViUInt16 registerWord(const QString &descriptor, int card, ViUInt32 address, int plane = 0);
// The 16-bit words queued in a card's FIFO port at a plane (0 to 3).
int fifoLevel(const QString &descriptor, int card, ViUInt32 port, int plane = 0);
// Overwrites a queued word of a card's FIFO port at a plane (position 0 is read next), as a card
// fault would; false when the queue holds no such word.
bool setFifoWord(const QString &descriptor, int card, ViUInt32 port, int plane, int position,
                 ViUInt16 word);
// Connected routes: source group, source line, destination group, destination line.
QList<std::array<int, 4>> routes(const QString &descriptor);
// The lines of a trigger group that are asserted now (bit i = line index i).
ViUInt32 assertedLines(const QString &descriptor, int group);
bool identifyOn(const QString &descriptor);
double reference(const QString &descriptor);
int vxiIrqLine(const QString &descriptor);

} // namespace hxsim
