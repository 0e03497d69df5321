/*
 * Keeps the state of one simulated carrier in memory and answers register, FIFO, trigger and
 * reference calls with VISA status codes. Transfers check their arguments before they touch a
 * slot's data, and register values pass through the card's description, if it has one, on the way
 * in and out. Trigger state is a set of routes and three line masks per group: routing changes the
 * set, driving changes the masks, and a poll combines both and then forgets the pulses. Interrupts
 * leave through the sink given at construction, which is called before the raising call returns.
 */
#include "platform/simulator/simCarrier.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/facts/groupNaming.h"
#include "platform/hx4400_64.h"
#include "platform/simulator/heightLayout.h"
#include "platform/simulator/simCardRegisters.h"

namespace {

ViUInt32 lineBit(int line)
{
    return 1u << line;
}

// In width layout the words of an element follow each other least significant first: its bytes
// as they lie in memory on this (little-endian) host.
static_assert(std::endian::native == std::endian::little);

// firstWord counts 16-bit words, not elements, so a run may begin inside an element: with 32-bit
// elements, firstWord 3 is byte 6, the upper half of element 1.
template <typename Element>
void copyFromElements(ViUInt16 *words, const Element *elements, size_t firstWord, size_t count)
{
    std::memcpy(words, reinterpret_cast<const unsigned char *>(elements) + 2 * firstWord,
                2 * count);
}

template <typename Element>
void copyIntoElements(Element *elements, const ViUInt16 *words, size_t firstWord, size_t count)
{
    std::memcpy(reinterpret_cast<unsigned char *>(elements) + 2 * firstWord, words, 2 * count);
}

// The queues of a port's first planes, one for each word of an element.
template <size_t N>
std::array<simFifoQueue *, N> firstPlanes(std::array<simFifoQueue, simRegisterFile::planes> &fifo)
{
    // Pointers into the port's own array, so what is taken or appended through them changes the
    // port itself.
    std::array<simFifoQueue *, N> queues;
    for (size_t k = 0; k < N; ++k)
        queues[k] = &fifo[k];
    return queues;
}

} // namespace

// The setup is copied, but the model is kept by reference and must outlive the carrier.
simCarrier::simCarrier(const simCarrierSetup &setup, const carrierCapabilities &model,
                       InterruptSink sink)
    : d_setup(setup), d_model(model), d_sink(std::move(sink)), d_cards(size_t(setup.slotCount)),
      d_vxiIrqLine(model.vxiIrqLine)
{
    for (int card = 1; card <= setup.slotCount; ++card) {
        Card &entry = cardAt(card);
        // A card id of 0 means an empty slot, just like a slot missing from the map.
        entry.installed = setup.cards.contains(card) && setup.cards.at(card) != 0;
        if (entry.installed)
            entry.described = simCardRegisters::forCard(setup.cards.at(card));
        // Needs the description to be set already, because clearing also writes its reset values.
        clearCard(entry);
    }
    // Gives ptpStatus() figures to show before the first acquisition is asked for.
    acquirePtpStatus();
}

// Tells a slot number that does not exist from a slot that is empty: with 8 slots, 0 and 9 are
// invalid, while an empty slot 3 has no card. After success, slot() is not null and cardAt() is in
// range, which the callers rely on.
ViStatus simCarrier::checkCard(ViUInt16 card) const
{
    if (card < 1 || card > d_setup.slotCount)
        return hx_ERROR_INVALID_CARD;
    if (!d_cards[size_t(card - 1)].installed)
        return hx_ERROR_NO_CARD;
    return VI_SUCCESS;
}

// Checks the range only: an empty slot gives a pointer too, and null means that there is no such
// slot.
const simCarrier::Card *simCarrier::slot(int card) const
{
    return card >= 1 && card <= int(d_cards.size()) ? &d_cards[size_t(card - 1)] : nullptr;
}

