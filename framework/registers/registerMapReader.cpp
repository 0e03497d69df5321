/*
 * Turns the XML of a register description into a register map, or into one refusal with its place
 * in the file. The read...() methods descend element by element through the cursor d_xml, each
 * register is checked and added to d_registers in file order, and checkOverlaps() and then
 * finishedMap() run once all are in. The first call of refuse() stops the cursor, and callers
 * learn of it from stopped() rather than from return values alone. readInParallel() does the same
 * work in pieces: a skeleton reader collects each register's base address and access, runs of
 * registers are parsed apart, and the results are joined in the skeleton reader.
 */
#include "framework/registers/registerMapReader.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "framework/registers/ipxactNamespace.h"
#include "framework/registers/ipxactNumber.h"
#include "framework/registers/plainXmlCursor.h"
#include "framework/registers/registerAccessText.h"
#include "framework/registers/registerLayout_t.h"

namespace {

// The carrier's card registers are 16-bit words at consecutive addresses.
constexpr unsigned addressUnitBits = 16;

// At least four digits, padded with zeros: 26 gives 0x001A.
QString hex(quint64 value)
{
    return QStringLiteral("0x%1").arg(QString::number(value, 16).toUpper().rightJustified(4, u'0'));
}

// The lowest `width` bits set: 3 gives 0x7. A width of 64 is handled apart because shifting a
// 64-bit value by 64 is undefined.
quint64 lowBits(unsigned width)
{
    return width >= 64 ? ~quint64{0} : (quint64{1} << width) - 1;
}

QString bitsText(const registerField_t &field)
{
    return field.bitWidth == 1 ? QStringLiteral("bit %1").arg(field.bitOffset)
                               : QStringLiteral("bits %1 to %2")
                                     .arg(field.bitOffset)
                                     .arg(quint64(field.bitOffset) + field.bitWidth - 1);
}

// How many consecutive addresses the register takes: a 32-bit one takes 32 / 16 = 2.
unsigned wordsOf(const cardRegister_t &entry)
{
    return entry.size / addressUnitBits;
}

// A stretch of consecutive registers, as indexes into the layout's list: `first` up to but not
// including `first + count`.
struct run_t
{
    qsizetype first;
    qsizetype count;
};

// Runs of about equal size, a few for each thread; a small description is one run.
std::vector<run_t> runsOf(const QList<std::string_view> &registers, qsizetype documentBytes)
{
    constexpr qsizetype leastRunBytes = 256 * 1024;
    // One run for each 256 KiB of the document, within the limits: 1 MiB asks for 4 runs, and 100
    // KiB gives 0, which is raised to 1.
    const qsizetype runCount =
        std::clamp<qsizetype>(documentBytes / leastRunBytes, 1, QThread::idealThreadCount() * 4);
    const qsizetype runBytes = documentBytes / runCount + 1;
    std::vector<run_t> runs;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < registers.size(); ++i) {
        // A run is closed only after it has reached its share, so a register is never split and a
        // run may exceed the share by part of its last register. Without registers there are no
        // runs at all.
        if (runs.empty() || bytes >= runBytes) {
            runs.push_back({i, 0});
            bytes = 0;
        }
        ++runs.back().count;
        bytes += qsizetype(registers.at(i).size());
    }
    return runs;
}

} // namespace

// The document is kept beside the stream because refuse() goes back to its text to work out the
// line and column.
registerMapReader::registerMapReader(const QByteArray &xml, const QString &file)
    : d_document(xml), d_stream(xml), d_file(file)
{ }

registerMapResult_t registerMapReader::read()
{
    // Overlaps are looked for only in a document read to its end without a refusal, as the check
    // needs the complete list of registers.
    if (readDocument())
        checkOverlaps();
    if (d_refusal)
        return {std::nullopt, d_refusal};
    return {finishedMap(), std::nullopt};
}

