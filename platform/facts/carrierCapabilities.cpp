/*
 * Holds the constant capability tables of two carrier models and the reference level list, and
 * finds a table by model number.
 */
#include "platform/facts/carrierCapabilities.h"

// Zero comes first, then 9 down to 0.0045, then the negatives mirrored: from index 1 on, entries i
// and 17 - i are opposites, as 9 at 1 and -9 at 16.
const ViReal64 hx_referenceLevels[hx_REFERENCE_LEVEL_COUNT] = {
    0,       9,      4.5,    0.9,   0.45,  0.09, 0.045, 0.009, 0.0045,
    -0.0045, -0.009, -0.045, -0.09, -0.45, -0.9, -4.5,  -9};
const ViInt32 hx_referenceLevelCount = hx_REFERENCE_LEVEL_COUNT;

namespace {

// The tables keep a block header or a trigger group to a row.
// clang-format off
const carrierCapabilities genericModel = {
    4400, 4480, 8, 1,
    {1, 7}, {1, 0x185}, {1, 0}, {2, 7}, {1, 0x3FF},
    {{1, 1}, {1, 3}, {0, 0}},
    {{15, 8, 0xF1}, {15, 8, 0xF1}, {2, 8, 0x48}, {1, 0, 0}, {13, 8, 0x9}, {9, 2, 0x9},
     {15, 8, 0x8B}, {29, 1, 0}, {1, 8, 0}, {2, 1, 0x143}, {0, 0, 0}},
    false};

const carrierCapabilities lxiModel = {
    8800, 8800, 4, 1,
    {1, 7}, {1, 0x139F}, {1, 0}, {2, 7}, {1, 0x800007CF},
    {{2, 6}, {1, 7}, {1, 3}},
    {{15, 4, 0xCB}, {15, 4, 0xCB}, {2, 4, 0x48}, {1, 6, 0x27}, {0, 0, 0}, {0, 0, 0},
     {47, 8, 0x8B}, {29, 1, 0}, {1, 4, 0}, {2, 1, 0x543}, {1, 4, 0}},
    true};
// clang-format on

} // namespace

// The table is static and needs no freeing. Other numbers give null, so test the result before
// binding it to capabilityRecord's reference parameter.
const carrierCapabilities *carrierCapabilitiesOf(int modelNumber)
{
    switch (modelNumber) {
    case 4400: return &genericModel;
    case 8800: return &lxiModel;
    default: return nullptr;
    }
}
