#pragma once

#include <array>
#include <map>
#include <optional>
#include <string_view>

#include "platform/simulator/simRegisterFile.h"
#include "platform/simulator/simXmlElement.h"
#include "platform/visa.h"

// How the registers of a described function card answer, as its register description says:
// read-only bits keep their value, write-only ones read as 0, bits with a modified write value
// (write 1 to clear, ...) change as it says, and a card reset gives the reset values. Kept for
// the 16-bit words of plane 0, which the description's registers take in width layout; the
// other planes, and the words no register takes, keep what is written. Not simulated: the read
// actions and write-once access (such registers take every write).
class simCardRegisters
{
public:
    // The description of the bench's card with this id, or none.
    static const simCardRegisters *forCard(ViUInt16 cardId);
    static std::optional<simCardRegisters> fromDescription(std::string_view xml);

    // What a write of `words` words at `address` stores, given what the registers hold.
    ViUInt64 written(const simRegisterFile &registers, ViUInt32 address, int words, bool height,
                     ViUInt64 value) const;
    // What a read of what the registers hold answers.
    ViUInt64 read(ViUInt32 address, int words, bool height, ViUInt64 value) const;
    // The reset values, into registers just cleared.
    void reset(simRegisterFile &registers) const;

private:
    // The modified write values of the description format, in its order after the plain one.
    enum Modified {
        oneToClear,
        oneToSet,
        oneToToggle,
        zeroToClear,
        zeroToSet,
        zeroToToggle,
        clear,
        set,
        modifiedKinds
    };
    struct Word
    {
        ViUInt16 kept = 0;       // read-only bits
        ViUInt16 unreadable = 0; // write-only bits
        ViUInt16 reset = 0;
        std::array<ViUInt16, modifiedKinds> modified{};
    };
    struct Bits; // what a field, or a register's bits outside its fields, does

    bool addRegister(const simXmlElement &entry, ViUInt64 base, std::string_view blockAccess);
    void addBits(ViUInt32 offset, unsigned first, unsigned width, const Bits &bits);
    static ViUInt16 writtenWord(const Word &rule, ViUInt16 stored, ViUInt16 value);
    // Calls visit(address, k) for the words of a value that lie on plane 0.
    template <typename Visit>
    static void forPlaneZeroWords(ViUInt32 address, int words, bool height, Visit visit);

    std::map<ViUInt32, Word> d_words;
};