// Each run of registers is parsed wrapped in the root's tags, so that its names bind as in the
// document.
std::optional<registerMap_t> registerMapReader::readInParallel(const QByteArray &xml,
                                                               const QString &file)
{
    const std::optional<registerLayout_t> layout = registerLayoutOf(xml);
    if (!layout)
        return std::nullopt;
    registerMapReader skeleton(layout->skeleton, file);
    // Having a list here, even an empty one, switches readAddressBlock() from reading registers to
    // noting their contexts.
    skeleton.d_skeletonRegisters.emplace();
    if (!skeleton.readDocument()
        || skeleton.d_skeletonRegisters->size() != layout->registers.size())
        return std::nullopt;

    const std::vector<run_t> runs = runsOf(layout->registers, xml.size());
    // A run is read plainly where it can be, and by QXmlStreamReader wrapped in the root's tags,
    // so that its names bind as in the document, where it cannot.
    const auto readRun = [&](const run_t &run) -> std::optional<QList<placedRegister_t>> {
        const QList<registerContext_t> contexts =
            skeleton.d_skeletonRegisters->mid(run.first, run.count);
        // This reader has no document, so it could not place a refusal. That does no harm here, as
        // a failed plain reading is dropped and the run is tried again below.
        registerMapReader plain({}, file);
        if (plain.readRegistersPlainly(*layout, run.first, contexts))
            return std::move(plain.d_registers);
        QByteArray wrapped = layout->rootStartTag;
        for (qsizetype i = run.first; i < run.first + run.count; ++i) {
            const std::string_view text = layout->registers.at(i);
            // The skeleton pass vouches only for namespaces declared on the root. The search is a
            // plain one for the letters, so the word in a description also sends the whole
            // document to the sequential reader.
            if (text.find("xmlns") != std::string_view::npos)
                return std::nullopt;
            wrapped.append(text.data(), qsizetype(text.size()));
        }
        wrapped.append(layout->rootEndTag);
        registerMapReader reader(wrapped, file);
        if (!reader.readRegistersAlone(contexts))
            return std::nullopt;
        return std::move(reader.d_registers);
    };
    // A single run is read on the calling thread. With several, blockingMapped() returns the
    // results in the order of the runs, which keeps the joined registers in file order.
    std::vector<std::optional<QList<placedRegister_t>>> read =
        runs.size() == 1
            ? std::vector{readRun(runs.front())}
            : QtConcurrent::blockingMapped<std::vector<std::optional<QList<placedRegister_t>>>>(
                runs, readRun);
    for (std::optional<QList<placedRegister_t>> &registers : read) {
        // One run that could not be read gives up the whole attempt, as a map must never lack
        // registers silently.
        if (!registers)
            return std::nullopt;
        skeleton.d_registers.append(*std::move(registers));
    }
    // Registers of different runs meet here for the first time, so overlaps can only be checked
    // now. The positions noted in the runs count from the start of a piece and not of the
    // document, so a refusal made from them would point to the wrong line: it is dropped, and
    // read() finds it again with the right place.
    skeleton.checkOverlaps();
    if (skeleton.d_refusal)
        return std::nullopt;
    return skeleton.finishedMap();
}

// The component, then what follows it, which must be well-formed too; false once refused.
bool registerMapReader::readDocument()
{
    readComponent();
    return readToEnd();
}

// Reads on past the part that was of interest, since an error after it still makes the document
// invalid. The loop ends on an error as well as at the end of the document.
bool registerMapReader::readToEnd()
{
    QXmlStreamReader &xml = d_stream.reader();
    while (!xml.atEnd())
        xml.readNext();
    // A refusal already made stays, as it tells more than the stream's error. QXmlStreamReader
    // counts lines from 1 but columns from 0, hence the added 1.
    if (!d_refusal && xml.hasError())
        d_refusal = registerMapRefusal_t{d_file, xml.lineNumber(), xml.columnNumber() + 1,
                                         xml.errorString()};
    return !d_refusal;
}