// A single word lies at the same place in both layouts, so its layout argument may be anything.
ViStatus simCarrier::checkLayout(ViInt32 layout, int words)
{
    if (words > 1 && layout != hx_LAYOUT_WIDTH && layout != hx_LAYOUT_HEIGHT)
        return hx_ERROR_INVALID_LAYOUT;
    return VI_SUCCESS;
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
    // Cannot be null here, since checkCard() has passed.
    const Card &found = *slot(card);
    const bool height = layout == hx_LAYOUT_HEIGHT;
    *value = found.registers.read(address, words, height);
    // The registers hold the raw words; the description then decides what of them a read shows.
    if (found.described)
        *value = found.described->read(address, words, height, *value);
    return VI_SUCCESS;
}

ViStatus simCarrier::writeRegister(ViUInt16 card, ViInt32 layout, ViUInt32 address, int words,
                                   ViUInt64 value)
{
    if (ViStatus status = checkCard(card); status != VI_SUCCESS)
        return status;
    if (ViStatus status = checkLayout(layout, words); status != VI_SUCCESS)
        return status;
    store(cardAt(card), address, words, layout == hx_LAYOUT_HEIGHT, value);
    // Only a 16-bit write can ask for a burst; a wider one that covers a burst register just
    // stores its words. The store comes first, so the new value is in place when the sink is told.
    if (words == 1)
        raiseBurstIfAsked(card, address, ViUInt16(value));
    return VI_SUCCESS;
}

ViStatus simCarrier::readPlane(ViUInt16 card, int plane, ViUInt32 address, int words,
                               ViUInt64 *value) const
{
    // Plane 0 goes through readRegister() so that the card's description applies; the other planes
    // are read as stored.
    if (plane == 0)
        return readRegister(card, hx_LAYOUT_WIDTH, address, words, value);
    if (ViStatus status = checkCard(card); status != VI_SUCCESS)
        return status;
    *value = 0;
    // Word k lands in bits 16k and up: 0x5678 at the address and 0x1234 after it give 0x12345678.
    for (int k = 0; k < words; ++k)
        *value |= ViUInt64(slot(card)->registers.word(plane, address + ViUInt32(k))) << (16 * k);
    return VI_SUCCESS;
}

ViStatus simCarrier::writePlane(ViUInt16 card, int plane, ViUInt32 address, int words,
                                ViUInt64 value)
{
    // Going through writeRegister() also lets a one-word write to a burst register raise its
    // interrupts.
    if (plane == 0)
        return writeRegister(card, hx_LAYOUT_WIDTH, address, words, value);
    if (ViStatus status = checkCard(card); status != VI_SUCCESS)
        return status;
    for (int k = 0; k < words; ++k)
        cardAt(card).registers.setWord(plane, address + ViUInt32(k), ViUInt16(value >> (16 * k)));
    return VI_SUCCESS;
}

ViStatus simCarrier::takeFifoWords(ViUInt16 card, ViUInt32 port, int plane, size_t count,
                                   unsigned char *words)
{
    if (ViStatus status = checkCard(card); status != VI_SUCCESS)
        return status;
    // The first use of a port makes its queues, even when the call then fails for lack of words.
    simFifoQueue &queue = cardAt(card).fifos[port][size_t(plane)];
    // Checked before anything is taken, so a refused call leaves the queue as it was.
    if (queue.size() < count)
        return VI_ERROR_BERR;
    // `first` is the number of words handed over before this run, hence the byte offset of twice
    // that.
    queue.take(count, [&](const ViUInt16 *run, size_t n, size_t first) {
        std::memcpy(words + 2 * first, run, 2 * n);
    });
    return VI_SUCCESS;
}

