/*
 * Parses the written form of a traced call back into a callRecord_t, and a CSV trace into rows.
 * readTraceCsv checks the header, then reads the sequence, status and call text of each record;
 * the status is needed first because it decides whether results are expected. readCallText finds
 * the entry by its name and lets readItems walk that entry's item list, where the item's format
 * picks the reader that consumes its piece from a callScanner. Values land in the record as they
 * are read, since later items depend on earlier ones. A piece that does not fit fails the whole
 * attempt.
 */
#include "framework/trace/callReading.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string>

#include "framework/trace/callText.h"
#include "framework/trace/csvText.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/trace/itemTexts.h"
#include "framework/trace/visaAttributes.h"
#include "platform/carrierRecord.h"
#include "platform/facts/entryFacts.h"
#include "platform/facts/groupNaming.h"

namespace {

// Reads a call's text from the front, one piece at a time; every reader leaves the text as it was
// when it finds no such piece.
class callScanner
{
public:
    // A quoted text ends at the first quote a separator follows, after `closingsPassed[i]` such
    // quotes for the i-th text: the reader tries each until the whole call reads.
    callScanner(std::string_view text, std::array<int, 2> closingsPassed)
        : d_rest(text), d_closingsPassed(closingsPassed)
    { }

    bool atEnd() const { return d_rest.empty(); }

    bool take(std::string_view literal)
    {
        if (!d_rest.starts_with(literal))
            return false;
        d_rest.remove_prefix(literal.size());
        return true;
    }

    std::optional<quint64> hex()
    {
        // from_chars does not accept a "0x" prefix, so it is required here and then skipped by
        // number().
        if (!d_rest.starts_with("0x"))
            return std::nullopt;
        return number<quint64>(2, 16);
    }

    std::optional<qint64> decimal() { return number<qint64>(0); }

    std::optional<double> real() { return number<double>(0); }

    // What stands before the next separator: ", ", ")" or the end.
    std::string_view token()
    {
        // A separator that is not found counts as npos, the largest value, so min picks the nearer
        // one, or the whole rest when neither is there. "CTRL) -> 0x1" gives "CTRL"; the separator
        // stays for the caller.
        const std::size_t end = std::min(d_rest.find(", "), d_rest.find(')'));
        const std::string_view piece = d_rest.substr(0, end);
        d_rest.remove_prefix(piece.size());
        return piece;
    }

    std::optional<std::string_view> quoted()
    {
        // There is a count of quotes to pass for two texts only, so a third text in one call is
        // not read.
        if (!d_rest.starts_with('"') || d_texts == int(d_closingsPassed.size()))
            return std::nullopt;
        // For the text "a", b", 0x1) a count of 0 stops at the quote after a and yields a; a count
        // of 1 passes that quote and yields a", b instead.
        int passing = d_closingsPassed[std::size_t(d_texts++)];
        for (std::size_t close = d_rest.find('"', 1); close != std::string_view::npos;
             close = d_rest.find('"', close + 1)) {
            const std::string_view after = d_rest.substr(close + 1);
            const bool closing = after.empty() || after.starts_with(", ") || after.starts_with(')');
            if (closing && passing-- == 0) {
                const std::string_view text = d_rest.substr(1, close - 1);
                d_rest = after;
                return text;
            }
        }
        return std::nullopt;
    }

private:
    // The number written after the first `skip` characters, in from_chars' own form.
    template <class Number, class... Base>
    std::optional<Number> number(std::size_t skip, Base... base)
    {
        // from_chars skips no blanks and takes no plus sign. A number too large for the type is a
        // fault, and the text is then left unconsumed.
        Number value{};
        const char *const from = d_rest.data() + skip;
        const auto [end, fault] =
            std::from_chars(from, d_rest.data() + d_rest.size(), value, base...);
        if (fault != std::errc() || end == from)
            return std::nullopt;
        d_rest.remove_prefix(std::size_t(end - d_rest.data()));
        return value;
    }

