// The carrier session record that the carrier drivers share with the front panels, and the
// attach record of identification. The byte offsets are the drivers' ABI.
#pragma once

#include <cstddef>

#include "platform/visa.h"

// Byte image of the driver's configuration. A new field may only be carved out of a reserved
// array, which then shrinks by the same number of bytes so that later offsets stay put.
struct hx_carrierConfig
{
    ViUInt8 reserved0[0x100];
    ViInt32 slotCount;
    ViUInt16 hardwareModel;
    // The 175 two-byte entries fill 0x106 up to 0x264, exactly where installedMask has to start.
    ViUInt16 cardId[175];   // slot i+1 at index i; 0 = no card
    // Sixteen bits reach slots 1 to 16 only, although cardId has room for 175. Cards in slots 1
    // and 3 give 0x0005.
    ViUInt16 installedMask; // bit i = slot i+1
    ViUInt8 reserved1[1840 - 0x266];
};

typedef void *(*hx_identifyEntry)(ViInt32, ViInt32);

struct hx_instrHandle
{
    hx_carrierConfig *config;
    ViUInt8 reserved[0x38];
    hx_identifyEntry identify; // called with (0, 1) after attach; result goes to the attach record
};

// The reserved fields spell out the gaps: reserved10 brings the session to 12, reserved22 runs
// from 22 to 32 to align the identifyResult pointer, and the last 56 bytes extend 40 to 96.
struct hx_attachRecord // callers reserve 96 bytes
{
    hx_instrHandle *handle;
    ViUInt16 zero8;
    ViUInt16 reserved10;
    ViSession resourceManager;
    ViUInt32 zero16;
    ViUInt16 zero20;
    ViUInt8 reserved22[10];
    void *identifyResult;
    ViUInt8 reserved40[56];
};

// Two 32-bit words, so the 8-byte member that follows a header lies at 0x08 without padding. What
// a capability bit means depends on the block: bit 0 is hx_FC_RESET for function cards but
// hx_IRQ_VXI_LINE for interrupts.
struct hx_blockHeader
{
    ViUInt32 firstWord;
    ViUInt32 capabilities;
};

typedef ViStatus (*hx_resetCarrierEntry)(hx_instrHandle *handle);

// cardMask is 16 bits wide here while hx_broadcastReg16Entry takes 32, so a mask shared between
// the two loses its upper half in this call.
typedef ViStatus (*hx_resetCardsEntry)(hx_instrHandle *handle, ViUInt16 cardMask, ViInt32 mode);
typedef ViStatus (*hx_readReg16Entry)(hx_instrHandle *handle, ViUInt16 card, ViUInt32 address,
                                      ViUInt16 *value);
// The 32-bit and 64-bit forms take a layout ahead of the card, which the 16-bit form lacks.
// Swapped integer arguments convert silently, so check the order at each call.
typedef ViStatus (*hx_readReg32Entry)(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card,
                                      ViUInt32 address, ViUInt32 *value);
typedef ViStatus (*hx_readReg64Entry)(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card,
                                      ViUInt32 address, ViUInt64 *value);
typedef ViStatus (*hx_writeReg16Entry)(hx_instrHandle *handle, ViUInt16 card, ViUInt32 address,
                                       ViUInt16 value);
typedef ViStatus (*hx_writeReg32Entry)(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card,
                                       ViUInt32 address, ViUInt32 value);
typedef ViStatus (*hx_writeReg64Entry)(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card,
                                       ViUInt32 address, ViUInt64 value);
typedef ViStatus (*hx_broadcastReg16Entry)(hx_instrHandle *handle, ViUInt32 cardMask,
                                           ViUInt32 address, ViUInt16 value);
typedef ViStatus (*hx_readFifo16Entry)(hx_instrHandle *handle, ViUInt16 card, ViUInt32 port,
                                       ViUInt32 count, ViUInt16 *buffer);
typedef ViStatus (*hx_writeFifo16Entry)(hx_instrHandle *handle, ViUInt16 card, ViUInt32 port,
                                        ViUInt32 count, const ViUInt16 *buffer);