ViStatus simCarrier::putFifoWords(ViUInt16 card, ViUInt32 port, int plane, size_t count,
                                  const unsigned char *words)
{
    if (ViStatus status = checkCard(card); status != VI_SUCCESS)
        return status;
    simFifoQueue &queue = cardAt(card).fifos[port][size_t(plane)];
    // Unlike writeFifo(), which stores what fits, this refuses the whole block.
    if (queue.room() < count)
        return VI_ERROR_BERR;
    queue.append(count, [&](ViUInt16 *run, size_t n, size_t first) {
        std::memcpy(run, words + 2 * first, 2 * n);
    });
    return VI_SUCCESS;
}

ViStatus simCarrier::broadcastRegister(ViUInt32 cardMask, ViUInt32 address, ViUInt16 value)
{
    // At most 16 cards answer a broadcast; the upper half of the mask is what a sign-extended
    // 16-bit mask brings along, so it is not looked at.
    const ViUInt16 cards = ViUInt16(cardMask);
    // Refused before any card is written. With 8 slots, a mask of 0x0100 leaves 1 after the shift
    // and names slot 9. With 16 slots every bit names a slot, so there is nothing to check.
    if (d_setup.slotCount < 16 && (cards >> d_setup.slotCount) != 0)
        return hx_ERROR_INVALID_CARD;
    // Empty slots in the mask are passed over: nothing answers there.
    for (int card = 1; card <= d_setup.slotCount; ++card) {
        if ((cards & (1u << (card - 1))) && cardAt(card).installed) {
            store(cardAt(card), address, 1, false, value);
            raiseBurstIfAsked(card, address, value);
        }
    }
    return VI_SUCCESS;
}

// Gives the word as stored, without the card's description, so write-only bits show here although
// readRegister() hides them. A slot out of range gives 0.
ViUInt16 simCarrier::registerWord(int card, int plane, ViUInt32 address) const
{
    const Card *found = slot(card);
    return found ? found->registers.word(plane, address) : 0;
}

void simCarrier::raiseBurstIfAsked(int card, ViUInt32 address, ViUInt16 value)
{
    if (address != burstRegisterA && address != burstRegisterB)
        return;
    const int group = address == burstRegisterA ? 0 : 1;
    // A card without a line of its own in the group keeps the write as a plain register write.
    if (lineExists(group, card - 1))
        raiseInterrupts(group, card - 1, value);
}

int simCarrier::fifoLevel(int card, ViUInt32 port, int plane) const
{
    const Card *found = slot(card);
    if (!found || plane < 0 || plane >= simRegisterFile::planes)
        return 0;
    // Looked up with find(), so that asking for a level does not make the port.
    const auto fifo = found->fifos.find(port);
    return fifo == found->fifos.end() ? 0 : int(fifo->second[size_t(plane)].size());
}

// Replaces a word that is already queued; it never lengthens a queue or makes a port, and returns
// false when there is no such word.
bool simCarrier::setFifoWord(int card, ViUInt32 port, int plane, int position, ViUInt16 word)
{
    if (!slot(card) || plane < 0 || plane >= simRegisterFile::planes)
        return false;
    const auto fifo = cardAt(card).fifos.find(port);
    if (fifo == cardAt(card).fifos.end())
        return false;
    simFifoQueue &queue = fifo->second[size_t(plane)];
    if (position < 0 || size_t(position) >= queue.size())
        return false;
    queue[size_t(position)] = word;
    return true;
}

// words16 is simFifoQueue::size when reading and simFifoQueue::room when writing. In width layout
// all words share plane 0: 10 words make two 64-bit elements and two words stay behind. In height
// layout each plane holds one word of every element, so the shortest queue decides: 5, 3, 4 and 6
// words make 3 elements.
size_t simCarrier::wholeElements(const FifoPort &fifo, int words, bool height,
                                 size_t (simFifoQueue::*words16)() const)
{
    if (!height)
        return (fifo[0].*words16)() / size_t(words);
    size_t elements = (fifo[0].*words16)();
    for (int k = 1; k < words; ++k)
        elements = std::min(elements, (fifo[size_t(k)].*words16)());
    return elements;
}

