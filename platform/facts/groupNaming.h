#pragma once

#include <string>

// The fixed naming of trigger and interrupt groups and their lines.
struct hx_groupName
{
    const char *name;
    const char *linePrefix;
    int firstLine;
};

// Naming of group 0 to 15.
const hx_groupName &groupName(int group);

// Names of the lines of the clock group 3, in line order.
constexpr int hx_CLOCK_GROUP = 3;
constexpr int hx_CLOCK_LINES = 6;
extern const char *const hx_clockLineNames[hx_CLOCK_LINES];

// The VXI trigger line groups.
constexpr int hx_TTL_GROUP = 4;
constexpr int hx_ECL_GROUP = 5;

// The PTP group, whose single source line is an alarm.
constexpr int hx_ALARM_GROUP = 7;
// The interrupt group: its source mask marks the groups that can raise interrupts.
constexpr int hx_IRQ_GROUP = 9;

// "<prefix> <index + first line number>", e.g. "TTL 3" for line index 3 of group 4.
std::string lineName(int group, int lineIndex);