// Moves the registers and the map out of the reader, so it can be called only once and after
// checkOverlaps(), which still needs d_registers. The registers must end in offset order because
// registerMap_t::at() searches them by halving.
registerMap_t registerMapReader::finishedMap()
{
    d_map.registers.reserve(d_registers.size());
    for (placedRegister_t &placed : d_registers)
        d_map.registers.append(std::move(placed.entry));
    const auto byOffset = [](const cardRegister_t &a, const cardRegister_t &b) {
        return a.offset < b.offset;
    };
    // Most files list them in offset order already.
    if (!std::is_sorted(d_map.registers.cbegin(), d_map.registers.cend(), byOffset))
        std::stable_sort(d_map.registers.begin(), d_map.registers.end(), byOffset);
    d_map.file = d_file;
    return std::move(d_map);
}

// Registers of the layout from `first` on, each read by a plain cursor of its own.
bool registerMapReader::readRegistersPlainly(const registerLayout_t &layout, qsizetype first,
                                             const QList<registerContext_t> &contexts)
{
    for (qsizetype i = 0; i < contexts.size(); ++i) {
        plainXmlCursor cursor(layout.registers.at(first + i), layout.ipxactPrefixes,
                              layout.otherPrefixes);
        d_xml = &cursor;
        // After the register nothing else may follow in its text; otherwise the layout cut it
        // wrongly and the run counts as unread.
        const bool read = readRegisterAlone(contexts.at(i)) && !nextChild() && cursor.atEnd();
        // The cursor lives only for this turn of the loop, so d_xml must leave it before it is
        // destroyed, on failure too.
        d_xml = &d_stream;
        if (!read)
            return false;
    }
    return true;
}

// A run of registers alone in a root element, each read with its block's context.
bool registerMapReader::readRegistersAlone(const QList<registerContext_t> &contexts)
{
    // Steps into the root element that was wrapped around the run.
    if (!nextChild())
        return false;
    for (const registerContext_t &context : contexts) {
        if (!readRegisterAlone(context))
            return false;
    }
    // There must be exactly as many registers as contexts, and what closes the root must be
    // well-formed too.
    return !nextChild() && readToEnd();
}

// Moves on to the next child, which must be a register, and reads it as if its address block had
// just been read. False when it is missing or was refused.
bool registerMapReader::readRegisterAlone(const registerContext_t &context)
{
    if (!nextChild() || !is(u"register"))
        return false;
    readRegister(context.base, context.access);
    return !stopped();
}

QString registerMapReader::text()
{
    return d_xml->text();
}

// Words are read again and again into one string, which keeps its room.
const QString &registerMapReader::readWord()
{
    d_xml->readText(d_word);
    return d_word;
}

std::optional<quint64> registerMapReader::number()
{
    // Noted before the text is read, because reading moves the cursor on and a refusal is to point
    // to the start tag.
    const position_t at = d_xml->elementEnd();
    const QString &written = readWord();
    const std::optional<quint64> value = ipxactNumber(written);
    // Read to its end tag, the reader names the element still.
    if (!value && !stopped())
        refuse(at,
               QStringLiteral("The %1 \"%2\" is not a number.").arg(d_xml->localName(), written));
    return value;
}

// Looks the element's text up in a table of names; the match is exact, including case. An unknown
// word is refused and gives nothing, so callers fall back on their earlier value only to finish
// their step.
template <typename Value, size_t N>
std::optional<Value> registerMapReader::keyword(const std::pair<const char *, Value> (&names)[N])
{
    const position_t at = d_xml->elementEnd();
    const QString &written = readWord();
    for (const auto &[name, value] : names) {
        if (written == QLatin1String(name))
            return value;
    }
    if (!stopped())
        refuse(at, QStringLiteral("The %1 \"%2\" is not one the description format knows.")
                       .arg(d_xml->localName(), written));
    return std::nullopt;
}

