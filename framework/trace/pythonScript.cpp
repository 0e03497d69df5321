/*
 * Turns traced calls into a Python script that makes them again through ctypes and reports what
 * differs. Structures and prototypes are written at run time from the C declarations, which
 * templates translate into ctypes names. piecesOf() splits each call into the arguments to pass
 * and the results to compare, and callLine() writes them as one expect() line for the script's
 * helpers. pythonScript() joins the parts in an order the script depends on: libraries,
 * structures, prototypes, helpers, opening, calls, closing. recordedOpening() finds in the trace
 * how the carrier was opened, in the form pythonScript() takes.
 */
#include "framework/trace/pythonScript.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <string>
#include <type_traits>

#include "framework/trace/callReplay.h"
#include "framework/trace/visaAttributes.h"
#include "platform/carrierRecord.h"
#include "platform/facts/entryFacts.h"
#include "platform/hx4400_64.h"
#include "platform/hx8800_64.h"
#include "platform/visa.h"

namespace {

// The ctypes type of a C type of the platform's headers, so that the script's structures and
// prototypes are written from the declarations themselves.
template <class T>
struct mirroredStruct
{
    // A null name marks a structure the script does not define; a pointer to one becomes a plain
    // c_void_p.
    static constexpr const char *name = nullptr;
};

// The name written into the script is the C type's own, so it has to match the name given to the
// same structure in mirroredLayouts().
#define HX_MIRRORED(type) \
    template <> \
    struct mirroredStruct<type> \
    { \
        static constexpr const char *name = #type; \
    };
HX_MIRRORED(hx_carrierBlock)
HX_MIRRORED(hx_functionCardBlock)
HX_MIRRORED(hx_referenceBlock)
HX_MIRRORED(hx_interruptBlock)
HX_MIRRORED(hx_triggerBlock)
#undef HX_MIRRORED

template <class T>
std::string ctypesOf();

// Puts the result first, as CFUNCTYPE expects, then the parameters from left to right: int
// (unsigned int, double) gives ctypes.CFUNCTYPE(ctypes.c_int32, ctypes.c_uint32, ctypes.c_double).
template <class R, class... Args>
std::string functionType()
{
    std::string text = "ctypes.CFUNCTYPE(" + ctypesOf<R>();
    ((text += ", " + ctypesOf<Args>()), ...);
    return text + ")";
}

// Integers are named by sign and size rather than by C name, so a long follows the platform the
// program is built for. The assertion depends on T and therefore stops the build only when a type
// without a mapping is really used.
template <class T>
struct ctypesText
{
    static std::string text()
    {
        if constexpr (std::is_same_v<T, double>)
            return "ctypes.c_double";
        else if constexpr (std::is_integral_v<T>)
            return std::string(std::is_signed_v<T> ? "ctypes.c_int" : "ctypes.c_uint")
                   + std::to_string(sizeof(T) * 8);
        else
            static_assert(sizeof(T) == 0, "a type the script does not mirror");
    }
};

// The order of the tests matters: char is arithmetic too, and must be caught first to become a C
// string instead of a pointer to an integer. Constness is dropped, as ctypes has no such notion.
template <class T>
struct ctypesText<T *>
{
    static std::string text()
    {
        using pointee = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<pointee, char>)
            return "ctypes.c_char_p";
        else if constexpr (std::is_arithmetic_v<pointee>)
            return "ctypes.POINTER(" + ctypesOf<pointee>() + ")";
        else if constexpr (mirroredStruct<pointee>::name != nullptr)
            return std::string("ctypes.POINTER(") + mirroredStruct<pointee>::name + ")";
        else
            return "ctypes.c_void_p";
    }
};

// Function pointers also match the pointer case above; this one is more specialised and wins, so a
// member of a block becomes a callable prototype and not a c_void_p.
template <class R, class... Args>
struct ctypesText<R (*)(Args...)>
{
    static std::string text() { return functionType<R, Args...>(); }
};

// decltype of a declared function is the bare function type, not a pointer to it; HX_PROTOTYPE
// needs this case.
template <class R, class... Args>
struct ctypesText<R(Args...)>
{
    static std::string text() { return functionType<R, Args...>(); }
};

