#include "platform/simulator/entryNames.h"

#include "platform/facts/entryFacts.h"

const QStringList &simEntryNames()
{
    static const QStringList names = [] {
        QStringList names;
        for (const std::span<const entryFact> entries : {tracedEntryFacts(), untracedEntryFacts()})
            for (const entryFact &entry : entries)
                if (answersStatus(entry.kind))
                    names.append(QLatin1String(entry.name));
        return names;
    }();
    return names;
}