// The line and column (from 1) of the start tag that ends at `at`: no '<' can stand inside it.
void registerMapReader::refuse(position_t at, const QString &reason)
{
    // Only the first refusal counts; later ones are mostly consequences of it.
    if (d_refusal)
        return;
    // Positions count characters while the document is held in bytes, and a letter such as "é"
    // takes two bytes in UTF-8, so the text is decoded before it is cut.
    const QString before = QString::fromUtf8(d_document).left(qsizetype(at));
    const qsizetype tag = std::max<qsizetype>(before.lastIndexOf(u'<'), 0);
    const qint64 line = before.first(tag).count(u'\n') + 1;
    // With the last newline at index 10 and the tag at 14 the column is 4. On the first line no
    // newline is found, which gives -1, so a tag at index 0 has column 1.
    const qint64 column = tag - before.lastIndexOf(u'\n', tag);
    d_refusal = registerMapRefusal_t{d_file, line, column, reason};
    d_xml->stop(reason);
}

void registerMapReader::readComponent()
{
    // Without a root element there is nothing to refuse here: the stream's own error is reported
    // by readToEnd().
    if (!nextChild())
        return;
    if (!is(u"component")) {
        refuse(d_xml->elementEnd(),
               QStringLiteral("The file holds no IP-XACT 2014 component (%1 in "
                              "the namespace %2) but a %3 element.")
                   .arg(QStringLiteral("component"), ipxactNamespace, d_xml->qualifiedName()));
        return;
    }
    // In this loop and those below, each branch either consumes its element entirely or refuses
    // it. A branch that did neither would leave nextChild() inside the element, and its children
    // would be taken for siblings.
    while (nextChild()) {
        if (is(u"name"))
            d_map.name = text();
        else if (is(u"description"))
            d_map.description = text();
        else if (is(u"memoryMaps"))
            readMemoryMaps();
        else
            d_xml->skipElement();
    }
}

void registerMapReader::readMemoryMaps()
{
    while (nextChild()) {
        if (is(u"memoryMap"))
            readMemoryMap();
        else
            d_xml->skipElement();
    }
}

void registerMapReader::readMemoryMap()
{
    while (nextChild()) {
        if (is(u"addressBlock")) {
            readAddressBlock();
        } else if (is(u"addressUnitBits")) {
            const position_t at = d_xml->elementEnd();
            const std::optional<quint64> bits = number();
            // A value that is no number has been refused by number() already. Without the element
            // nothing is checked, and the offsets count as 16-bit words all the same.
            if (bits && *bits != addressUnitBits)
                refuse(at, QStringLiteral("The address unit is %1 bits: the card's registers are "
                                          "addressed in 16-bit words.")
                               .arg(*bits));
        } else {
            d_xml->skipElement();
        }
    }
}

// The block's base address and access come before its registers.
void registerMapReader::readAddressBlock()
{
    // What holds for a block that gives neither. Both values apply only to the registers that
    // follow them, so a base address placed after a register would not reach it.
    quint64 base = 0;
    registerAccess access = registerAccess::readWrite;
    while (nextChild()) {
        if (is(u"baseAddress")) {
            base = number().value_or(0);
        } else if (is(u"access")) {
            access = keyword(accessNames).value_or(access);
        } else if (is(u"register") && d_skeletonRegisters) {
            // The register is empty in a skeleton; only the values it would inherit at this point
            // are kept, one entry for each register in file order.
            d_skeletonRegisters->append({base, access});
            d_xml->skipElement();
        } else if (is(u"register")) {
            readRegister(base, access);
        } else if (is(u"registerFile")) {
            refuse(d_xml->elementEnd(), QStringLiteral("Register files are not read: list the "
                                                       "registers in the address block itself."));
        } else {
            d_xml->skipElement();
        }
    }
}