typedef ViStatus (*hx_readFifo32Entry)(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card,
                                       ViUInt32 port, ViUInt32 count, ViUInt32 *buffer);
typedef ViStatus (*hx_writeFifo32Entry)(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card,
                                        ViUInt32 port, ViUInt32 count, const ViUInt32 *buffer);
typedef ViStatus (*hx_readFifo64Entry)(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card,
                                       ViUInt32 port, ViUInt32 count, ViUInt64 *buffer);
typedef ViStatus (*hx_writeFifo64Entry)(hx_instrHandle *handle, ViInt32 layout, ViUInt16 card,
                                        ViUInt32 port, ViUInt32 count, const ViUInt64 *buffer);

typedef ViStatus (*hx_setReferenceEntry)(hx_instrHandle *handle, ViReal64 volts);

// Called by the driver, possibly on a thread of its own, once per interrupt.
typedef void (*hx_interruptHandler)(void *driverData, void *context);
typedef ViStatus (*hx_setVxiIrqLineEntry)(hx_instrHandle *handle, ViInt32 line);
// Because the handler may run on a driver thread, what context points to has to stay alive while
// it is installed, and data shared with the panel needs synchronisation.
typedef ViStatus (*hx_installInterruptHandlerEntry)(hx_instrHandle *handle, ViSession session,
                                                    ViUInt16 group, ViUInt16 line,
                                                    hx_interruptHandler handler, void *context);
// Takes neither handler nor context, so the caller has to keep the group and line it installed
// with.
typedef ViStatus (*hx_removeInterruptHandlerEntry)(hx_instrHandle *handle, ViUInt16 group,
                                                   ViUInt16 line);

typedef ViStatus (*hx_routeTriggerEntry)(hx_instrHandle *handle, ViUInt16 sourceGroup,
                                         ViUInt16 sourceLine, ViUInt16 destinationGroup,
                                         ViUInt16 destinationLine, ViUInt16 connect);
typedef ViStatus (*hx_driveTriggerEntry)(hx_instrHandle *handle, ViUInt16 group, ViUInt16 line,
                                         ViInt32 action, ViReal64 reserved1, ViReal64 reserved2);
typedef ViStatus (*hx_readTriggerStatesEntry)(hx_instrHandle *handle, ViUInt16 group,
                                              ViUInt32 *firstMask, ViUInt32 *secondMask);

enum : ViInt32 { hx_LAYOUT_WIDTH = 0, hx_LAYOUT_HEIGHT = 1 };
// Plain numbers, not bits. They share a prefix with the group flags below: 2 is a pulse here but
// hx_TRIGGER_DESTINATION there.
enum : ViInt32 { hx_TRIGGER_DEASSERT = 0, hx_TRIGGER_ASSERT = 1, hx_TRIGGER_PULSE = 2 };

struct hx_carrierBlock
{
    hx_blockHeader header;
    ViUInt64 reserved[2];
    hx_resetCarrierEntry resetCarrier;
};

// Entry points in the drivers' order. Inserting or swapping one would make a call run a different
// driver function with mismatched arguments; the offset assertions below stop that at compile
// time. A record that only announces capabilities leaves the entries null, so a set capability bit
// alone does not make a call possible.
struct hx_functionCardBlock
{
    hx_blockHeader header;
    hx_resetCardsEntry resetCards;
    ViUInt64 reserved[2];
    hx_readReg16Entry readReg16;
    hx_readReg32Entry readReg32;
    hx_readReg64Entry readReg64;
    hx_writeReg16Entry writeReg16;
    hx_writeReg32Entry writeReg32;
    hx_writeReg64Entry writeReg64;
    hx_broadcastReg16Entry broadcastReg16;
    hx_readFifo16Entry readFifo16;
    hx_writeFifo16Entry writeFifo16;
    hx_readFifo32Entry readFifo32;
    hx_writeFifo32Entry writeFifo32;
    hx_readFifo64Entry readFifo64;
    hx_writeFifo64Entry writeFifo64;
};

