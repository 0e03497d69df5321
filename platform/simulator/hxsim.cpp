#include "platform/simulator/hxsim.h"

#include "platform/simulator/benchFile.h"
#include "platform/simulator/simBench.h"

namespace hxsim {

namespace {

template <typename T>
T readCarrier(const QString &descriptor, const std::function<T(const simCarrier &)> &read)
{
    T value{};
    simBench::instance().withCarrier(descriptor, [&](simCarrier &carrier) {
        value = read(carrier);
        return VI_SUCCESS;
    });
    return value;
}

} // namespace

bool loadBench(const QByteArray &json, QString *error)
{
    std::optional<simBenchSetup> bench = parseBench(json, error);
    simBench::instance().replace(bench ? std::move(*bench) : simBenchSetup());
    return bench.has_value();
}

bool loadBenchFile(const QString &path, QString *error)
{
    QString fault;
    simBench::instance().replace(benchFromFile(path, &fault));
    if (error)
        *error = fault;
    return fault.isEmpty();
}

void loadDefaultBench()
{
    loadBench(defaultBenchJson());
}

QByteArray defaultBenchText()
{
    return defaultBenchJson();
}

QStringList resources()
{
    return simBench::instance().descriptors();
}

void forceStatus(const QString &descriptor, const QString &entry, ViStatus status)
{
    simBench::instance().forceStatus(descriptor, entry, status);
}

void clearForcedStatuses()
{
    simBench::instance().clearForcedStatuses();
}

int callCount(const QString &descriptor, const QString &entry)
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

void raiseInterrupts(const QString &descriptor, int group, int line, int count)
{
    if (count <= 0)
        return;
    simBench::instance().withCarrier(descriptor, [&](simCarrier &carrier) {
        carrier.raiseInterrupts(group, line, quint64(count));
        return VI_SUCCESS;
    });
}

bool waitForInterrupts(int timeoutMs)
{
    return simBench::instance().waitForInterrupts(timeoutMs);
}

quint64 deliveredInterrupts()
{
    return simBench::instance().deliveredInterrupts();
}

ViUInt16 registerWord(const QString &descriptor, int card, ViUInt32 address, int plane)
{
    return readCarrier<ViUInt16>(descriptor, [&](const simCarrier &carrier) {
        return carrier.registerWord(card, plane, address);
    });
}

int fifoLevel(const QString &descriptor, int card, ViUInt32 port, int plane)
{
    return readCarrier<int>(descriptor, [&](const simCarrier &carrier) {
        return carrier.fifoLevel(card, port, plane);
    });
}

bool setFifoWord(const QString &descriptor, int card, ViUInt32 port, int plane, int position,
                 ViUInt16 word)
{
    bool set = false;
    simBench::instance().withCarrier(descriptor, [&](simCarrier &carrier) {
        set = carrier.setFifoWord(card, port, plane, position, word);
        return VI_SUCCESS;
    });
    return set;
}

QList<std::array<int, 4>> routes(const QString &descriptor)
{
    return readCarrier<QList<std::array<int, 4>>>(
        descriptor, [](const simCarrier &carrier) { return carrier.routes(); });
}

ViUInt32 assertedLines(const QString &descriptor, int group)
{
    return readCarrier<ViUInt32>(
        descriptor, [&](const simCarrier &carrier) { return carrier.assertedLines(group); });
}

bool identifyOn(const QString &descriptor)
{
    return readCarrier<bool>(descriptor,
                             [](const simCarrier &carrier) { return carrier.identifying(); });
}

double reference(const QString &descriptor)
{
    return readCarrier<double>(descriptor,
                               [](const simCarrier &carrier) { return carrier.reference(); });
}

int vxiIrqLine(const QString &descriptor)
{
    return readCarrier<int>(descriptor,
                            [](const simCarrier &carrier) { return *carrier.vxiIrqLine(); });
}

} // namespace hxsim