// A register's size and access come before its fields.
void registerMapReader::readRegister(quint64 base, registerAccess blockAccess)
{
    placedRegister_t placed{{}, d_xml->elementEnd()};
    cardRegister_t &entry = placed.entry;
    // The block's access holds until the register gives its own; the fields in turn inherit
    // whichever is in force when they are read.
    entry.access = blockAccess;
    std::optional<quint64> offset;
    std::optional<quint64> size;
    position_t sizeAt = 0;
    // The same list serves one register after another, so it must be emptied first, or the fields
    // of the previous one would show up here.
    QList<placedField_t> &fields = d_fields;
    fields.clear();
    while (nextChild()) {
        if (is(u"name")) {
            entry.name = text();
        } else if (is(u"description")) {
            entry.description = text();
        } else if (is(u"addressOffset")) {
            offset = number();
        } else if (is(u"size")) {
            sizeAt = d_xml->elementEnd();
            size = number();
        } else if (is(u"access")) {
            entry.access = keyword(accessNames).value_or(entry.access);
        } else if (is(u"field")) {
            if (std::optional<placedField_t> field = readField(entry.access))
                fields.append(*std::move(field));
        } else if (is(u"dim")) {
            refuse(d_xml->elementEnd(),
                   QStringLiteral("Register arrays (dim) are not read: list each "
                                  "register of the array."));
        } else {
            d_xml->skipElement();
        }
    }
    // After a refusal the values may be incomplete, and checking them would only judge a register
    // that was not fully read.
    if (stopped())
        return;
    if (!offset || !size) {
        refuse(placed.at, QStringLiteral("The register %1 gives no %2.")
                              .arg(entry.name, offset ? QStringLiteral("size")
                                                      : QStringLiteral("addressOffset")));
        return;
    }
    // Beyond the rule itself, this keeps registers to whole words for wordsOf() and to at most 64
    // bits for the masks.
    if (*size != 16 && *size != 32 && *size != 64) {
        refuse(sizeAt, QStringLiteral("The register %1 is %2 bits wide: the carrier's registers "
                                      "are 16, 32 or 64 bits wide.")
                           .arg(entry.name)
                           .arg(*size));
        return;
    }
    entry.size = unsigned(*size);
    if (*offset > 0xFFFFFFFFu - base) {
        refuse(placed.at, QStringLiteral("The register %1 lies beyond the 32-bit address range.")
                              .arg(entry.name));
        return;
    }
    entry.offset = quint32(base + *offset);
    // Has to come before composeReset(), which shifts by the bit offsets: only fields inside the
    // register are sure to have an offset below 64.
    checkFieldsOf(placed, fields);
    if (stopped())
        return;
    composeReset(entry, fields);
    entry.fields.reserve(fields.size());
    // The positions and reset masks served the checks and are left behind; only the fields
    // themselves go into the map, in bit order.
    for (placedField_t &field : fields)
        entry.fields.append(std::move(field.field));
    d_registers.append(std::move(placed));
}

// Reads one field, starting from the register's access. Nothing is returned once anything in it
// was refused, so the register's list holds only fields that passed checkField().
std::optional<registerMapReader::placedField_t>
registerMapReader::readField(registerAccess registerAccess)
{
    placedField_t placed;
    placed.at = d_xml->elementEnd();
    registerField_t &field = placed.field;
    field.access = registerAccess;
    std::optional<quint64> offset;
    std::optional<quint64> width;
    while (nextChild()) {
        if (is(u"name"))
            field.name = text();
        else if (is(u"description"))
            field.description = text();
        else if (is(u"bitOffset"))
            offset = number();
        else if (is(u"bitWidth"))
            width = number();
        else if (is(u"access"))
            field.access = keyword(accessNames).value_or(field.access);
        else if (is(u"resets"))
            readResets(placed);
        else if (is(u"enumeratedValues"))
            readEnumeratedValues(placed);
        else if (is(u"modifiedWriteValue"))
            field.modifiedWrite = keyword(modifiedWriteNames).value_or(field.modifiedWrite);
        else if (is(u"readAction"))
            field.readAction = keyword(readActionNames).value_or(field.readAction);
        else
            d_xml->skipElement();
    }
    if (stopped())
        return std::nullopt;
    if (!offset || !width || *width == 0 || *width > 64) {
        refuse(placed.at,
               !offset  ? QStringLiteral("The field %1 gives no bitOffset.").arg(field.name)
               : !width ? QStringLiteral("The field %1 gives no bitWidth.").arg(field.name)
                        : QStringLiteral("The field %1 is %2 bits wide: a field is 1 "
                                         "to 64 bits wide.")
                              .arg(field.name)
                              .arg(*width));
        return std::nullopt;
    }
    // The cap keeps a huge offset from wrapping into a valid one when narrowed: 2^32 would become
    // bit 0. At 64 the field still ends beyond the widest register, as its width is at least 1, so
    // checkFieldsOf() refuses it.
    field.bitOffset = unsigned(std::min<quint64>(*offset, 64));
    field.bitWidth = unsigned(*width);
    checkField(placed);
    if (stopped())
        return std::nullopt;
    return placed;
}