template <class T>
std::string ctypesOf()
{
    return ctypesText<T>::text();
}

// A member of a record's structure the script reaches, where the header puts it.
struct mirroredField
{
    const char *name;
    std::size_t offset;
    std::size_t size;
    std::string type;
};

// Name, offset, size and type all come from the one member named, so a change in the header
// reaches the script with the next build.
#define HX_FIELD(type, member) \
    mirroredField \
    { \
#member, offsetof(type, member), sizeof(type::member), \
            ctypesOf < decltype(type::member)>() \
    }

// The fields must be listed by rising offset, because structureText() fills only the gaps in front
// of the next field.
struct mirroredLayout
{
    const char *name;
    std::size_t size;
    std::vector<mirroredField> fields;
};

// The blocks first: the record points to them.
std::vector<mirroredLayout> mirroredLayouts()
{
    // Python evaluates _fields_ as it reads the class, so a structure must be defined before
    // another one points to it. The record must also stay last, since recordBlockOf() takes it
    // from the back of the list.
    return {
        {"hx_carrierBlock", sizeof(hx_carrierBlock), {HX_FIELD(hx_carrierBlock, resetCarrier)}},
        {"hx_functionCardBlock",
         sizeof(hx_functionCardBlock),
         {HX_FIELD(hx_functionCardBlock, resetCards), HX_FIELD(hx_functionCardBlock, readReg16),
          HX_FIELD(hx_functionCardBlock, readReg32), HX_FIELD(hx_functionCardBlock, readReg64),
          HX_FIELD(hx_functionCardBlock, writeReg16), HX_FIELD(hx_functionCardBlock, writeReg32),
          HX_FIELD(hx_functionCardBlock, writeReg64),
          HX_FIELD(hx_functionCardBlock, broadcastReg16),
          HX_FIELD(hx_functionCardBlock, readFifo16), HX_FIELD(hx_functionCardBlock, writeFifo16),
          HX_FIELD(hx_functionCardBlock, readFifo32), HX_FIELD(hx_functionCardBlock, writeFifo32),
          HX_FIELD(hx_functionCardBlock, readFifo64), HX_FIELD(hx_functionCardBlock, writeFifo64)}},
        {"hx_referenceBlock",
         sizeof(hx_referenceBlock),
         {HX_FIELD(hx_referenceBlock, setReference)}},
        {"hx_interruptBlock",
         sizeof(hx_interruptBlock),
         {HX_FIELD(hx_interruptBlock, setVxiIrqLine)}},
        {"hx_triggerBlock",
         sizeof(hx_triggerBlock),
         {HX_FIELD(hx_triggerBlock, routeTrigger), HX_FIELD(hx_triggerBlock, driveTrigger),
          HX_FIELD(hx_triggerBlock, readTriggerStates)}},
        {"hx_carrierRecord",
         sizeof(hx_carrierRecord),
         {HX_FIELD(hx_carrierRecord, handle), HX_FIELD(hx_carrierRecord, carrier),
          HX_FIELD(hx_carrierRecord, functionCard), HX_FIELD(hx_carrierRecord, reference),
          HX_FIELD(hx_carrierRecord, interrupt), HX_FIELD(hx_carrierRecord, trigger)}},
    };
}
#undef HX_FIELD

struct prototype
{
    const char *library;
    const char *name;
    std::string type;
};

// The library text is the name of the Python variable that holds the loaded library, and the
// function's own name is looked up in it.
#define HX_PROTOTYPE(library, function) \
    prototype \
    { \
        library, #function, ctypesOf<decltype(::function)>() \
    }

