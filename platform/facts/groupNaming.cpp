/*
 * Names trigger and interrupt groups and their lines from fixed tables; a line's text joins its
 * group's prefix and its zero-based index plus the group's first number.
 */
#include "platform/facts/groupNaming.h"

namespace {
const hx_groupName names[16] = {{"FC_A", "FC", 1},
                                {"FC_B", "FC", 1},
                                {"FC_CLK", "FC", 1},
                                {"CCLK", "CCLK", 0},
                                {"VXI_TTL", "TTL", 0},
                                {"VXI_ECL", "ECL", 0},
                                {"LXI", "LXI", 0},
                                {"PTP", "ALARM", 0},
                                {"CB", "CB", 1},
                                {"IRQ", "IRQ", 0},
                                {"SOFTIRQ", "IRQ", 1},
                                {"FC_DI", "FC", 1},
                                {"FC_DE", "FC", 1},
                                {"-to old SFP-", "-unknown-", 0},
                                {"-to old SFP-", "-unknown-", 0},
                                {"-to old SFP-", "-unknown-", 0}};
} // namespace

const char *const hx_clockLineNames[hx_CLOCK_LINES] = {"10 MHz", "5 MHz",  "2 Mhz",
                                                       "16 MHz", "40 MHz", "PTP"};

const hx_groupName &groupName(int group)
{
    // The mask keeps any argument within the 16 rows: 16 reads row 0 and -1 reads row 15, so a
    // caller that must tell such groups apart checks first.
    return names[group & 15];
}

std::string lineName(int group, int lineIndex)
{
    const hx_groupName &naming = groupName(group);
    // Index 2 gives "FC 3" in group 0, which counts from 1, but "TTL 2" in group 4.
    return std::string(naming.linePrefix) + ' ' + std::to_string(lineIndex + naming.firstLine);
}
