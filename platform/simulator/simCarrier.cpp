#include "simCarrier.h"

#include <algorithm>
#include <cmath>

#include "carrierModels.h"
#include "hx4400_64.h"

namespace {

// The plane and address that word k of a value at address occupies.
std::pair<int, ViUInt32> wordPosition(ViInt32 layout, ViUInt32 address, int k)
{
    if (layout == hx_LAYOUT_HEIGHT)
        return {k, address};
    return {0, address + ViUInt32(k)};
}

ViUInt32 lineBit(int line)
{
    return 1u << line;
}

} // namespace

simCarrier::simCarrier(const simCarrierSetup &setup, const simModel &model, InterruptSink sink)
    : d_setup(setup), d_model(model), d_sink(std::move(sink)), d_registers(size_t(setup.slotCount))
{
    acquirePtpStatus();
}

ViStatus simCarrier::checkCard(ViUInt16 card) const
{
    if (card < 1 || card > d_setup.slotCount)
        return hx_ERROR_INVALID_CARD;
    if (d_setup.cards.value(card, 0) == 0)
        return hx_ERROR_NO_CARD;
    return VI_SUCCESS;
}

ViStatus simCarrier::checkLayout(ViInt32 layout, int words)
{
    if (words > 1 && layout != hx_LAYOUT_WIDTH && layout != hx_LAYOUT_HEIGHT)
        return hx_ERROR_INVALID_LAYOUT;
    return VI_SUCCESS;
}

quint64 simCarrier::registerKey(int plane, ViUInt32 address)
{
    return (quint64(plane) << 32) | address;
}

ViStatus simCarrier::readRegister(ViUInt16 card, ViInt32 layout, ViUInt32 address, int words,
                                  ViUInt64 *value) const
{
    if (!value)
        return VI_ERROR_INV_PARAMETER;
    if (ViStatus status = checkCard(card); status != VI_SUCCESS)
        return status;
    if (ViStatus status = checkLayout(layout, words); status != VI_SUCCESS)
        return status;
    ViUInt64 result = 0;
    for (int k = 0; k < words; ++k) {
        const auto [plane, at] = wordPosition(layout, address, k);
        result |= ViUInt64(registerWord(card, plane, at)) << (16 * k);
    }
    *value = result;
    return VI_SUCCESS;
}

ViStatus simCarrier::writeRegister(ViUInt16 card, ViInt32 layout, ViUInt32 address, int words,
                                   ViUInt64 value)
{
    if (ViStatus status = checkCard(card); status != VI_SUCCESS)
        return status;
    if (ViStatus status = checkLayout(layout, words); status != VI_SUCCESS)
        return status;
    for (int k = 0; k < words; ++k) {
        const auto [plane, at] = wordPosition(layout, address, k);
        storeWord(card, plane, at, ViUInt16(value >> (16 * k)));
    }
    if (words == 1)
        raiseBurstIfAsked(card, address, ViUInt16(value));
    return VI_SUCCESS;
}

ViStatus simCarrier::broadcastRegister(ViUInt32 cardMask, ViUInt32 address, ViUInt16 value)
{
    // At most 16 cards answer a broadcast; the upper half of the mask is what a sign-extended
    // 16-bit mask brings along, so it is not looked at.
    const ViUInt16 cards = ViUInt16(cardMask);
    if (d_setup.slotCount < 16 && (cards >> d_setup.slotCount) != 0)
        return hx_ERROR_INVALID_CARD;
    // Empty slots in the mask are passed over: nothing answers there.
    for (int card = 1; card <= d_setup.slotCount; ++card) {
        if ((cards & (1u << (card - 1))) && checkCard(ViUInt16(card)) == VI_SUCCESS) {
            storeWord(card, 0, address, value);
            raiseBurstIfAsked(card, address, value);
        }
    }
    return VI_SUCCESS;
}

void simCarrier::storeWord(int card, int plane, ViUInt32 address, ViUInt16 value)
{
    d_registers[size_t(card - 1)][registerKey(plane, address)] = value;
}