// A function reached through a library needs a line here: the script's make() pairs the arguments
// with argtypes, which prototypeLines() sets from this list. Entries of the carrier's record get
// theirs from the structure fields.
std::vector<prototype> prototypes()
{
    return {
        HX_PROTOTYPE("visa", viGetAttribute),
        HX_PROTOTYPE("hx4400", hx4400_init),
        HX_PROTOTYPE("hx4400", hx4400_close),
        HX_PROTOTYPE("hx4400", hx4400_library_revision),
        HX_PROTOTYPE("hx4400", hx4400_error_message),
        HX_PROTOTYPE("hx4400", hx4400_revision_query),
        HX_PROTOTYPE("hx8800", hx8800_init),
        HX_PROTOTYPE("hx8800", hx8800_close),
        HX_PROTOTYPE("hx8800", hx8800_revision_query),
        HX_PROTOTYPE("hx8800", hx8800_error_message),
        HX_PROTOTYPE("hx8800", hx8800_getAttribute),
        HX_PROTOTYPE("hx8800", hx8800_getStringAttribute),
        HX_PROTOTYPE("hx8800", hx8800_loadDeviceConfig),
        HX_PROTOTYPE("hx8800", hx8800_acquireCurrentIPConfig),
        HX_PROTOTYPE("hx8800", hx8800_load1588Config),
        HX_PROTOTYPE("hx8800", hx8800_acquire1588Status),
        HX_PROTOTYPE("hx8800", hx8800_identify),
    };
}
#undef HX_PROTOTYPE

QString hexText(std::size_t value)
{
    return QStringLiteral("0x%1").arg(quint64(value), 0, 16);
}

// The structure with its fields where the header puts them, the room between as bytes, and a check
// that ctypes lays it out so.
QString structureText(const mirroredLayout &layout)
{
    QString text = QStringLiteral("\n\nclass %1(ctypes.Structure):\n    _fields_ = [\n")
                       .arg(QLatin1String(layout.name));
    // The first byte not yet covered by a field or a filler.
    std::size_t at = 0;
    QStringList offsets;
    for (const mirroredField &field : layout.fields) {
        // Members the script does not use become a byte array named after its offset. With a first
        // field at 0x10, _at0x0 takes 16 bytes. Bytes need no alignment, so the filler itself adds
        // no room.
        if (field.offset > at)
            text += QStringLiteral("        (\"_at%1\", ctypes.c_uint8 * %2),\n")
                        .arg(hexText(at))
                        .arg(field.offset - at);
        text += QStringLiteral("        (\"%1\", %2),\n")
                    .arg(QLatin1String(field.name), QString::fromStdString(field.type));
        // Collected now but written after the class, as the offsets can be asked for only once the
        // class exists.
        offsets +=
            QStringLiteral("%1.%2.offset == %3")
                .arg(QLatin1String(layout.name), QLatin1String(field.name), hexText(field.offset));
        at = field.offset + field.size;
    }
    // The rest after the last field is filled as well, or the structure would come out smaller
    // than the header's and the size check would fail.
    if (layout.size > at)
        text += QStringLiteral("        (\"_at%1\", ctypes.c_uint8 * %2),\n")
                    .arg(hexText(at))
                    .arg(layout.size - at);
    // These checks run when the script starts, before it opens the carrier, so a wrong layout
    // stops it before any call is made.
    text += QStringLiteral("    ]\n\n\nassert ctypes.sizeof(%1) == %2\n")
                .arg(QLatin1String(layout.name), hexText(layout.size));
    for (const QString &offset : offsets)
        text += QStringLiteral("assert %1\n").arg(offset);
    return text;
}

// The block of the record whose entry it is, by the record's member that points to it.
QString recordBlockOf(const char *entryName)
{
    // Goes from the entry's name to the block that lists it, and from there to the record's member
    // whose type is a pointer to that block. For readReg16 this finds hx_functionCardBlock and
    // then functionCard.
    const std::vector<mirroredLayout> layouts = mirroredLayouts();
    for (const mirroredLayout &block : layouts)
        for (const mirroredField &field : block.fields)
            if (qstrcmp(field.name, entryName) == 0)
                for (const mirroredField &member : layouts.back().fields)
                    if (member.type == std::string("ctypes.POINTER(") + block.name + ")")
                        return QLatin1String(member.name);
    // An entry listed in no block gives an empty name, which makes no valid Python after
    // "record.", so a new record entry needs its HX_FIELD line above.
    return {};
}

