#pragma once

#include <cstdint>

// How the trace writes out an argument or a result of a call, from the slot the record keeps it
// in. "Width" is the entry's access width in bits; the related slot is the item's `related`.
enum class slotFormat : std::uint8_t {
    // Numbers.
    hex,          // "0x" and the upper-case hexadecimal digits
    hex4,         // as hex, with at least 4 digits
    hex8,         // as hex, with at least 8 digits
    accessValue,  // as hex, with at least width / 4 digits: a register's value
    decimal,      // the signed 64-bit value, in decimal
    decimal32,    // the value as a signed 32-bit number, in decimal
    milliseconds, // decimal, then " ms"
    volts,        // the double whose bits the slot holds, as "%.4f V"
    real,         // the double whose bits the slot holds, as "%g"
    runs,         // decimal, then " run" for 1 and " runs" otherwise

    // VISA and the drivers.
    session,         // a session, find list or other VISA object, as hex
    optionalSession, // a session as hex; 0 as "no <name>"
    status,          // a status, as hex8
    accessMode,      // VI_NO_LOCK as "no lock"; another mode as "<name> 0x..."
    attribute,       // the attribute's name; one without a name as "attribute 0x..."
    attributeValue,  // an attribute's value as the attribute in the related slot has it: a text
                     // attribute's from t0, the others' from the slot
    given,           // "<name>" when the slot is not 0, "no <name>" when it is
    onOff,           // "on" or "off" (0)
    pointer,         // "a pointer" or "null" (0)

    // Texts and buffers.
    text,      // the text in quotes, "..." before the closing quote when it was cut
    askedText, // as text; written only when the related slot (the buffer it was asked into) is
               // not 0
    elements,  // "{0x..., 0x...}", the first elements of a buffer of width-bit elements and of
               // the count in the related slot, ", ..." for the others

    // The carrier record's blocks.
    layout,          // the access mode of a width of 32 or 64 bits: "Double Width", "Quadro Height"
                     // ...; another layout as "layout <decimal>"
    group,           // a trigger or interrupt group's name; another group as "group <decimal>"
    line,            // a line of the group in the related slot, "<prefix> <number>" (e.g. "TTL 3");
                     // a line of another group as "line <decimal>"
    sourceLine,      // as line, but a source line of a group that names its sources by its name
    triggerAction,   // "deassert", "assert", "pulse"; another action as "action <decimal32>"
    irqLine,         // a VXI interrupt line: "NONE" for 0, "IRQ <decimal32>" otherwise
    connection,      // "connect" or "disconnect" (0)
    registerAddress, // a register of the card in the related slot: "address 0x...", or at least 4
                     // digits and the register's name when the card's description names it
                     // ("0x0010 CTRL")
};