ViUInt16 simCarrier::registerWord(int card, int plane, ViUInt32 address) const
{
    if (card < 1 || card > int(d_registers.size()))
        return 0;
    const auto &registers = d_registers[size_t(card - 1)];
    const auto found = registers.find(registerKey(plane, address));
    return found == registers.end() ? 0 : found->second;
}

void simCarrier::raiseBurstIfAsked(int card, ViUInt32 address, ViUInt16 value)
{
    if (address != burstRegisterA && address != burstRegisterB)
        return;
    const int group = address == burstRegisterA ? 0 : 1;
    if (lineExists(group, card - 1))
        raiseInterrupts(group, card - 1, value);
}

std::deque<ViUInt16> &simCarrier::fifo(int card, ViUInt32 port, int plane)
{
    return d_fifos[{quint64(card), quint64(port), quint64(plane)}];
}

int simCarrier::fifoLevel(int card, ViUInt32 port, int plane) const
{
    const auto found = d_fifos.find({quint64(card), quint64(port), quint64(plane)});
    return found == d_fifos.end() ? 0 : int(found->second.size());
}

bool simCarrier::setFifoWord(int card, ViUInt32 port, int plane, int position, ViUInt16 word)
{
    const auto found = d_fifos.find({quint64(card), quint64(port), quint64(plane)});
    if (found == d_fifos.end() || position < 0 || size_t(position) >= found->second.size())
        return false;
    found->second[size_t(position)] = word;
    return true;
}

size_t simCarrier::wholeElements(int card, ViUInt32 port, int words, bool height,
                                 const std::function<size_t(const std::deque<ViUInt16> &)> &words16)
{
    if (!height)
        return words16(fifo(card, port, 0)) / size_t(words);
    size_t elements = words16(fifo(card, port, 0));
    for (int k = 1; k < words; ++k)
        elements = std::min(elements, words16(fifo(card, port, k)));
    return elements;
}

ViStatus simCarrier::readFifo(ViUInt16 card, ViInt32 layout, ViUInt32 port, int words,
                              ViUInt32 count, const std::function<void(ViUInt32, ViUInt64)> &store)
{
    if (ViStatus status = checkCard(card); status != VI_SUCCESS)
        return status;
    if (ViStatus status = checkLayout(layout, words); status != VI_SUCCESS)
        return status;
    const bool height = words > 1 && layout == hx_LAYOUT_HEIGHT;
    const size_t available = wholeElements(
        card, port, words, height, [](const std::deque<ViUInt16> &queue) { return queue.size(); });
    const ViUInt32 transferred = ViUInt32(std::min<size_t>(count, available));
    for (ViUInt32 i = 0; i < transferred; ++i) {
        ViUInt64 element = 0;
        for (int k = 0; k < words; ++k) {
            std::deque<ViUInt16> &queue = fifo(card, port, height ? k : 0);
            element |= ViUInt64(queue.front()) << (16 * k);
            queue.pop_front();
        }
        store(i, element);
    }
    return transferred < count ? hx_WARN_FIFO_UNDERFLOW : VI_SUCCESS;
}

ViStatus simCarrier::writeFifo(ViUInt16 card, ViInt32 layout, ViUInt32 port, int words,
                               ViUInt32 count, const std::function<ViUInt64(ViUInt32)> &load)
{
    if (ViStatus status = checkCard(card); status != VI_SUCCESS)
        return status;
    if (ViStatus status = checkLayout(layout, words); status != VI_SUCCESS)
        return status;
    const bool height = words > 1 && layout == hx_LAYOUT_HEIGHT;
    const size_t room =
        wholeElements(card, port, words, height, [](const std::deque<ViUInt16> &queue) {
            return fifoCapacityWords - queue.size();
        });
    const ViUInt32 transferred = ViUInt32(std::min<size_t>(count, room));
    for (ViUInt32 i = 0; i < transferred; ++i) {
        const ViUInt64 element = load(i);
        for (int k = 0; k < words; ++k)
            fifo(card, port, height ? k : 0).push_back(ViUInt16(element >> (16 * k)));
    }
    return transferred < count ? hx_WARN_FIFO_OVERFLOW : VI_SUCCESS;
}