QByteArray pythonBytes(const char *text, std::size_t length)
{
    // The literal holds printable ASCII only. Other bytes become two hex digits, so a line feed is
    // written as \x0a and a byte above 0x7E keeps its value whatever the script's encoding.
    QByteArray literal = "b\"";
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Only the backslash is added here; the character itself follows below, as both are
        // printable.
        if (c == '"' || c == '\\')
            literal += '\\';
        if (c >= 0x20 && c < 0x7F)
            literal += char(c);
        else
            literal += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0')).toLatin1();
    }
    return literal + '"';
}

// A Python string literal of a text of ours (a call as the trace writes it).
QByteArray pythonString(const QString &text)
{
    QByteArray literal = "\"";
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            literal += '\\';
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            literal += char(c.unicode());
        else
            literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1();
    }
    return literal + '"';
}

const entryFact &factOf(tracedEntry entry)
{
    return tracedEntryFacts()[std::size_t(entry)];
}

QByteArray textOf(const callRecord_t &call, entrySlot slot)
{
    const char *text = slot == entrySlot::t1 ? call.secondText() : call.firstText();
    // Bit 1 of the mask marks the second text as cut and bit 0 the first.
    const bool cut = call.truncated & (slot == entrySlot::t1 ? 2 : 1);
    const QByteArray literal = pythonBytes(text, qstrlen(text));
    // Cut tells the script's same() to compare only the beginning; a plain literal would differ
    // from the full text each time.
    return cut ? "Cut(" + literal + ")" : literal;
}

// What the script passes for an argument, and what it compares a result with.
struct callPieces
{
    // One Python expression for each parameter of the C function, in its order.
    QByteArrayList arguments;
    // Matched by position with the results make() collects, so both must follow the same order.
    QByteArrayList recorded;
};

// The double whose bits the slot holds, in C's hexadecimal form, which Python reads back exactly.
QByteArray exactDouble(quint64 bits)
{
    char text[40];
    // Hexadecimal digits state the binary value exactly, where a decimal text might round: 2.5 is
    // 0x1.4p+1. The clamp below keeps the length inside the buffer even if snprintf reports an
    // error or a longer text.
    const int length = std::snprintf(text, sizeof text, "%a", std::bit_cast<double>(bits));
    return QByteArray(text, std::clamp(length, 0, int(sizeof text) - 1));
}

QByteArray numberText(quint64 value, slotFormat format)
{
    // The slot is 64 bits wide whatever it holds. The 32-bit formats take its low half as signed,
    // so 0xFFFFFFFF is written as -1, and the real ones take the bits as those of a double. Other
    // formats are written as unsigned hex.
    switch (format) {
    case slotFormat::decimal: return QByteArray::number(qint64(value));
    case slotFormat::decimal32:
    case slotFormat::layout:
    case slotFormat::triggerAction:
    case slotFormat::irqLine: return QByteArray::number(qint32(value));
    case slotFormat::volts:
    case slotFormat::real: return "float.fromhex(\"" + exactDouble(value) + "\")";
    default: return "0x" + QByteArray::number(value, 16).toUpper();
    }
}

// How the script asks viGetAttribute for an attribute's value, and the value recorded.
void addAttributeValue(callPieces &pieces, const callRecord_t &call, bool kept)
{
    // Argument 1 is the attribute and argument 2 the value it gave; for a text attribute the value
    // is in the call's first text instead.
    const quint64 value = call.arguments[2];
    switch (visaAttributeKind(ViAttr(call.arguments[1]))) {
    // The C parameter is a void pointer, which does not tell the type behind it, so each case
    // names the type or the buffer the script has to provide.
    case visaValue::text:
        pieces.arguments += "Text()";
        if (kept)
            pieces.recorded += textOf(call, entrySlot::t0);
        return;
    // The recorded number is narrowed in the same way as the script's c_int16, so 0xFFFF is -1 on
    // both sides.
    case visaValue::signed16:
        pieces.arguments += "Out(ctypes.c_int16)";
        if (kept)
            pieces.recorded += QByteArray::number(qint16(value));
        return;
    case visaValue::interfaceType:
        pieces.arguments += "Out(ctypes.c_uint16)";
        if (kept)
            pieces.recorded += QByteArray::number(value);
        return;
    // An address may change from one run to the next, so only whether there is one is compared.
    case visaValue::pointer:
        pieces.arguments += "Out(ctypes.c_void_p, bool)";
        if (kept)
            pieces.recorded += value ? "True" : "False";
        return;
    case visaValue::unsigned32:
        pieces.arguments += "Out(ctypes.c_uint32)";
        if (kept)
            pieces.recorded += numberText(value, slotFormat::hex);
        return;
    }
}

