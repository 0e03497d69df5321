#pragma once

#include <array>
#include <memory>
#include <unordered_map>

#include "platform/visa.h"

// The registers of one function card: four planes of 16-bit words at 32-bit addresses, all 0
// until written. A value of n words (least significant first) occupies addresses a to a+n-1 of
// plane 0 in width layout, address a of planes 0 to n-1 in height layout. Kept in pages of
// neighbouring addresses with all planes, so that one access looks up one page (two where a
// width value crosses a page edge).
class simRegisterFile
{
public:
    static constexpr int planes = 4;

    ViUInt64 read(ViUInt32 address, int words, bool height) const;
    void write(ViUInt32 address, int words, bool height, ViUInt64 value);
    ViUInt16 word(int plane, ViUInt32 address) const;
    void setWord(int plane, ViUInt32 address, ViUInt16 value);
    void clear() { d_pages.clear(); }

private:
    static constexpr ViUInt32 pageWords = 64;
    using Page = std::array<std::array<ViUInt16, pageWords>, planes>;

    // Calls visit(page, plane, offset, k) for word k of a value, with the page pageOf gives.
    template <typename PageOf, typename Visit>
    static void forEachWord(ViUInt32 address, int words, bool height, PageOf pageOf, Visit visit);
    const Page *findPage(ViUInt32 address) const;
    Page &page(ViUInt32 address);

    std::unordered_map<ViUInt32, std::unique_ptr<Page>> d_pages; // by address / pageWords
};
