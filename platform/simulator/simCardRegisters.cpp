/*
 * Turns a card's XML register description into rules for single bits and applies them to the
 * values written to and read from its registers. The descriptions are parsed together on the first
 * lookup; access is inherited from block to register to field, and the result is spread over
 * 16-bit words keyed by address. Writing, reading and resetting then only look those words up, and
 * a word without a rule passes unchanged. The rules cover plane zero alone. Writes and reads
 * return an adjusted value and leave storing or fetching to the caller, while a reset changes the
 * register file itself.
 */
#include "platform/simulator/simCardRegisters.h"

#include <charconv>
#include <string>

#include "platform/simulator/simCardDescriptions.h"

namespace {

// Text of nothing but white space gives an empty view. The result points into the argument's
// characters, which must outlive it.
std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string_view textOf(const simXmlElement *element, std::string_view otherwise = {})
{
    // The fallback stands in for a missing element only; one that is present but blank gives empty
    // text.
    return element ? trimmed(element->text) : otherwise;
}

// The bench's descriptions write their numbers in decimal or 0x hexadecimal.
std::optional<ViUInt64> numberOf(const simXmlElement *element)
{
    if (!element)
        return std::nullopt;
    std::string_view text = textOf(element);
    int base = 10;
    // from_chars does not accept a 0x prefix even in base 16, so it is cut off here.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    ViUInt64 value = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    // The whole text has to be one number: "0x", "12 bits", "-1" and a value beyond 64 bits all
    // give nothing, never a partial result.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

// What one field, or one bit outside all fields, asks of a write, a read and a reset. Without a
// modified kind, a written bit is simply stored.
struct simCardRegisters::Bits
{
    bool readOnly = false;
    bool writeOnly = false;
    std::optional<Modified> modified;
    ViUInt64 reset = 0; // from the field's bit 0
};

namespace {

// The numbers index the outcomes table in writtenWord, so the two must keep the same order.
constexpr std::pair<std::string_view, int> modifiedNames[] = {
    {"oneToClear", 0}, {"oneToSet", 1},     {"oneToToggle", 2}, {"zeroToClear", 3},
    {"zeroToSet", 4},  {"zeroToToggle", 5}, {"clear", 6},       {"set", 7}};

} // namespace

// The map is built once, under the language's guarantee for static locals, and never changes after
// that, so the returned pointer stays valid. A card whose description cannot be used is left out
// and gives nullptr, just like an unknown one.
const simCardRegisters *simCardRegisters::forCard(ViUInt16 cardId)
{
    static const std::map<ViUInt16, simCardRegisters> described = [] {
        std::map<ViUInt16, simCardRegisters> made;
        for (const simCardDescription &description : simCardDescriptions()) {
            if (std::optional<simCardRegisters> registers = fromDescription(description.xml))
                made.emplace(description.cardId, std::move(*registers));
        }
        return made;
    }();
    const auto found = described.find(cardId);
    return found == described.end() ? nullptr : &found->second;
}

// All or nothing: a single register that cannot be understood rejects the whole description, so a
// card never runs on half its rules.
std::optional<simCardRegisters> simCardRegisters::fromDescription(std::string_view xml)
{
    const std::optional<simXmlElement> root = simXmlElement::parse(xml);
    if (!root || root->name != "component")
        return std::nullopt;
    simCardRegisters made;
    const simXmlElement *maps = root->child("memoryMaps");
    // Without memoryMaps the loop runs over an empty list, and the result is a valid set with no
    // rules. The list is a temporary that lives until the loop ends.
    for (const simXmlElement &map : maps ? maps->children : std::vector<simXmlElement>{}) {
        for (const simXmlElement &block : map.children) {
            if (block.name != "addressBlock")
                continue;
            const simXmlElement *baseElement = block.child("baseAddress");
            // A missing base address counts as 0. One that is present but unreadable fails the
            // description as soon as the block has a register.
            const std::optional<ViUInt64> base = baseElement ? numberOf(baseElement) : 0;
            const std::string_view access = textOf(block.child("access"), "read-write");
            for (const simXmlElement &entry : block.children) {
                if (entry.name == "register" && (!base || !made.addRegister(entry, *base, access)))
                    return std::nullopt;
            }
        }
    }
    return made;
}

bool simCardRegisters::addRegister(const simXmlElement &entry, ViUInt64 base,
                                   std::string_view blockAccess)
{
    const std::optional<ViUInt64> offset = numberOf(entry.child("addressOffset"));
    const std::optional<ViUInt64> size = numberOf(entry.child("size"));
    // Size has no default: a register without one, or with anything but 16, 32 or 64 bits, is
    // refused.
    if (!offset || !size || (*size != 16 && *size != 32 && *size != 64))
        return false;
    const ViUInt32 address = ViUInt32(base + *offset);
    const std::string_view registerAccess = textOf(entry.child("access"), blockAccess);
    const auto bitsOf = [](std::string_view access,
                           std::string_view modified) -> std::optional<Bits> {
        Bits bits;
        bits.readOnly = access == "read-only";
        // A writeOnce field is treated as write-only; no count is kept of how often it was
        // written.
        bits.writeOnly = access == "write-only" || access == "writeOnce";
        for (const auto &[name, kind] : modifiedNames) {
            if (modified == name)
                bits.modified = Modified(kind);
        }
        // "modify" means a plain write and sets no kind. A name outside the table fails the
        // register rather than passing as a plain write.
        if (!modified.empty() && modified != "modify" && !bits.modified)
            return std::nullopt;
        return bits;
    };
    ViUInt64 covered = 0;
    for (const simXmlElement &field : entry.children) {
        if (field.name != "field")
            continue;
        const std::optional<ViUInt64> first = numberOf(field.child("bitOffset"));
        const std::optional<ViUInt64> width = numberOf(field.child("bitWidth"));
        std::optional<Bits> bits = bitsOf(textOf(field.child("access"), registerAccess),
                                          textOf(field.child("modifiedWriteValue")));
        // The width is compared with what remains above first, which cannot wrap since first is
        // already known to be below size. In a 16-bit register a field at bit 12 may be 4 wide,
        // but not 5.
        if (!first || !width || *width == 0 || *first >= *size || *width > *size - *first || !bits)
            return false;
        const simXmlElement *resets = field.child("resets");
        const simXmlElement *reset = resets ? resets->child("reset") : nullptr;
        if (reset) {
            const std::optional<ViUInt64> value = numberOf(reset->child("value"));
            const simXmlElement *maskElement = reset->child("mask");
            const std::optional<ViUInt64> mask = maskElement ? numberOf(maskElement) : ~ViUInt64{0};
            if (!value || !mask)
                return false;
            // Without a mask all bits of the value count; with one, the bits outside it reset to
            // 0.
            bits->reset = *value & *mask;
        }
        addBits(address, unsigned(*first), unsigned(*width), *bits);
        // Shifting by 64 is undefined, so a full-width field gets its mask directly. A field of
        // width 4 at bit 8 marks 0xF00.
        covered |= (*width == 64 ? ~ViUInt64{0} : (ViUInt64{1} << *width) - 1) << *first;
    }
    const std::optional<Bits> rest = bitsOf(registerAccess, {});
    if (!rest)
        return false;
    // Bits that no field covers follow the register's own access, with plain writes and a reset of
    // 0.
    for (unsigned bit = 0; bit < *size; ++bit) {
        if (!(covered >> bit & 1))
            addBits(address, bit, 1, *rest);
    }
    return true;
}

// Each address holds 16 bits: bit 20 of a register at 0x10 lands in word 0x11 under mask 0x10. The
// reset value is counted from the field's first bit, hence i there and not bit. Flags are only
// ever added, so overlapping fields combine.
void simCardRegisters::addBits(ViUInt32 offset, unsigned first, unsigned width, const Bits &bits)
{
    for (unsigned i = 0; i < width; ++i) {
        const unsigned bit = first + i;
        Word &word = d_words[offset + bit / 16];
        const ViUInt16 mask = ViUInt16(1u << (bit % 16));
        if (bits.readOnly)
            word.kept |= mask;
        if (bits.writeOnly)
            word.unreadable |= mask;
        if (bits.modified)
            word.modified[*bits.modified] |= mask;
        if (bits.reset >> i & 1)
            word.reset |= mask;
    }
}

// Works out what a word holds after a write. Say kept is 0xF000, oneToClear covers 0x00FF, the
// word holds 0xA0F3 and 0x1234 is written: the top digit stays 0xA000, the low byte becomes 0xF3 &
// ~0x34 = 0xC3, the plain bits take 0x0200, and the result is 0xA2C3.
ViUInt16 simCardRegisters::writtenWord(const Word &rule, ViUInt16 stored, ViUInt16 value)
{
    const ViUInt16 o = stored;
    const ViUInt16 w = value;
    const std::array<ViUInt16, modifiedKinds> outcomes{
        ViUInt16(o & ~w), ViUInt16(o | w),  ViUInt16(o ^ w), ViUInt16(o & w),
        ViUInt16(o | ~w), ViUInt16(o ^ ~w), ViUInt16(0),     ViUInt16(0xFFFF)};
    ViUInt16 plain = ViUInt16(~rule.kept);
    ViUInt16 result = ViUInt16(o & rule.kept);
    for (int kind = 0; kind < modifiedKinds; ++kind) {
        // Read-only wins over a modified kind, so a kept bit never changes, whatever is written to
        // it.
        const ViUInt16 bits = ViUInt16(rule.modified[size_t(kind)] & ~rule.kept);
        result |= ViUInt16(outcomes[size_t(kind)] & bits);
        plain &= ViUInt16(~bits);
    }
    return ViUInt16(result | (w & plain));
}

// Pairs each address with its 16-bit piece of the value, the lowest piece first. With height set,
// only the first word is visited and the pieces above it stay as they are.
template <typename Visit>
void simCardRegisters::forPlaneZeroWords(ViUInt32 address, int words, bool height, Visit visit)
{
    for (int k = 0; k < (height ? 1 : words); ++k)
        visit(address + ViUInt32(k), k);
}

ViUInt64 simCardRegisters::written(const simRegisterFile &registers, ViUInt32 address, int words,
                                   bool height, ViUInt64 value) const
{
    forPlaneZeroWords(address, words, height, [&](ViUInt32 at, int k) {
        const auto rule = d_words.find(at);
        if (rule == d_words.end())
            return;
        const int shift = 16 * k;
        const ViUInt16 word =
            writtenWord(rule->second, registers.word(0, at), ViUInt16(value >> shift));
        // Swaps one 16-bit piece for its outcome and leaves the others alone. The old content
        // comes from the register file, so this must run before the new value is stored.
        value = (value & ~(ViUInt64{0xFFFF} << shift)) | ViUInt64(word) << shift;
    });
    return value;
}

ViUInt64 simCardRegisters::read(ViUInt32 address, int words, bool height, ViUInt64 value) const
{
    forPlaneZeroWords(address, words, height, [&](ViUInt32 at, int k) {
        const auto rule = d_words.find(at);
        // Clears the write-only bits of a value already fetched, so they read as 0 while the
        // register keeps them.
        if (rule != d_words.end())
            value &= ~(ViUInt64(rule->second.unreadable) << (16 * k));
    });
    return value;
}

void simCardRegisters::reset(simRegisterFile &registers) const
{
    for (const auto &[address, word] : d_words) {
        // Words whose reset value is 0 are not written and keep what they hold.
        if (word.reset)
            registers.setWord(0, address, word.reset);
    }
}
