/*
 * Forwards the test controls to the one simBench instance, which holds all the state; nothing is
 * kept here. Loading parses a bench first and then swaps it in whole. Functions about a single
 * carrier pass a callback to withCarrier, and the plain readers share readCarrier for that. The
 * remaining functions hand their arguments straight to the bench.
 */
#include "platform/simulator/hxsim.h"

#include "platform/simulator/benchFile.h"
#include "platform/simulator/simBench.h"

namespace hxsim {

namespace {

// Runs read on the named carrier and returns its result. Callers must spell out T, because it
// cannot be deduced from a lambda through the std::function parameter.
template <typename T>
T readCarrier(std::string_view descriptor, const std::function<T(const simCarrier &)> &read)
{
    // Value-initialised so that a descriptor without a carrier, for which the callback does not
    // run, yields 0, false or an empty container. The status of withCarrier is dropped for the
    // same reason: the default is the answer.
    T value{};
    simBench::instance().withCarrier(descriptor, [&](simCarrier &carrier) {
        // Writes to a local of the enclosing function, so this relies on withCarrier finishing the
        // callback before it returns.
        value = read(carrier);
        return VI_SUCCESS;
    });
    return value;
}

} // namespace

bool loadBench(std::string_view json, std::string *error)
{
    std::optional<simBenchSetup> bench = parseBench(json, error);
    // The bench is replaced even when parsing failed, so a test never goes on with the previous
    // bench after a bad text. The result then tells the empty bench from one that was really
    // loaded.
    simBench::instance().replace(bench ? std::move(*bench) : simBenchSetup());
    return bench.has_value();
}

bool loadBenchFile(const std::string &path, std::string *error)
{
    // Collected locally because the result depends on it even when the caller passes no error
    // pointer.
    std::string fault;
    simBench::instance().replace(benchFromFile(path, &fault));
    // Written on success too, which clears a message left in the caller's string by an earlier
    // load.
    if (error)
        *error = fault;
    return fault.empty();
}

void loadDefaultBench()
{
    loadBench(defaultBenchJson());
}

std::string defaultBenchText()
{
    return std::string(defaultBenchJson());
}

std::vector<std::string> resources()
{
    return simBench::instance().descriptors();
}

void forceStatus(std::string_view descriptor, std::string_view entry, ViStatus status)
{
    simBench::instance().forceStatus(descriptor, entry, status);
}

void clearForcedStatuses()
{
    simBench::instance().clearForcedStatuses();
}

int callCount(std::string_view descriptor, std::string_view entry)
{
    return simBench::instance().callCount(descriptor, entry);
}

void resetCallCounts()
{
    simBench::instance().resetCallCounts();
}

int mostConcurrentOpens()
{
    return simBench::instance().mostConcurrentOpens();
}

int openObjectCount()
{
    return simBench::instance().openObjectCount();
}

void raiseInterrupts(std::string_view descriptor, int group, int line, int count)
{
    // Must come before the conversion to an unsigned 64-bit count: -1 would otherwise become
    // 18446744073709551615 interrupts.
    if (count <= 0)
        return;
    simBench::instance().withCarrier(descriptor, [&](simCarrier &carrier) {
        carrier.raiseInterrupts(group, line, std::uint64_t(count));
        return VI_SUCCESS;
    });
}

bool waitForInterrupts(int timeoutMs)
{
    return simBench::instance().waitForInterrupts(timeoutMs);
}

std::uint64_t deliveredInterrupts()
{
    return simBench::instance().deliveredInterrupts();
}

ViUInt16 registerWord(std::string_view descriptor, int card, ViUInt32 address, int plane)
{
    return readCarrier<ViUInt16>(descriptor, [&](const simCarrier &carrier) {
        return carrier.registerWord(card, plane, address);
    });
}

int fifoLevel(std::string_view descriptor, int card, ViUInt32 port, int plane)
{
    return readCarrier<int>(descriptor, [&](const simCarrier &carrier) {
        return carrier.fifoLevel(card, port, plane);
    });
}

bool setFifoWord(std::string_view descriptor, int card, ViUInt32 port, int plane, int position,
                 ViUInt16 word)
{
    // Stays false when the descriptor names no carrier, so the caller gets the same answer as for
    // a queue without that word.
    bool set = false;
    simBench::instance().withCarrier(descriptor, [&](simCarrier &carrier) {
        set = carrier.setFifoWord(card, port, plane, position, word);
        return VI_SUCCESS;
    });
    return set;
}

std::vector<std::array<int, 4>> routes(std::string_view descriptor)
{
    return readCarrier<std::vector<std::array<int, 4>>>(
        descriptor, [](const simCarrier &carrier) { return carrier.routes(); });
}

ViUInt32 assertedLines(std::string_view descriptor, int group)
{
    // The group is captured by reference, which is sound because the callback is finished before
    // readCarrier returns.
    return readCarrier<ViUInt32>(
        descriptor, [&](const simCarrier &carrier) { return carrier.assertedLines(group); });
}

bool identifyOn(std::string_view descriptor)
{
    return readCarrier<bool>(descriptor,
                             [](const simCarrier &carrier) { return carrier.identifying(); });
}

double reference(std::string_view descriptor)
{
    return readCarrier<double>(descriptor,
                               [](const simCarrier &carrier) { return carrier.reference(); });
}

int vxiIrqLine(std::string_view descriptor)
{
    return readCarrier<int>(descriptor,
                            [](const simCarrier &carrier) { return *carrier.vxiIrqLine(); });
}

} // namespace hxsim
