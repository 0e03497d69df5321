#pragma once

#include <array>
#include <optional>
#include <string_view>

// An entry of the simulator by number, which call counts and forced statuses are kept by: made
// from the entry's name when the program is compiled, so that a call looks up no text. The
// numbers cover the entries of platform/facts/entryList.h and the VISA functions the programs
// do not call.
class simEntry
{
public:
    consteval simEntry(const char *name) : d_number(numberOf(name)) { }

    // The entry of a name given at run time (the control API's); none for a name it lacks.
    static std::optional<simEntry> named(std::string_view name);

    int number() const { return d_number; }
    std::string_view name() const { return names[size_t(d_number)]; }

    static constexpr int count();
    friend constexpr bool operator==(simEntry, simEntry) = default;

private:
    static constexpr auto names = std::to_array<std::string_view>({
#define TRACED(identifier, name, ...) name,
#define UNTRACED(name, kind) name,
#include "platform/facts/entryList.h"
#undef TRACED
#undef UNTRACED
        "viInstallHandler",
        "viUninstallHandler",
        "viEnableEvent",
        "viWaitOnEvent",
        "viLock",
        "viUnlock",
        "viClear",
        "viAssertTrigger",
        "viStatusDesc",
        "viMapAddress",
        "viUnmapAddress",
#define HX_SIM_WIDTHS(stem) stem "8", stem "16", stem "32", stem "64"
        HX_SIM_WIDTHS("viIn"),
        HX_SIM_WIDTHS("viOut"),
        HX_SIM_WIDTHS("viMoveIn"),
        HX_SIM_WIDTHS("viMoveOut"),
        HX_SIM_WIDTHS("viPeek"),
        HX_SIM_WIDTHS("viPoke"),
#undef HX_SIM_WIDTHS
    });

    struct Number
    {
        int value;
    };
    explicit constexpr simEntry(Number number) : d_number(number.value)
    { }

    // Reached at compile time only: a name no entry has stops the compilation.
    static consteval int numberOf(std::string_view name)
    {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name)
                return int(i);
        }
        throw "no simulator entry of that name";
    }

    int d_number;
};

constexpr int simEntry::count()
{
    return int(names.size());
}

inline std::optional<simEntry> simEntry::named(std::string_view name)
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return simEntry(Number{int(i)});
    }
    return std::nullopt;
}