struct hx_referenceBlock
{
    hx_blockHeader header;
    const ViInt32 *levelCount;
    const ViReal64 *levels;
    hx_setReferenceEntry setReference;
};

struct hx_interruptBlock
{
    hx_blockHeader header;
    const ViInt16 *currentVxiIrqLine; // 0 none, 1 to 7
    hx_setVxiIrqLineEntry setVxiIrqLine;
    hx_installInterruptHandlerEntry installInterruptHandler;
    // Keeps removeInterruptHandler at 0x28; without it the entry would move to 0x20.
    ViUInt64 reserved;
    hx_removeInterruptHandlerEntry removeInterruptHandler;
};

// Three 32-bit words make 12 bytes, the stride of groups[i]: group 2 begins at byte 24. A further
// field would misplace every group after the first.
struct hx_triggerGroup
{
    ViUInt32 flags;
    ViInt32 lineCount;
    ViUInt32 sourceMask;
};

// Bits of hx_triggerGroup::flags. 13 is 1 + 4 + 8: source, control and monitor, but no
// destination. The model tables also set bits beyond these four, as in 29 and 47, so test single
// bits and not the whole value.
enum : ViUInt32 {
    hx_TRIGGER_SOURCE = 1u << 0,
    hx_TRIGGER_DESTINATION = 1u << 1,
    hx_TRIGGER_CONTROL = 1u << 2,
    hx_TRIGGER_MONITOR = 1u << 3,
};

// The model tables list fewer rows than this and rely on the language zeroing the rest, so an
// unlisted group has no flags and no lines.
constexpr int hx_TRIGGER_GROUPS = 16;

struct hx_triggerBlock
{
    hx_blockHeader header;
    const hx_triggerGroup *groups; // hx_TRIGGER_GROUPS entries
    hx_routeTriggerEntry routeTrigger;
    hx_driveTriggerEntry driveTrigger;
    hx_readTriggerStatesEntry readTriggerStates;
};

struct hx_furtherBlock // content not used by the panels
{
    hx_blockHeader header;
    // Either pointer may be null: capabilityRecord gives its first further block a header alone.
    const void *data[2];
};

// Root from which the blocks are reached. The reserved words keep the block pointers at 0x20 and
// beyond.
struct hx_carrierRecord
{
    hx_instrHandle *handle;
    ViUInt64 reserved08;
    ViInt32 modelCode;
    ViUInt32 reserved14;
    ViUInt64 reserved18;
    hx_carrierBlock *carrier; // may be null
    hx_functionCardBlock *functionCard;
    hx_referenceBlock *reference; // may be null
    hx_interruptBlock *interrupt;
    hx_triggerBlock *trigger;
    hx_furtherBlock *further[3];
};

// Function card capability bits.
enum : ViUInt32 {
    hx_FC_RESET = 1u << 0,
    // A bit position, unlike the masks beside it: mode m is 1u << (hx_FC_REG_MODES + m), so mode 3
    // is 0x20. Used directly as a mask it would test bit 1.
    hx_FC_REG_MODES = 2, // bits 2 to 6: register access modes 0 to 4
    hx_FC_BROADCAST = 1u << 7,
    // Also a position: mode 0 is 0x100, mode 4 is 0x1000. Capabilities of 0x185 have bits 0, 2, 7
    // and 8 set, hence reset, register mode 0, broadcast and FIFO mode 0.
    hx_FC_FIFO_MODES = 8, // bits 8 to 12: FIFO access modes 0 to 4
};
// Interrupt block capability bit: the carrier offers a VXI interrupt line.
enum : ViUInt32 { hx_IRQ_VXI_LINE = 1u << 0 };

