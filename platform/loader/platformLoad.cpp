#include "platform/loader/platformLoad.h"

#include <QDir>
#include <string_view>
#include <vector>

#include "platform/loader/libraryFile.h"

namespace {

QString libraryLabel(platformLibrary library, bool simulator)
{
    const QString prefix = simulator ? QStringLiteral("simulated ") : QString();
    switch (library) {
    case platformLibrary::visa: return prefix + QStringLiteral("VISA library");
    case platformLibrary::hx4400: return prefix + QStringLiteral("generic carrier driver");
    case platformLibrary::hx8800: return prefix + QStringLiteral("LXI carrier driver");
    }
    return {};
}

QString described(const libraryPlace &place)
{
    return QDir::toNativeSeparators(place.file) + QLatin1Char(' ') + place.where;
}

// "a", "a and b", "a, b and c".
QString listed(const QStringList &items)
{
    if (items.size() < 2)
        return items.join(QString());
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", "))
           + QStringLiteral(" and ") + items.last();
}

constexpr platformLibrary libraryOfEntry(std::string_view name)
{
    if (name.starts_with("hx8800_"))
        return platformLibrary::hx8800;
    if (name.starts_with("hx4400_"))
        return platformLibrary::hx4400;
    return platformLibrary::visa;
}

template <class Function>
void resolveEntry(Function &slot, const char *name, platformLibrary library,
                  const libraryFile &file, QStringList &missing)
{
    if (libraryOfEntry(name) != library)
        return;
    if (void *address = file.entry(name))
        slot = reinterpret_cast<Function>(address);
    else
        missing << QLatin1String(name);
}

// Every entry the programs call of the library; the names of those it lacks.
QStringList resolveEntries(platformEntries &entries, platformLibrary library,
                           const libraryFile &file)
{
    QStringList missing;
#define PLATFORM_ENTRY(identifier, name) \
    resolveEntry(entries.identifier, name, library, file, missing);
#include "platform/loader/platformEntryList.h"
#undef PLATFORM_ENTRY
    return missing;
}

QString sentence(QString text)
{
    text = text.trimmed();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

platformLoad failed(platformLoad::failure failure, platformLibrary library, const QString &message)
{
    platformLoad load;
    load.failed = failure;
    load.library = library;
    load.message = message;
    return load;
}

// Opens the first place of the search that is there; `opened` is its index.
platformLoad openLibrary(const librarySearch &search, bool simulator, libraryFile &file,
                         qsizetype &opened)
{
    using enum platformLoad::failure;
    const QString label = libraryLabel(search.library, simulator);
    QStringList lookedAt;
    for (opened = 0; opened < search.places.size(); ++opened) {
        const libraryPlace &place = search.places[opened];
        lookedAt << described(place);
        switch (file.open(place.file, search.library == platformLibrary::visa)) {
        case libraryFile::outcome::opened: return {};
        case libraryFile::outcome::notFound: continue;
        case libraryFile::outcome::notALibrary:
            return failed(
                notALibrary, search.library,
                QStringLiteral("The %1 %2 is no shared library.").arg(label, described(place)));
        case libraryFile::outcome::notLoaded:
            return failed(notLoaded, search.library,
                          QStringLiteral("The %1 %2 could not be loaded: %3")
                              .arg(label, described(place), sentence(file.reason())));
        }
    }
    return failed(notFound, search.library,
                  QStringLiteral("No %1 was found: looked for %2.").arg(label, listed(lookedAt)));
}

} // namespace

platformLoad loadPlatform(const platformPlan &plan, platformEntries &entries)
{
    platformEntries resolved = entries;
    std::vector<libraryFile> opened;
    const auto closeAll = [&opened] {
        for (libraryFile &file : opened)
            file.close();
    };
    platformLoad load;
    for (const librarySearch &search : plan.libraries) {
        libraryFile file;
        qsizetype placeIndex = 0;
        platformLoad found = openLibrary(search, plan.simulator, file, placeIndex);
        if (!found.ok()) {
            closeAll();
            return found;
        }
        const QStringList missing = resolveEntries(resolved, search.library, file);
        if (!missing.isEmpty()) {
            // A bare name is named by the file the loader found for it.
            libraryPlace place = search.places[placeIndex];
            if (libraryFile::isBareName(place.file))
                place.file = file.path();
            file.close();
            closeAll();
            return failed(platformLoad::failure::missingEntries, search.library,
                          QStringLiteral("The %1 %2 lacks the entry point%3 %4.")
                              .arg(libraryLabel(search.library, plan.simulator), described(place),
                                   missing.size() > 1 ? QStringLiteral("s") : QString(),
                                   listed(missing)));
        }
        load.files << file.path();
        opened.push_back(std::move(file));
    }
    entries = resolved;
    return load;
}