void simCarrier::clearCard(int card)
{
    d_registers[size_t(card - 1)].clear();
    std::erase_if(d_fifos, [card](const auto &entry) { return entry.first[0] == quint64(card); });
}

ViStatus simCarrier::resetCards(ViUInt16 cardMask, ViInt32 mode)
{
    if (mode != 2)
        return hx_ERROR_INVALID_RESET_MODE;
    if (d_setup.slotCount < 16 && (cardMask >> d_setup.slotCount) != 0)
        return hx_ERROR_INVALID_CARD;
    for (int card = 1; card <= d_setup.slotCount; ++card) {
        if (cardMask & (1u << (card - 1)))
            clearCard(card);
    }
    return VI_SUCCESS;
}

void simCarrier::reset()
{
    for (auto &registers : d_registers)
        registers.clear();
    d_fifos.clear();
    d_routes.clear();
    std::fill(std::begin(d_asserted), std::end(d_asserted), 0u);
    std::fill(std::begin(d_pulsedSources), std::end(d_pulsedSources), 0u);
    std::fill(std::begin(d_pulsedDestinations), std::end(d_pulsedDestinations), 0u);
    d_reference = 0;
}

bool simCarrier::lineExists(int group, int line) const
{
    if (group < 0 || group >= hx_TRIGGER_GROUPS || line < 0)
        return false;
    const hx_triggerGroup &g = d_model.groups[group];
    if (line >= g.lineCount)
        return false;
    // Only the clock lines that the source mask names exist.
    return group != 3 || (g.sourceMask & lineBit(line));
}

ViStatus simCarrier::routeTrigger(int sourceGroup, int sourceLine, int destinationGroup,
                                  int destinationLine, ViUInt16 connect)
{
    if (connect > 1)
        return VI_ERROR_INV_PARAMETER;
    if (sourceGroup >= hx_TRIGGER_GROUPS || !(d_model.groups[sourceGroup].flags & hx_TRIGGER_SOURCE)
        || destinationGroup >= hx_TRIGGER_GROUPS
        || !(d_model.groups[destinationGroup].flags & hx_TRIGGER_DESTINATION))
        return hx_ERROR_INVALID_GROUP;
    if (!(d_model.groups[destinationGroup].sourceMask & lineBit(sourceGroup)))
        return hx_ERROR_INVALID_ROUTE;
    if (!lineExists(sourceGroup, sourceLine) || !lineExists(destinationGroup, destinationLine))
        return hx_ERROR_INVALID_LINE;
    const Route route{sourceGroup, sourceLine, destinationGroup, destinationLine};
    if (connect) {
        d_routes.insert(route);
        return VI_SUCCESS;
    }
    return d_routes.erase(route) ? VI_SUCCESS : hx_WARN_ROUTE_NOT_CONNECTED;
}

ViStatus simCarrier::driveTrigger(int group, int line, ViInt32 action)
{
    if (group >= hx_TRIGGER_GROUPS || !(d_model.groups[group].flags & hx_TRIGGER_CONTROL))
        return hx_ERROR_INVALID_GROUP;
    if (!lineExists(group, line))
        return hx_ERROR_INVALID_LINE;
    switch (action) {
    case hx_TRIGGER_DEASSERT:
        d_asserted[group] &= ~lineBit(line);
        return VI_SUCCESS;
    case hx_TRIGGER_ASSERT: {
        const bool rising = !(d_asserted[group] & lineBit(line));
        d_asserted[group] |= lineBit(line);
        if (rising)
            raiseInterrupts(group, line, 1);
        return VI_SUCCESS;
    }
    case hx_TRIGGER_PULSE:
        d_pulsedSources[group] |= lineBit(line);
        for (const Route &route : d_routes) {
            if (route[0] == group && route[1] == line)
                d_pulsedDestinations[route[2]] |= lineBit(route[3]);
        }
        raiseInterrupts(group, line, 1);
        return VI_SUCCESS;
    default:
        return hx_ERROR_INVALID_ACTION;
    }
}