// Stops a 32-bit build, where pointers would shrink to 4 bytes and move the offsets behind them.
static_assert(sizeof(void *) == 8, "the drivers' records use 64-bit pointers");
// The numbers from here on are the drivers' layout. If a check fails, a member changed size or
// place, and it is the struct that has to be corrected, not the number.
static_assert(offsetof(hx_carrierConfig, slotCount) == 0x100);
static_assert(offsetof(hx_carrierConfig, hardwareModel) == 0x104);
static_assert(offsetof(hx_carrierConfig, cardId) == 0x106);
static_assert(offsetof(hx_carrierConfig, installedMask) == 0x264);
static_assert(sizeof(hx_carrierConfig) == 1840);
static_assert(offsetof(hx_instrHandle, config) == 0x00);
static_assert(offsetof(hx_instrHandle, identify) == 0x40);
static_assert(offsetof(hx_attachRecord, handle) == 0);
static_assert(offsetof(hx_attachRecord, zero8) == 8);
static_assert(offsetof(hx_attachRecord, resourceManager) == 12);
static_assert(offsetof(hx_attachRecord, zero16) == 16);
static_assert(offsetof(hx_attachRecord, zero20) == 20);
static_assert(offsetof(hx_attachRecord, identifyResult) == 32);
static_assert(sizeof(hx_attachRecord) == 96);
static_assert(offsetof(hx_carrierBlock, resetCarrier) == 0x18);
static_assert(offsetof(hx_functionCardBlock, resetCards) == 0x08);
static_assert(offsetof(hx_functionCardBlock, readReg16) == 0x20);
static_assert(offsetof(hx_functionCardBlock, readReg32) == 0x28);
static_assert(offsetof(hx_functionCardBlock, readReg64) == 0x30);
static_assert(offsetof(hx_functionCardBlock, writeReg16) == 0x38);
static_assert(offsetof(hx_functionCardBlock, writeReg32) == 0x40);
static_assert(offsetof(hx_functionCardBlock, writeReg64) == 0x48);
static_assert(offsetof(hx_functionCardBlock, broadcastReg16) == 0x50);
static_assert(offsetof(hx_functionCardBlock, readFifo16) == 0x58);
static_assert(offsetof(hx_functionCardBlock, writeFifo16) == 0x60);
static_assert(offsetof(hx_functionCardBlock, readFifo32) == 0x68);
static_assert(offsetof(hx_functionCardBlock, writeFifo32) == 0x70);
static_assert(offsetof(hx_functionCardBlock, readFifo64) == 0x78);
static_assert(offsetof(hx_functionCardBlock, writeFifo64) == 0x80);
static_assert(offsetof(hx_referenceBlock, levelCount) == 0x08);
static_assert(offsetof(hx_referenceBlock, levels) == 0x10);
static_assert(offsetof(hx_referenceBlock, setReference) == 0x18);
static_assert(offsetof(hx_interruptBlock, currentVxiIrqLine) == 0x08);
static_assert(offsetof(hx_interruptBlock, setVxiIrqLine) == 0x10);
static_assert(offsetof(hx_interruptBlock, installInterruptHandler) == 0x18);
static_assert(offsetof(hx_interruptBlock, removeInterruptHandler) == 0x28);
static_assert(sizeof(hx_triggerGroup) == 12);
static_assert(offsetof(hx_triggerBlock, groups) == 0x08);
static_assert(offsetof(hx_triggerBlock, routeTrigger) == 0x10);
static_assert(offsetof(hx_triggerBlock, driveTrigger) == 0x18);
static_assert(offsetof(hx_triggerBlock, readTriggerStates) == 0x20);
static_assert(offsetof(hx_furtherBlock, data) == 0x08);
static_assert(offsetof(hx_carrierRecord, handle) == 0x00);
static_assert(offsetof(hx_carrierRecord, modelCode) == 0x10);
static_assert(offsetof(hx_carrierRecord, carrier) == 0x20);
static_assert(offsetof(hx_carrierRecord, functionCard) == 0x28);
static_assert(offsetof(hx_carrierRecord, reference) == 0x30);
static_assert(offsetof(hx_carrierRecord, interrupt) == 0x38);
static_assert(offsetof(hx_carrierRecord, trigger) == 0x40);
static_assert(offsetof(hx_carrierRecord, further) == 0x48);
// The three further pointers take 0x18 bytes from 0x48, so this also fixes their number.
static_assert(sizeof(hx_carrierRecord) == 0x60);