// The reset without a resetTypeRef is the hard reset, the one a card reset gives.
void registerMapReader::readResets(placedField_t &field)
{
    while (nextChild()) {
        if (!is(u"reset") || d_xml->hasAttribute(QLatin1StringView("resetTypeRef"))) {
            d_xml->skipElement();
            continue;
        }
        // Kept for checkField(), which can judge the value only once the width is known, and the
        // width may come after the resets.
        field.resetAt = d_xml->elementEnd();
        while (nextChild()) {
            if (is(u"value"))
                field.field.reset = number();
            else if (is(u"mask"))
                field.resetMask = number();
            else
                d_xml->skipElement();
        }
    }
}

void registerMapReader::readEnumeratedValues(placedField_t &field)
{
    while (nextChild()) {
        if (!is(u"enumeratedValue")) {
            d_xml->skipElement();
            continue;
        }
        // Grows in step with the list of values, one position for each, so that checkField() can
        // find a value's start tag by its index.
        field.valuesAt.append(d_xml->elementEnd());
        enumeratedValue_t value;
        while (nextChild()) {
            if (is(u"name"))
                value.name = text();
            else if (is(u"description"))
                value.description = text();
            else if (is(u"value"))
                value.value = number().value_or(0);
            else
                d_xml->skipElement();
        }
        field.field.values.append(value);
    }
}

// The field's reset and enumerated values fit its width.
void registerMapReader::checkField(const placedField_t &placed)
{
    const registerField_t &field = placed.field;
    // A 3-bit field has room for 0x7, so a value of 8 leaves a bit outside it and is refused. The
    // width is known to be 1 to 64 here, as readField() calls this only after testing it.
    const quint64 fits = lowBits(field.bitWidth);
    if (field.reset && (*field.reset & ~fits)) {
        refuse(placed.resetAt,
               QStringLiteral("The reset value %1 does not fit the %2-bit field %3.")
                   .arg(hex(*field.reset))
                   .arg(field.bitWidth)
                   .arg(field.name));
        return;
    }
    for (qsizetype i = 0; i < field.values.size(); ++i) {
        const enumeratedValue_t &value = field.values.at(i);
        if (value.value & ~fits) {
            refuse(placed.valuesAt.at(i),
                   QStringLiteral("The value %1 (%2) does not fit the %3-bit field %4.")
                       .arg(value.name, hex(value.value))
                       .arg(field.bitWidth)
                       .arg(field.name));
            return;
        }
    }
}