ViStatus simCarrier::readTriggerStates(int group, ViUInt32 *firstMask, ViUInt32 *secondMask)
{
    if (!firstMask || !secondMask)
        return VI_ERROR_INV_PARAMETER;
    if (group >= hx_TRIGGER_GROUPS || !(d_model.groups[group].flags & hx_TRIGGER_MONITOR))
        return hx_ERROR_INVALID_GROUP;
    ViUInt32 carried = 0;
    for (const Route &route : d_routes) {
        if (route[2] == group && (d_asserted[route[0]] & lineBit(route[1])))
            carried |= lineBit(route[3]);
    }
    *firstMask = d_asserted[group] | d_pulsedSources[group];
    *secondMask = carried | d_pulsedDestinations[group];
    // A pulse is seen by one poll of each side.
    d_pulsedSources[group] = 0;
    d_pulsedDestinations[group] = 0;
    return VI_SUCCESS;
}

ViStatus simCarrier::checkInterruptLine(int group, int line) const
{
    const hx_triggerGroup &irqGroup = d_model.groups[9];
    if (group >= hx_TRIGGER_GROUPS || !(d_model.groups[group].flags & hx_TRIGGER_SOURCE)
        || !(irqGroup.sourceMask & lineBit(group)))
        return hx_ERROR_NOT_INTERRUPT_LINE;
    return lineExists(group, line) ? VI_SUCCESS : hx_ERROR_INVALID_LINE;
}

void simCarrier::raiseInterrupts(int group, int line, quint64 count)
{
    if (count == 0)
        return;
    d_sink(group, line, count);
    for (const Route &route : d_routes) {
        if (route[0] == group && route[1] == line)
            d_sink(route[2], route[3], count);
    }
}

ViStatus simCarrier::setReference(ViReal64 volts)
{
    for (ViReal64 level : simReferenceLevels) {
        if (std::fabs(level - volts) < 1e-9) {
            d_reference = level;
            return VI_SUCCESS;
        }
    }
    return hx_ERROR_INVALID_REFERENCE;
}

ViStatus simCarrier::setVxiIrqLine(ViInt32 line)
{
    if (line < 0 || line > 7)
        return hx_ERROR_INVALID_IRQ_LINE;
    d_vxiIrqLine = ViInt16(line);
    return VI_SUCCESS;
}

void simCarrier::acquirePtpStatus()
{
    using namespace std::chrono;
    const simLxiSetup &lxi = d_setup.lxi;
    const qint64 span = 2 * lxi.jitterNs + 1;
    const qint64 k = qint64(d_ptpAcquisitions++);
    // Each figure steps through its own phase of the same cycle, so every acquisition moves it.
    const auto wobble = [&](qint64 phase) { return (k + phase) % span - lxi.jitterNs; };
    d_ptp.offsetNs = lxi.offsetNs + wobble(0);
    d_ptp.meanPathDelayNs = lxi.meanPathDelayNs + wobble(span / 3);
    d_ptp.driftNs = lxi.driftNs + wobble(2 * span / 3);
    d_ptp.elapsedS = duration_cast<seconds>(steady_clock::now() - d_poweredOn).count();
    const qint64 nanoseconds =
        duration_cast<std::chrono::nanoseconds>(system_clock::now().time_since_epoch()).count();
    d_ptp.currentTime = QByteArray::number(nanoseconds / 1000000000) + '.'
        + QByteArray::number(nanoseconds % 1000000000).rightJustified(9, '0') + " s";
}

QList<simCarrier::Route> simCarrier::routes() const
{
    return QList<Route>(d_routes.begin(), d_routes.end());
}

ViUInt32 simCarrier::assertedLines(int group) const
{
    return group >= 0 && group < hx_TRIGGER_GROUPS ? d_asserted[group] : 0;
}