    std::string_view d_rest;
    std::array<int, 2> d_closingsPassed;
    int d_texts = 0;
};

const entryFact &factOf(tracedEntry entry)
{
    // The table is indexed by the enum's value, and entryNamed turns an index back into the enum,
    // so the order of the two must agree.
    return tracedEntryFacts()[std::size_t(entry)];
}

bool keepsTwoTexts(const entryFact &entry)
{
    const auto items = entry.itemList();
    return std::any_of(items.begin(), items.end(),
                       [](const entryItem &item) { return item.slot == entrySlot::t1; });
}

// The record being read back: its numbers and texts as they are found.
struct readCall
{
    // Zeroed at the start, so that slots without a written item hold 0 and unused text bytes are 0
    // as well; callRecord_t::repeats compares those bytes too.
    callRecord_t call{};
    std::string texts[2];
    bool cut[2] = {};
    bool textRead = false;

    void setValue(entrySlot slot, quint64 value)
    {
        // A slot that is no argument is passed over: its reader has already put the content into
        // the record or the texts.
        if (isArgument(slot))
            call.arguments[argumentIndex(slot)] = value;
    }

    quint64 value(entrySlot slot) const
    {
        return isArgument(slot) ? call.arguments[argumentIndex(slot)] : 0;
    }

    // A text the writer cut ends in "..." after exactly the room it had.
    bool setText(entrySlot slot, std::string_view text, std::size_t room)
    {
        const int index = slot == entrySlot::t1 ? 1 : 0;
        textRead = true;
        // With a room of 28 a cut text shows 27 characters and "...", 30 in total, and 30 - 3
        // equals 28 - 1. A shorter text that merely ends in dots keeps them as its own.
        cut[index] = text.ends_with("...") && text.size() - 3 == room - 1;
        texts[index] = std::string(cut[index] ? text.substr(0, text.size() - 3) : text);
        // A text that would not fit with its NUL cannot have come from a record. Refusing it also
        // makes readCallText go on to another choice of closing quotes.
        return texts[index].size() < room;
    }