template <typename Element>
ViStatus simCarrier::readFifo(ViUInt16 card, ViInt32 layout, ViUInt32 port, ViUInt32 count,
                              Element *buffer)
{
    // A compile-time constant, because the height branch below is compiled only for elements of
    // more than one word.
    constexpr int words = int(sizeof(Element) / 2);
    if (ViStatus status = checkCard(card); status != VI_SUCCESS)
        return status;
    if (ViStatus status = checkLayout(layout, words); status != VI_SUCCESS)
        return status;
    FifoPort &fifo = cardAt(card).fifos[port];
    const bool height = words > 1 && layout == hx_LAYOUT_HEIGHT;
    // A short queue is no error: asked for 10 elements with 6 queued, the call delivers 6 and
    // returns the underflow warning, leaving the rest of the buffer untouched.
    const size_t transferred =
        std::min<size_t>(count, wholeElements(fifo, words, height, &simFifoQueue::size));
    if (!height) {
        fifo[0].take(transferred * words, [&](const ViUInt16 *run, size_t n, size_t first) {
            copyIntoElements(buffer, run, first, n);
        });
    } else if constexpr (words > 1) {
        // The same number of words leaves each plane's queue, so the planes stay in step for the
        // next element.
        simFifoQueue::takeEach(
            firstPlanes<heightPlanes<Element>>(fifo), transferred,
            [&](const auto &runs, size_t n, size_t first) { joinPlanes(buffer + first, runs, n); });
    }
    return transferred < count ? hx_WARN_FIFO_UNDERFLOW : VI_SUCCESS;
}

template <typename Element>
ViStatus simCarrier::writeFifo(ViUInt16 card, ViInt32 layout, ViUInt32 port, ViUInt32 count,
                               const Element *buffer)
{
    constexpr int words = int(sizeof(Element) / 2);
    if (ViStatus status = checkCard(card); status != VI_SUCCESS)
        return status;
    if (ViStatus status = checkLayout(layout, words); status != VI_SUCCESS)
        return status;
    FifoPort &fifo = cardAt(card).fifos[port];
    const bool height = words > 1 && layout == hx_LAYOUT_HEIGHT;
    // Only whole elements that fit are stored. The rest are dropped with a warning, so no element
    // is ever split by a full queue.
    const size_t transferred =
        std::min<size_t>(count, wholeElements(fifo, words, height, &simFifoQueue::room));
    if (!height) {
        fifo[0].append(transferred * words, [&](ViUInt16 *run, size_t n, size_t first) {
            copyFromElements(run, buffer, first, n);
        });
    } else if constexpr (words > 1) {
        simFifoQueue::appendEach(firstPlanes<heightPlanes<Element>>(fifo), transferred,
                                 [&](const auto &runs, size_t n, size_t first) {
                                     splitPlanes(runs, buffer + first, n);
                                 });
    }
    return transferred < count ? hx_WARN_FIFO_OVERFLOW : VI_SUCCESS;
}

// The templates are defined in this source file, so each element type that other files use has to
// be instantiated here.
template ViStatus simCarrier::readFifo(ViUInt16, ViInt32, ViUInt32, ViUInt32, ViUInt16 *);
template ViStatus simCarrier::readFifo(ViUInt16, ViInt32, ViUInt32, ViUInt32, ViUInt32 *);
template ViStatus simCarrier::readFifo(ViUInt16, ViInt32, ViUInt32, ViUInt32, ViUInt64 *);
template ViStatus simCarrier::writeFifo(ViUInt16, ViInt32, ViUInt32, ViUInt32, const ViUInt16 *);
template ViStatus simCarrier::writeFifo(ViUInt16, ViInt32, ViUInt32, ViUInt32, const ViUInt32 *);
template ViStatus simCarrier::writeFifo(ViUInt16, ViInt32, ViUInt32, ViUInt32, const ViUInt64 *);