QByteArray elementsText(const callRecord_t &call, quint64 count, int width)
{
    QByteArrayList elements;
    // Stops at the shorter of the block and the elements the record keeps: a block of 2 gives two,
    // one of 4096 gives only the first shownElements. The width is in bits and the record wants
    // bytes.
    for (int i = 0; i < int(std::min<quint64>(count, callRecord_t::shownElements)); ++i)
        elements += numberText(call.element(i, width / 8), slotFormat::hex);
    return "[" + elements.join(", ") + "]";
}

// The arguments in the order the C function takes them (an asked text goes into the buffer its
// "given" argument stands for) and the results the trace kept.
callPieces piecesOf(const callRecord_t &call)
{
    const entryFact &entry = factOf(call.entry);
    // Results go in only for a call that succeeded. For a failed one the script compares the
    // status alone.
    const bool kept = call.succeeded();
    callPieces pieces;
    // Entries of the carrier's record take its handle first, which is not among the entry's items;
    // the script reads it from the newly opened record.
    if (entry.kind == entryKind::record)
        pieces.arguments += "handle";
    for (const entryItem &item : entry.itemList()) {
        // Text slots are no arguments and have no index among them, so they read as 0 here.
        const quint64 value = isArgument(item.slot) ? call.arguments[argumentIndex(item.slot)] : 0;
        const quint64 related =
            isArgument(item.related) ? call.arguments[argumentIndex(item.related)] : 0;
        // Adds a recorded result but no argument: the buffer was already passed for the "given"
        // item. Asked texts must therefore be listed in the order of their buffers, or the script
        // would compare the wrong pairs.
        if (item.format == slotFormat::askedText) {
            if (kept && related)
                pieces.recorded += textOf(call, item.slot);
        } else if (item.format == slotFormat::given) {
            // A null pointer in the recorded call stays null, so the call again gives no such
            // text.
            pieces.arguments += value ? "Text()" : "None";
        } else if (!item.result) {
            // A recorded session number means nothing in a new run. Any but 0 becomes the session
            // the script opened, while 0 stays 0.
            const bool session =
                item.format == slotFormat::session || item.format == slotFormat::optionalSession;
            if (item.format == slotFormat::elements)
                pieces.arguments += elementsText(call, related, entry.width);
            else if (session)
                pieces.arguments += value ? "session" : "0";
            else
                pieces.arguments += numberText(value, item.format);
        } else if (item.format == slotFormat::attributeValue) {
            addAttributeValue(pieces, call, kept);
        } else if (item.format == slotFormat::elements) {
            // The script allocates the full recorded count, though only the elements kept are
            // compared.
            pieces.arguments += "Block(" + QByteArray::number(related) + ")";
            if (kept)
                pieces.recorded += elementsText(call, related, entry.width);
        } else if (item.slot == entrySlot::t0 || item.slot == entrySlot::t1) {
            pieces.arguments += "Text()";
            if (kept)
                pieces.recorded += textOf(call, item.slot);
        } else {
            // No type is given, as make() takes it from the pointer type in the function's
            // argtypes.
            pieces.arguments += "Out()";
            if (kept)
                pieces.recorded += numberText(value, item.format);
        }
    }
    return pieces;
}