// Every field lies inside the register and on bits of its own; the fields end in bit order.
void registerMapReader::checkFieldsOf(const placedRegister_t &placed, QList<placedField_t> &fields)
{
    const cardRegister_t &entry = placed.entry;
    // A 4-bit field at bit 12 ends at 16 and just fits a 16-bit register; a 5-bit one there does
    // not. This goes before the overlap test so that masks are only asked of fields that lie
    // inside the register.
    for (const placedField_t &field : std::as_const(fields)) {
        if (quint64(field.field.bitOffset) + field.field.bitWidth > entry.size) {
            refuse(field.at,
                   QStringLiteral("The field %1 (%2) lies outside the %3-bit register %4.")
                       .arg(field.field.name, bitsText(field.field))
                       .arg(entry.size)
                       .arg(entry.name));
            return;
        }
    }
    // Compares each field with those before it in the file, so the refusal falls on the later of
    // the two. The pairs stay few: each field takes at least one of at most 64 bits, so a clash
    // must come by the 65th field.
    for (qsizetype later = 1; later < fields.size(); ++later) {
        for (qsizetype earlier = 0; earlier < later; ++earlier) {
            const registerField_t &a = fields.at(earlier).field;
            const registerField_t &b = fields.at(later).field;
            if (a.mask() & b.mask()) {
                refuse(fields.at(later).at,
                       QStringLiteral("The field %1 (%2) overlaps the field %3 (%4) of the "
                                      "register %5.")
                           .arg(b.name, bitsText(b), a.name, bitsText(a), entry.name));
                return;
            }
        }
    }
    // Sorted only now, because the loop above depends on file order. No two fields start at the
    // same bit any more, so the order is unambiguous.
    std::sort(fields.begin(), fields.end(), [](const placedField_t &a, const placedField_t &b) {
        return a.field.bitOffset < b.field.bitOffset;
    });
}

// The register's reset value is what its fields' resets give, on the bits they give.
void registerMapReader::composeReset(cardRegister_t &entry, const QList<placedField_t> &fields)
{
    quint64 value = 0;
    quint64 mask = 0;
    for (const placedField_t &placed : fields) {
        const registerField_t &field = placed.field;
        if (!field.reset)
            continue;
        // A reset without a mask gives all the bits of its field. For a 4-bit field at bit 8 with
        // reset 0x5 and mask 0x3, `given` is 0x3, the value inserted is 0x1 and the register's
        // mask gains 0x300.
        const quint64 given = placed.resetMask.value_or(~quint64{0}) & lowBits(field.bitWidth);
        value = field.insert(value, *field.reset & given);
        mask |= given << field.bitOffset;
    }
    // The mask and not the value decides: a reset of 0 is still a known reset, while without any
    // given bits the entry keeps its initial state.
    if (mask == 0)
        return;
    entry.reset = value;
    entry.resetMask = mask;
}

// Registers take their width's words from their offset on, and share none.
void registerMapReader::checkOverlaps()
{
    // Indexes are sorted instead of the registers, so that d_registers stays in file order and an
    // index tells which register comes later in the file.
    QList<qsizetype> byOffset(d_registers.size());
    std::iota(byOffset.begin(), byOffset.end(), 0);
    std::stable_sort(byOffset.begin(), byOffset.end(), [this](qsizetype a, qsizetype b) {
        return d_registers.at(a).entry.offset < d_registers.at(b).entry.offset;
    });
    // Comparing neighbours is enough: if each register ends before the next one starts, no two
    // further apart can meet.
    for (qsizetype i = 1; i < byOffset.size(); ++i) {
        const placedRegister_t &low = d_registers.at(byOffset.at(i - 1));
        const placedRegister_t &high = d_registers.at(byOffset.at(i));
        // A 32-bit register at 0x10 takes 0x10 and 0x11, so the next may start at 0x12 but not at
        // 0x11. The sum is made in 64 bits so that it cannot wrap at the top of the address range.
        if (quint64(low.entry.offset) + wordsOf(low.entry) <= high.entry.offset)
            continue;
        // The one further down the file is the one that does not fit.
        const bool highLater = byOffset.at(i) > byOffset.at(i - 1);
        const placedRegister_t &offending = highLater ? high : low;
        const placedRegister_t &other = highLater ? low : high;
        refuse(offending.at, QStringLiteral("The register %1 at %2 overlaps the register %3 at %4.")
                                 .arg(offending.entry.name, hex(offending.entry.offset),
                                      other.entry.name, hex(other.entry.offset)));
        return;
    }
}