ViStatus simCarrier::resetCards(ViUInt16 cardMask, ViInt32 mode)
{
    // Mode 2 is the only one accepted, and both checks come before any card is cleared.
    if (mode != 2)
        return hx_ERROR_INVALID_RESET_MODE;
    if (d_setup.slotCount < 16 && (cardMask >> d_setup.slotCount) != 0)
        return hx_ERROR_INVALID_CARD;
    for (int card = 1; card <= d_setup.slotCount; ++card) {
        if (cardMask & (1u << (card - 1)))
            clearCard(cardAt(card));
    }
    return VI_SUCCESS;
}

void simCarrier::clearCard(Card &card)
{
    // The reset values go in last, since they are meant for registers just cleared. Dropping the
    // ports empties their queues.
    card.registers.clear();
    card.fifos.clear();
    if (card.described)
        card.described->reset(card.registers);
}

void simCarrier::store(Card &card, ViUInt32 address, int words, bool height, ViUInt64 value)
{
    // The description has to see the old contents, because read-only and write-to-clear bits
    // depend on them; the write must therefore come after.
    if (card.described)
        value = card.described->written(card.registers, address, words, height, value);
    card.registers.write(address, words, height, value);
}

// Puts cards, routes, trigger lines and reference back. The VXI interrupt line, the identification
// light and the PTP figures keep their values, and the sink is told nothing.
void simCarrier::reset()
{
    for (Card &card : d_cards)
        clearCard(card);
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
    return group != hx_CLOCK_GROUP || (g.sourceMask & lineBit(line));
}

ViStatus simCarrier::routeTrigger(int sourceGroup, int sourceLine, int destinationGroup,
                                  int destinationLine, ViUInt16 connect)
{
    if (connect > 1)
        return VI_ERROR_INV_PARAMETER;
    // The order of the checks decides which error a call with several faults gets: groups, then
    // the pair, then the lines.
    if (sourceGroup >= hx_TRIGGER_GROUPS || !(d_model.groups[sourceGroup].flags & hx_TRIGGER_SOURCE)
        || destinationGroup >= hx_TRIGGER_GROUPS
        || !(d_model.groups[destinationGroup].flags & hx_TRIGGER_DESTINATION))
        return hx_ERROR_INVALID_GROUP;
    // Bit g of the destination's source mask says whether group g may drive it.
    if (!(d_model.groups[destinationGroup].sourceMask & lineBit(sourceGroup)))
        return hx_ERROR_INVALID_ROUTE;
    if (!lineExists(sourceGroup, sourceLine) || !lineExists(destinationGroup, destinationLine))
        return hx_ERROR_INVALID_LINE;
    const Route route{sourceGroup, sourceLine, destinationGroup, destinationLine};
    if (connect) {
        // Being a set, it keeps one copy: connecting a route twice succeeds and a single
        // disconnect removes it.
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
    case hx_TRIGGER_DEASSERT: d_asserted[group] &= ~lineBit(line); return VI_SUCCESS;
    case hx_TRIGGER_ASSERT: {
        // Only the change from low to high raises an interrupt; asserting a line that is already
        // asserted does nothing more.
        const bool rising = !(d_asserted[group] & lineBit(line));
        d_asserted[group] |= lineBit(line);
        if (rising)
            raiseInterrupts(group, line, 1);
        return VI_SUCCESS;
    }
    case hx_TRIGGER_PULSE:
        // A pulse leaves no level behind, so it is remembered until the group is next polled.
        d_pulsedSources[group] |= lineBit(line);
        // Routes are followed at the moment of the pulse, so one disconnected before the poll
        // still shows it. Asserted levels are instead followed when polled.
        for (const Route &route : d_routes) {
            if (route[0] == group && route[1] == line)
                d_pulsedDestinations[route[2]] |= lineBit(route[3]);
        }
        raiseInterrupts(group, line, 1);
        return VI_SUCCESS;
    default: return hx_ERROR_INVALID_ACTION;
    }
}

