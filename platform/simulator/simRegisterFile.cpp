/*
 * Reads and writes card registers held in sparse pages. Reads and writes of whole values share
 * forEachWord, which walks the words and hands each to a callback with its page. Reading looks
 * pages up without creating them, writing creates them, so reading untouched addresses takes no
 * memory and yields 0.
 */
#include "platform/simulator/simRegisterFile.h"

template <typename PageOf, typename Visit>
void simRegisterFile::forEachWord(ViUInt32 address, int words, bool height, PageOf pageOf,
                                  Visit visit)
{
    auto *current = pageOf(address);
    for (int k = 0; k < words; ++k) {
        const ViUInt32 at = height ? address : address + ViUInt32(k);
        // After the first word, a page is looked up only at an edge: 4 words from address 62 use
        // offsets 62 and 63 of one page, then 0 and 1 of the next. In height layout the address
        // stays put, so one lookup serves all planes.
        if (at != address && at % pageWords == 0)
            current = pageOf(at);
        visit(current, height ? k : 0, at % pageWords, k);
    }
}

const simRegisterFile::Page *simRegisterFile::findPage(ViUInt32 address) const
{
    const auto found = d_pages.find(address / pageWords);
    return found == d_pages.end() ? nullptr : found->second.get();
}

simRegisterFile::Page &simRegisterFile::page(ViUInt32 address)
{
    std::unique_ptr<Page> &slot = d_pages[address / pageWords];
    // make_unique zero-fills the page, so its words not yet written still read as 0.
    if (!slot)
        slot = std::make_unique<Page>();
    return *slot;
}

ViUInt64 simRegisterFile::read(ViUInt32 address, int words, bool height) const
{
    ViUInt64 value = 0;
    forEachWord(
        address, words, height, [this](ViUInt32 at) { return findPage(at); },
        [&](const Page *page, int plane, ViUInt32 offset, int k) {
            if (page)
                value |= ViUInt64((*page)[size_t(plane)][offset]) << (16 * k);
        });
    return value;
}

void simRegisterFile::write(ViUInt32 address, int words, bool height, ViUInt64 value)
{
    forEachWord(
        address, words, height, [this](ViUInt32 at) { return &page(at); },
        [&](Page *page, int plane, ViUInt32 offset, int k) {
            (*page)[size_t(plane)][offset] = ViUInt16(value >> (16 * k));
        });
}

ViUInt16 simRegisterFile::word(int plane, ViUInt32 address) const
{
    if (plane < 0 || plane >= planes)
        return 0;
    const Page *found = findPage(address);
    return found ? (*found)[size_t(plane)][address % pageWords] : 0;
}

void simRegisterFile::setWord(int plane, ViUInt32 address, ViUInt16 value)
{
    page(address)[size_t(plane)][address % pageWords] = value;
}