// A record entry is looked up through the script's entry(), which answers None when the block's
// pointer is null; expect() then reports the entry as lacking. Other functions are named on their
// library, such as visa.viGetAttribute.
QByteArray functionOf(const entryFact &entry)
{
    if (entry.kind == entryKind::record)
        return "entry(record." + recordBlockOf(entry.name).toLatin1() + ", \"" + entry.name + "\")";
    const QByteArray name = entry.name;
    const QByteArray library = name.startsWith("hx8800_")   ? "hx8800"
                               : name.startsWith("hx4400_") ? "hx4400"
                                                            : "visa";
    return library + "." + name;
}

// The row must have a call, as the pointer is followed without a check; pythonScript() comes here
// only for rows without a skip reason. An empty argument list leaves a trailing comma, which
// Python accepts.
QByteArray callLine(const traceRow_t &row)
{
    const callRecord_t &call = *row.call;
    const callPieces pieces = piecesOf(call);
    return "expect(" + QByteArray::number(row.sequence) + ", " + pythonString(row.callText) + ", "
           + QByteArray::number(call.status) + ", [" + pieces.recorded.join(", ") + "], "
           + functionOf(factOf(call.entry)) + ", " + pieces.arguments.join(", ") + ")\n";
}

// A comment line: the call's text may hold any character, but none that ends the line.
QByteArray skippedLine(const traceRow_t &row, const QString &reason)
{
    // A line break in the text would end the comment and leave the rest to be read as Python. Only
    // bytes below 0x20 are replaced, so the bytes of longer UTF-8 characters stay whole; the cast
    // keeps them from counting as negative.
    QByteArray text = row.callText.toUtf8();
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
    return "# " + QByteArray::number(row.sequence) + " not made again (" + reason.toUtf8()
           + "): " + text + "\n";
}

// Ends after loading hx4400, so that pythonScript() can add the hx8800 line only when it is
// needed. SHOWN must equal callRecord_t::shownElements, or blocks would be compared at different
// lengths. The text cannot contain a closing parenthesis directly followed by a double quote,
// which would end the raw string.
const char scriptHead[] = R"(#!/usr/bin/env python3
"""Calls of a Call Trace made again on a carrier.

Loads the VISA library and the carrier drivers as the front panels do: --visa PATH or
HX_VISA_LIBRARY, else libvisa.so where the dynamic loader looks (on Windows visa64.dll);
--drivers DIR or HX_DRIVER_DIR, else libhx4400_64.so and libhx8800_64.so where the dynamic loader
looks (on Windows hx4400_64.dll and hx8800_64.dll in %VXIPNPPATH64%\Win64\Bin, then the DLL
search path). Opens the carrier, makes each call with its recorded arguments and prints one line
for each whose status or results differ from the recorded ones. Exits 0 when none differs, 1 when
some do, 2 when a library cannot be loaded or the carrier cannot be opened.
"""
import argparse
import ctypes
import os
import sys

SHOWN = 4  # the elements of a block the trace keeps
WINDOWS = sys.platform == "win32"


def driver_path(folder, name):
    file = name + ".dll" if WINDOWS else "lib" + name + ".so"
    if folder:
        return os.path.join(folder, file)
    if WINDOWS:
        root = os.environ.get("VXIPNPPATH64", r"C:\Program Files\IVI Foundation\VISA")
        installed = os.path.join(root, "Win64", "Bin", file)
        if os.path.exists(installed):
            return installed
    return file


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(2)


def load(path):
    try:
        return ctypes.CDLL(path)
    except OSError as error:
        fail("Cannot load %s: %s" % (path, error))


options = argparse.ArgumentParser(description=__doc__.splitlines()[0])
options.add_argument("--visa", metavar="PATH", default=os.environ.get("HX_VISA_LIBRARY"))
options.add_argument("--drivers", metavar="DIR", default=os.environ.get("HX_DRIVER_DIR"))
arguments = options.parse_args()
visa = load(arguments.visa or ("visa64.dll" if WINDOWS else "libvisa.so"))
hx4400 = load(driver_path(arguments.drivers, "hx4400_64"))
)";

// make() builds the buffers from the markers, calls, and reads the results only afterwards and
// only for a status of 0 or more. Its lambdas bind their buffer as a default argument; without
// that each would read the buffer of the last loop turn. expect() prints nothing when status and
// results agree. shown() tests bool before int because a Python bool is an int too.
const char scriptHelpers[] = R"(