    // Buffer elements, read into the room the texts share, are left as they are.
    void finishTexts(const entryFact &entry)
    {
        // Without this return setText would write an empty text over the first buffer element.
        if (!textRead)
            return;
        if (keepsTwoTexts(entry))
            call.setTexts(texts[0].c_str(), texts[0].size(), texts[1].c_str(), texts[1].size());
        else
            call.setText(texts[0].c_str(), texts[0].size());
        // Set after the copies, because setText and setTexts work the flags out anew, and the
        // shortened texts fit their room and would give 0.
        call.truncated = quint8((cut[0] ? 1 : 0) | (cut[1] ? 2 : 0));
    }
};

std::optional<quint64> readWord(callScanner &s, std::initializer_list<const char *> words)
{
    // The position in the list is the value read: "on" in {"off", "on"} gives 1. The first word
    // that matches the front of the text wins, so a word must not stand after one that is its own
    // beginning.
    quint64 index = 0;
    for (const char *word : words) {
        if (s.take(word))
            return index;
        ++index;
    }
    return std::nullopt;
}

// A named choice, or the fallback word and a decimal number ("group 17").
std::optional<quint64> readNamedOr(callScanner &s, const char *fallback,
                                   const std::optional<quint64> &named)
{
    // The named choice was evaluated as an argument, so the scanner already stands behind the name
    // when there was one.
    if (named)
        return named;
    if (!s.take(fallback) || !s.take(" "))
        return std::nullopt;
    const auto number = s.decimal();
    return number ? std::optional<quint64>(quint64(*number)) : std::nullopt;
}

// The next token as `lookup` numbers it, taken only when the lookup knows it.
template <class Lookup>
std::optional<quint64> takeNamed(callScanner &s, Lookup lookup)
{
    // Looks ahead on a copy, so that an unknown name leaves the text in place for the fallback
    // form.
    callScanner probe = s;
    const std::optional<quint64> found = lookup(probe.token());
    if (found)
        s = probe;
    return found;
}

std::optional<quint64> readDecimal(callScanner &s)
{
    const auto number = s.decimal();
    // A negative number becomes its 64-bit two's complement, -1 all one bits, as a signed argument
    // does when setArguments casts it.
    return number ? std::optional<quint64>(quint64(*number)) : std::nullopt;
}

// Groups are named uniquely but for the unused ones, which are read by their number only.
std::optional<quint64> groupNamed(std::string_view name)
{
    std::optional<quint64> found;
    for (int group = 0; group < hx_TRIGGER_GROUPS; ++group)
        if (name == groupName(group).name) {
            // A second match means that the name does not tell which group it was; the group then
            // has to be given as "group" and its number.
            if (found)
                return std::nullopt;
            found = quint64(group);
        }
    return found;
}

std::optional<quint64> readGroup(callScanner &s)
{
    return readNamedOr(s, "group", takeNamed(s, groupNamed));
}

std::optional<quint64> readLine(callScanner &s, quint64 group)
{
    // A group outside the table has no line prefix or first number, so its line is read as the
    // plain number.
    if (group >= quint64(hx_TRIGGER_GROUPS))
        return readNamedOr(s, "line", std::nullopt);
    const hx_groupName &naming = groupName(int(group));
    if (!s.take(naming.linePrefix) || !s.take(" "))
        return std::nullopt;
    const auto number = s.decimal();
    if (!number || *number < naming.firstLine)
        return std::nullopt;
    return quint64(*number - naming.firstLine);
}

std::optional<quint64> readSourceLine(callScanner &s, quint64 group)
{
    const auto clockLineNamed = [](std::string_view name) -> std::optional<quint64> {
        for (int line = 0; line < hx_CLOCK_LINES; ++line)
            if (name == hx_clockLineNames[line])
                return quint64(line);
        return std::nullopt;
    };
    // A clock line without a name of its own falls through to the group's usual line form below.
    if (group == quint64(hx_CLOCK_GROUP))
        if (const auto line = takeNamed(s, clockLineNamed))
            return line;
    if (group == quint64(hx_ALARM_GROUP))
        return readNamedOr(s, "Alarm", std::nullopt);
    return readLine(s, group);
}

std::optional<quint64> readLayout(callScanner &s, int width)
{
    // The copy matters when "Double " or "Quadro " is followed by neither direction: the fallback
    // then still sees the text from its start.
    callScanner probe = s;
    if (probe.take(width == 32 ? "Double " : "Quadro ")) {
        if (probe.take("Width")) {
            s = probe;
            return quint64(hx_LAYOUT_WIDTH);
        }
        if (probe.take("Height")) {
            s = probe;
            return quint64(hx_LAYOUT_HEIGHT);
        }
    }
    return readNamedOr(s, "layout", std::nullopt);
}

std::optional<quint64> readDoubleBits(callScanner &s, std::string_view unit)
{
    const auto value = s.real();
    if (!value || !s.take(unit))
        return std::nullopt;
    // The argument keeps the bit pattern, not a converted integer: 1.5 becomes 0x3FF8000000000000.
    return std::bit_cast<quint64>(*value);
}

std::optional<quint64> readElements(callScanner &s, readCall &r, quint64 count, int width)
{
    if (!s.take("{"))
        return std::nullopt;
    const int bytes = width / 8;
    // The count comes from an argument read earlier. At most four elements are in the text however
    // large the buffer was.
    const int shown = int(std::min<quint64>(count, callRecord_t::shownElements));
    for (int i = 0; i < shown; ++i) {
        if (i > 0 && !s.take(", "))
            return std::nullopt;
        const auto element = s.hex();
        if (!element)
            return std::nullopt;
        // The elements are packed at their own width, which is how callRecord_t::element finds
        // them: the third 16-bit element lies at bytes 4 and 5.
        std::memcpy(r.call.text + std::size_t(i) * std::size_t(bytes), &*element,
                    std::size_t(bytes));
    }
    // The ending must agree with the count: 6 elements show four and then ", ...}", while 4 or
    // fewer close with "}" at once.
    if (!s.take(count > quint64(shown) ? ", ...}" : "}"))
        return std::nullopt;
    // Only reports success; the elements themselves are already in the record's text.
    return 0;
}

// "address 0x10", or the address and the register's name: "0x0010 CTRL" (any card's namer, or
// none, may have written the trace).
std::optional<quint64> readRegisterAddress(callScanner &s)
{
    if (s.take("address "))
        return s.hex();
    const auto address = s.hex();
    // The name behind the address must be there but is not checked against a list; only the number
    // is kept.
    if (!address || !s.take(" ") || s.token().empty())
        return std::nullopt;
    return address;
}

std::optional<quint64> readAttribute(callScanner &s)
{
    if (const auto attribute = takeNamed(s, attributeNamed))
        return attribute;
    if (!s.take("attribute "))
        return std::nullopt;
    return s.hex();
}

std::optional<quint64> readText(callScanner &s, readCall &r, const entryFact &entry, entrySlot slot)
{
    const auto text = s.quoted();
    // A call that can hold two texts gives each of them half the room, even when one is short.
    const std::size_t room = keepsTwoTexts(entry) ? callRecord_t::halfText : callRecord_t::textSize;
    if (!text || !r.setText(slot, *text, room))
        return std::nullopt;
    return 0;
}

std::optional<quint64> readAttributeValue(callScanner &s, readCall &r, const entryFact &entry,
                                          quint64 attribute)
{
    // The attribute read before this item decides the form of its value, so the attribute must
    // stand earlier in the item list.
    switch (visaAttributeKind(ViAttr(attribute))) {
    case visaValue::text: return readText(s, r, entry, entrySlot::t0);
    case visaValue::signed16: {
        const auto value = s.decimal();
        return value ? std::optional<quint64>(quint64(*value)) : std::nullopt;
    }
    case visaValue::pointer: return readWord(s, {"null", "the carrier session record"});
    case visaValue::unsigned32: return s.hex();
    case visaValue::interfaceType: {
        const auto type = readDecimal(s);
        // The word in brackets only explains the number, so it is consumed and dropped.
        if (type && s.take(" ("))
            s.token(), s.take(")");
        return type;
    }
    }
    return std::nullopt;
}

std::optional<quint64> readValueAfterName(callScanner &s, const entryItem &item)
{
    if (!s.take(item.name) || !s.take(" "))
        return std::nullopt;
    return s.hex();
}

// One item's value in its format; what the record keeps of it outside its slot (a text, buffer
// elements) goes straight into the record.
std::optional<quint64> readItemValue(callScanner &s, readCall &r, const entryFact &entry,
                                     const entryItem &item)
{
    // Taken from what has been read so far: an item that refers to another one (a count, a group,
    // an attribute) must come after it, otherwise it sees 0.
    const quint64 related = r.value(item.related);
    switch (item.format) {
    case slotFormat::registerAddress: return readRegisterAddress(s);
    case slotFormat::hex:
    case slotFormat::hex4:
    case slotFormat::hex8:
    case slotFormat::accessValue:
    case slotFormat::session:
    case slotFormat::status: return s.hex();
    case slotFormat::decimal: return readDecimal(s);
    case slotFormat::decimal32: {
        const auto value = s.decimal();
        // Goes through 32 bits so that the upper half stays clear: -1 becomes 0xFFFFFFFF, not 64
        // one bits. Layouts below are kept the same way.
        return value ? std::optional<quint64>(quint64(quint32(qint32(*value)))) : std::nullopt;
    }
    case slotFormat::milliseconds: {
        const auto value = readDecimal(s);
        return value && s.take(" ms") ? value : std::nullopt;
    }
    case slotFormat::volts: return readDoubleBits(s, " V");
    case slotFormat::real: return readDoubleBits(s, "");
    case slotFormat::runs: {
        const auto value = readDecimal(s);
        // The word must agree with the number, "1 run" but "2 runs"; a leftover "s" would fail the
        // call at its next separator.
        return value && s.take(*value == 1 ? " run" : " runs") ? value : std::nullopt;
    }
    case slotFormat::optionalSession:
        if (s.take("no ") && s.take(item.name))
            return 0;
        return s.hex();
    case slotFormat::accessMode:
        if (s.take("no lock"))
            return quint64(VI_NO_LOCK);
        return readValueAfterName(s, item);
    case slotFormat::attribute: return readAttribute(s);
    case slotFormat::attributeValue: return readAttributeValue(s, r, entry, related);
    case slotFormat::given: {
        // The text tells only whether the thing was given, so the slot gets 1 or 0 and not the
        // original value.
        const bool absent = s.take("no ");
        if (!s.take(item.name))
            return std::nullopt;
        return absent ? 0 : 1;
    }
    case slotFormat::onOff: return readWord(s, {"off", "on"});
    case slotFormat::pointer: return readWord(s, {"null", "a pointer"});
    case slotFormat::text:
    case slotFormat::askedText: return readText(s, r, entry, item.slot);
    case slotFormat::elements: return readElements(s, r, related, entry.width);
    case slotFormat::layout: {
        const auto layout = readLayout(s, entry.width);
        return layout ? std::optional<quint64>(quint64(quint32(qint32(*layout)))) : std::nullopt;
    }
    case slotFormat::group: return readGroup(s);
    case slotFormat::line: return readLine(s, related);
    case slotFormat::sourceLine: return readSourceLine(s, related);
    case slotFormat::triggerAction:
        return readNamedOr(s, "action", readWord(s, {"deassert", "assert", "pulse"}));
    // "NONE" is 0 and "IRQ 3" is 3, so both forms share one number range.
    case slotFormat::irqLine: return s.take("NONE") ? 0 : readNamedOr(s, "IRQ", std::nullopt);
    case slotFormat::connection: return readWord(s, {"disconnect", "connect"});
    }
    return std::nullopt;
}

// The items in writing order, as writeCall in callText writes them.
bool readItems(callScanner &s, readCall &r, const entryFact &entry)
{
    // Entries that answer no status have their results written whatever the status field holds;
    // for the others a failed status means that no result is looked for.
    const bool resultsKept = !answersStatus(entry.kind) || r.call.succeeded();
    int arguments = 0;
    int results = 0;
    for (const entryItem &item : entry.itemList()) {
        // Whether an item was written can depend on the record, which at this point holds just the
        // items before it. The reading order must therefore stay that of the writer.
        if ((item.result && !resultsKept) || !isItemWritten(r.call, item))
            continue;
        // The first result takes the ")" that closes the arguments along with the arrow. In
        // "readReg16(card 1, address 0x10) -> 0x1234" the separators are nothing, ", " and ") ->
        // ".
        const bool separated = item.result ? s.take(results++ > 0 ? ", " : ") -> ")
                                           : (arguments++ == 0 || s.take(", "));
        if (!separated || (item.named && (!s.take(item.name) || !s.take(" "))))
            return false;
        const auto value = readItemValue(s, r, entry, item);
        if (!value)
            return false;
        // Stored before the next item is read, because that item may look it up as its related
        // value.
        r.setValue(item.slot, *value);
    }
    // With a result the closing bracket has been taken already; without one it is still to come.
    return results > 0 || s.take(")");
}

std::optional<tracedEntry> entryNamed(std::string_view name)
{
    const auto facts = tracedEntryFacts();
    for (std::size_t i = 0; i < facts.size(); ++i)
        if (name == facts[i].name)
            return tracedEntry(i);
    return std::nullopt;
}

std::optional<callRecord_t> readLatin1CallText(const QString &text, ViStatus status)
{
    const QByteArray latin1 = text.toLatin1();
    // The view points into the local byte array, which is enough: the record that comes back holds
    // its own copy of the texts.
    return readCallText(std::string_view(latin1.constData(), std::size_t(latin1.size())), status);
}

// A row of a folded list stands for a run of identical calls: "<call> (<count> calls)".
struct folded_t
{
    std::optional<callRecord_t> call;
    qsizetype count = 1;
};

folded_t readFoldedCall(const QString &text, std::optional<ViStatus> status)
{
    // An unreadable status gives no call but still a count of 1, so the row itself is kept.
    if (!status)
        return {};
    // The whole text is tried as a single call first; the count at the end is looked for only when
    // that fails.
    if (auto call = readLatin1CallText(text, *status))
        return {call, 1};
    static const QRegularExpression run(QStringLiteral("^(.*) \\(([0-9]{1,9}) calls\\)$"));
    const QRegularExpressionMatch match = run.match(text);
    // Nine digits at most, so the conversion cannot overflow. A text without a count gives 0 and
    // is turned away below, as is a "run" of one.
    const qsizetype count = match.hasMatch() ? match.captured(2).toLongLong() : 0;
    // No run is longer than the trace keeps calls.
    if (count < 2 || count > hx4400fp_callTrace::capacity)
        return {};
    if (auto call = readLatin1CallText(match.captured(1), *status))
        return {call, count};
    return {};
}

std::optional<quint64> sequenceOf(const QString &text)
{
    bool ok = false;
    const quint64 sequence = text.toULongLong(&ok);
    return ok ? std::optional<quint64>(sequence) : std::nullopt;
}

} // namespace

