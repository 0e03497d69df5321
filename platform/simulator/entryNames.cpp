/*
 * Checks a name against the traced and untraced entries that answer a status.
 */
#include "platform/simulator/entryNames.h"

#include <algorithm>
#include <vector>

#include "platform/facts/entryFacts.h"

namespace {

const std::vector<std::string_view> &simEntryNames()
{
    // Built once, on first use, and then only searched; the views rely on the text of the entry
    // facts outliving them.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> names;
        for (const std::span<const entryFact> entries : {tracedEntryFacts(), untracedEntryFacts()})
            for (const entryFact &entry : entries)
                if (answersStatus(entry.kind))
                    names.push_back(entry.name);
        return names;
    }();
    return names;
}

} // namespace

bool isSimEntryName(std::string_view name)
{
    return std::ranges::find(simEntryNames(), name) != simEntryNames().end();
}