class Cut(bytes):
    """A text the trace kept only the beginning of."""


class Out:
    """A value the call answers through a pointer."""

    def __init__(self, kind=None, convert=lambda value: value):
        self.kind, self.convert = kind, convert


class Text:
    """A text the call writes into a buffer."""


class Block:
    """A block the call reads into a buffer of `count` elements."""

    def __init__(self, count):
        self.count = count


def entry(block, name):
    return getattr(block.contents, name) if block else None


def make(function, arguments):
    """Makes the call; answers its status and its results."""
    passed, results = [], []
    for argument, kind in zip(arguments, function.argtypes):
        if isinstance(argument, Out):
            value = (argument.kind or kind._type_)()
            passed.append(ctypes.byref(value))
            results.append(lambda value=value, convert=argument.convert: convert(value.value))
        elif isinstance(argument, Text):
            text = ctypes.create_string_buffer(1024)
            passed.append(text)
            results.append(lambda text=text: text.value)
        elif isinstance(argument, Block):
            block = (kind._type_ * max(argument.count, 1))()
            passed.append(block)
            results.append(lambda block=block, count=argument.count: list(block[: min(count, SHOWN)]))
        elif isinstance(argument, list):
            passed.append((kind._type_ * max(len(argument), 1))(*argument))
        else:
            passed.append(argument)
    status = function(*passed)
    return status, [result() for result in results] if status >= 0 else []


def same(now, recorded):
    if isinstance(recorded, Cut):
        return now.startswith(recorded)
    return now == recorded


def status_text(status):
    return "0" if status == 0 else "0x%08X" % (status & 0xFFFFFFFF)


def shown(value):
    if isinstance(value, bool):
        return str(value)
    if isinstance(value, int):
        return hex(value)
    if isinstance(value, list):
        return "[" + ", ".join(map(shown, value)) + "]"
    return repr(value)


def outcome(status, results):
    text = status_text(status)
    return text + " -> " + ", ".join(map(shown, results)) if results else text


differences = 0


def expect(sequence, call, recorded_status, recorded, function, *arguments):
    global differences
    if function is None:
        differences += 1
        print("#%d %s: the carrier lacks the entry" % (sequence, call))
        return
    status, results = make(function, arguments)
    if status == recorded_status and (status < 0 or all(map(same, results, recorded))):
        return
    differences += 1
    print("#%d %s: recorded %s, now %s"
          % (sequence, call, outcome(recorded_status, recorded), outcome(status, results)))

)";

// Gives the library functions their types. Without them ctypes takes each result as a C int and
// has no parameter types for make() to go by.
QByteArray prototypeLines(bool lxiDriver)
{
    QByteArray text = "\n";
    for (const prototype &function : prototypes()) {
        // Without the second driver the script has no hx8800 variable, and a line naming it would
        // stop the script.
        if (!lxiDriver && qstrcmp(function.library, "hx8800") == 0)
            continue;
        // CFUNCTYPE's own lists: the result first, then the arguments.
        text += QByteArray("_prototype = ") + function.type.c_str() + "\n";
        text += QByteArray(function.library) + "." + function.name
                + ".restype = _prototype._restype_\n";
        text += QByteArray(function.library) + "." + function.name
                + ".argtypes = _prototype._argtypes_\n";
    }
    return text;
}

// Opens the carrier as the panel does, and reaches its session record through VI_ATTR_USER_DATA.
const char scriptOpening[] = R"(
RESOURCE = %1
session_number = ctypes.c_uint32()
status = %2.%2_init(RESOURCE, %3, %4, ctypes.byref(session_number))
if status < 0:
    fail("Cannot open %s: status %s" % (RESOURCE.decode("latin-1"), status_text(status)))
session = session_number.value
record_address = ctypes.c_void_p()
status = visa.viGetAttribute(session, %5, ctypes.byref(record_address))
if status < 0 or not record_address.value:
    fail("Cannot reach the carrier's session record: status %s" % status_text(status))