// The first mask shows the group's lines as driven directly, the second what routes bring to them.
// Polling changes state: a second poll no longer shows the pulses.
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
    // A group can interrupt only if it is a trigger source and the interrupt group's source mask
    // names it.
    const hx_triggerGroup &irqGroup = d_model.groups[hx_IRQ_GROUP];
    if (group >= hx_TRIGGER_GROUPS || !(d_model.groups[group].flags & hx_TRIGGER_SOURCE)
        || !(irqGroup.sourceMask & lineBit(group)))
        return hx_ERROR_NOT_INTERRUPT_LINE;
    return lineExists(group, line) ? VI_SUCCESS : hx_ERROR_INVALID_LINE;
}

void simCarrier::raiseInterrupts(int group, int line, std::uint64_t count)
{
    if (count == 0)
        return;
    // The count goes over in one call, not one call per interrupt. The line itself is reported
    // first, then each destination routed from it. The sink must not change the routes, as the
    // loop is still walking them.
    d_sink(group, line, count);
    for (const Route &route : d_routes) {
        if (route[0] == group && route[1] == line)
            d_sink(route[2], route[3], count);
    }
}

ViStatus simCarrier::setReference(ViReal64 volts)
{
    for (ViReal64 level : hx_referenceLevels) {
        // The tolerance accepts a level that carries floating-point rounding. The table's own
        // value is stored, and an unknown level leaves the old one in place.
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
    // vxiIrqLine() hands out this member's address, so holders of that pointer see the change.
    d_vxiIrqLine = ViInt16(line);
    return VI_SUCCESS;
}

void simCarrier::acquirePtpStatus()
{
    using namespace std::chrono;
    const simLxiSetup &lxi = d_setup.lxi;
    // The number of values from -jitterNs to +jitterNs: a jitter of 50 gives 101. Without jitter
    // it is 1 and the wobble stays 0.
    const std::int64_t span = 2 * lxi.jitterNs + 1;
    const auto k = std::int64_t(d_ptpAcquisitions++);
    // Each figure steps through its own phase of the same cycle, so every acquisition moves it.
    const auto wobble = [&](std::int64_t phase) { return (k + phase) % span - lxi.jitterNs; };
    // With a span of 101 the phases are 0, 33 and 67, so the first acquisition adds -50, -17 and
    // 17.
    d_ptp.offsetNs = lxi.offsetNs + wobble(0);
    d_ptp.meanPathDelayNs = lxi.meanPathDelayNs + wobble(span / 3);
    d_ptp.driftNs = lxi.driftNs + wobble(2 * span / 3);
    // Taken from the steady clock, so that setting the host's time does not disturb it.
    d_ptp.elapsedS = duration_cast<seconds>(steady_clock::now() - d_poweredOn).count();
    const std::int64_t nanoseconds =
        duration_cast<std::chrono::nanoseconds>(system_clock::now().time_since_epoch()).count();
    // Padded to nine digits below, since leading zeros count in a fraction: 5000000 ns must read
    // 005000000.
    const std::string fraction = std::to_string(nanoseconds % 1000000000);
    d_ptp.currentTime = std::to_string(nanoseconds / 1000000000) + '.'
                        + std::string(9 - fraction.size(), '0') + fraction + " s";
}

// A copy in the set's order, by source group and line first, that later routing does not change.
std::vector<simCarrier::Route> simCarrier::routes() const
{
    return {d_routes.begin(), d_routes.end()};
}

// Asserted levels only: pulses and levels carried by routes are left out, and reading clears
// nothing.
ViUInt32 simCarrier::assertedLines(int group) const
{
    return group >= 0 && group < hx_TRIGGER_GROUPS ? d_asserted[group] : 0;
}