std::optional<callRecord_t> readCallText(std::string_view text, ViStatus status)
{
    const std::size_t open = text.find('(');
    const auto entry = entryNamed(text.substr(0, open));
    if (open == std::string_view::npos || !entry)
        return std::nullopt;
    const entryFact &fact = factOf(*entry);
    // A text holding quotes and separators of its own may end at any quote of them.
    const int quotes = int(std::count(text.begin(), text.end(), '"'));
    // Tries the pairs of quotes to pass, from none upwards, and takes the first that reads. The
    // sum is held to the number of quotes in the text: without quotes there is one attempt, with
    // two there are six.
    for (int first = 0; first <= quotes; ++first)
        for (int second = 0; second <= quotes - first; ++second) {
            // Scanner and record are made anew for each attempt, so values from a failed one do
            // not carry over.
            callScanner s(text.substr(open + 1), {first, second});
            readCall r;
            r.call.entry = *entry;
            r.call.status = status;
            // Text left over behind the last item also fails the attempt; this is what exposes a
            // quoted text that was ended too early.
            if (readItems(s, r, fact) && s.atEnd()) {
                r.finishTexts(fact);
                return r.call;
            }
        }
    return std::nullopt;
}

std::optional<ViStatus> readStatusText(const QString &text)
{
    // An empty status field counts as success, like "0".
    if (text.isEmpty() || text == QLatin1String("0"))
        return VI_SUCCESS;
    static const QRegularExpression number(QStringLiteral("^(?:\\S+ \\()?0x([0-9A-F]{8})\\)?$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Read as unsigned and then turned into the signed status: 0xBFFF0015 becomes negative, which
    // is what succeeded() tests, while 0x3FFF0085 stays positive.
    return ViStatus(match.captured(1).toUInt(nullptr, 16));
}

std::optional<std::vector<traceRow_t>> readTraceCsv(const QByteArray &csv, QString *error)
{
    // The caller's error text is written only on failure, and without a check, so the pointer must
    // not be null.
    QString fault;
    const QList<QStringList> records = readCsv(QString::fromUtf8(csv), &fault);
    if (!fault.isEmpty()) {
        *error = QStringLiteral("it is not a CSV file (%1)").arg(fault);
        return std::nullopt;
    }
    if (records.isEmpty() || records.front() != callColumnTitles()) {
        *error = QStringLiteral("it is not a call trace: its first line is not \"%1\"")
                     .arg(callColumnTitles().join(QLatin1Char(',')));
        return std::nullopt;
    }
    std::vector<traceRow_t> rows;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QStringList &fields = records[i];
        // The number of fields is checked before any is indexed. A wrong count or a bad sequence
        // refuses the whole file, whereas a call that cannot be read leaves a row without a call.
        const auto sequence = fields.size() == callColumnCount
                                  ? sequenceOf(fields[int(callColumn::sequence)])
                                  : std::nullopt;
        if (!sequence) {
            *error = QStringLiteral("line %1 is not a call of the trace").arg(i + 1);
            return std::nullopt;
        }
        const folded_t call = readFoldedCall(fields[int(callColumn::call)],
                                             readStatusText(fields[int(callColumn::status)]));
        traceRow_t row{*sequence, fields[int(callColumn::call)], call.call};
        if (row.call)
            row.call->sequence = *sequence;
        // Checked before the rows are added, so the result never grows past the limit, not even by
        // one folded run.
        if (rows.size() + std::size_t(call.count) > maxTraceRows) {
            *error = QStringLiteral("it holds more than %1 calls").arg(maxTraceRows);
            return std::nullopt;
        }
        // A run of 3 calls adds three equal rows; they share the sequence and the folded text of
        // the one record they came from.
        rows.insert(rows.end(), std::size_t(call.count), row);
    }
    return rows;
}