record = ctypes.cast(record_address, ctypes.POINTER(hx_carrierRecord)).contents
handle = record.handle

)";

QByteArray openingLines(const scriptOpening_t &opening)
{
    // All five values go in with a single arg() call, which replaces the places in one pass, so a
    // percent sign and digit inside the descriptor are left alone. The descriptor is a bytes
    // literal, as the driver takes a char pointer.
    return QString::fromLatin1(scriptOpening)
        .arg(QString::fromLatin1(pythonBytes(opening.descriptor.constData(),
                                             std::size_t(opening.descriptor.size()))),
             QLatin1String(opening.lxiDriver ? "hx8800" : "hx4400"),
             QLatin1String(opening.idQuery ? "1" : "0"), QLatin1String(opening.reset ? "1" : "0"),
             QString::number(VI_ATTR_USER_DATA))
        .toLatin1();
}

bool needsLxiDriver(std::span<const traceRow_t> calls, const scriptOpening_t &opening)
{
    // Looks at each row that has a call, including those the script will only mention in a
    // comment.
    return opening.lxiDriver || std::any_of(calls.begin(), calls.end(), [](const traceRow_t &row) {
               return row.call && QByteArray(factOf(row.call->entry).name).startsWith("hx8800_");
           });
}

} // namespace

std::optional<scriptOpening_t> recordedOpening(std::span<const traceRow_t> rows)
{
    std::optional<scriptOpening_t> opening;
    // Later openings replace earlier ones, so the last usable one counts; with none the result
    // stays empty.
    for (const traceRow_t &row : rows) {
        const bool init = row.call
                          && (row.call->entry == tracedEntry::hx4400_init
                              || row.call->entry == tracedEntry::hx8800_init);
        // A failed opening is no example to follow, and a descriptor whose end was cut off (bit 0)
        // would not name the same carrier.
        if (init && row.call->succeeded() && !(row.call->truncated & 1))
            opening =
                scriptOpening_t{row.call->firstText(), row.call->entry == tracedEntry::hx8800_init,
                                row.call->arguments[0] != 0, row.call->arguments[1] != 0};
    }
    return opening;
}

QByteArray pythonScript(std::span<const traceRow_t> calls, ViSession recordedSession,
                        const scriptOpening_t &opening)
{
    scriptOpening_t open = opening;
    // This one flag then decides which libraries are loaded, which prototypes are written and
    // which driver opens the carrier.
    open.lxiDriver = needsLxiDriver(calls, opening);
    QByteArray script = scriptHead;
    if (open.lxiDriver)
        script += "hx8800 = load(driver_path(arguments.drivers, \"hx8800_64\"))\n";
    // The structures need only ctypes from the head, and must stand before the opening, which
    // casts the address it reads to the record's type.
    for (const mirroredLayout &layout : mirroredLayouts())
        script += structureText(layout).toLatin1();
    // The prototypes come before the opening, whose init and viGetAttribute calls already use
    // them. The helpers come before it too, as its failure messages use status_text().
    script += prototypeLines(open.lxiDriver);
    script += scriptHelpers;
    script += openingLines(open);
    // One reason for each row, at the same index; an empty one means that the call is made again.
    // Skipped calls stay visible as comments, so gaps in the sequence numbers are explained.
    const std::vector<QString> reasons = replaySkipReasons(calls, recordedSession);
    for (std::size_t i = 0; i < calls.size(); ++i)
        script += reasons[i].isEmpty() ? callLine(calls[i]) : skippedLine(calls[i], reasons[i]);
    // Chosen by the flag openingLines() used, so the session is closed by the driver that opened
    // it.
    const QByteArray driver = open.lxiDriver ? "hx8800" : "hx4400";
    // The exit status tells the outcome to a calling program: 1 when something differed, 0 when
    // nothing did. The 2 of fail() is kept for a run that could not begin.
    script += "\n" + driver + "." + driver
              + "_close(session)\n"
                "print(\"%d calls differ\" % differences if differences else \"no call differs\")\n"
                "sys.exit(1 if differences else 0)\n";
    return script;
}
