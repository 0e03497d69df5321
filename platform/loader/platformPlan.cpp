#include "platform/loader/platformPlan.h"

#include <QDir>
#include <QFileInfo>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
const QString searchPath = QStringLiteral("in the DLL search path");
#else
const QString searchPath =
    QStringLiteral("in the dynamic loader's search path (LD_LIBRARY_PATH and the system's library "
                   "folders)");
#endif

QString inFolder(const QString &folder, platformLibrary library)
{
    return QDir::cleanPath(QDir(folder).filePath(libraryFileName(library)));
}

QList<libraryPlace> standardPlaces(platformLibrary library, const QProcessEnvironment &environment)
{
    const QString name = libraryFileName(library);
#ifdef _WIN32
    if (library == platformLibrary::visa) {
        wchar_t folder[MAX_PATH] = {};
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        const QString system = QString::fromWCharArray(folder, int(length));
        return {{inFolder(system, library), QStringLiteral("(the system folder)")}};
    }
    // VXIplug&play drivers keep their DLLs in <VXIPNPPATH64>\Win64\Bin.
    const QString root = environment.value(QStringLiteral("VXIPNPPATH64"));
    const QString where = root.isEmpty() ? QStringLiteral("(the VXIplug&play folder)")
                                         : QStringLiteral("(%VXIPNPPATH64%\\Win64\\Bin)");
    const QString vxipnp =
        root.isEmpty() ? QStringLiteral("C:/Program Files/IVI Foundation/VISA") : root;
    return {{inFolder(QDir(vxipnp).filePath(QStringLiteral("Win64/Bin")), library), where},
            {name, searchPath}};
#else
    Q_UNUSED(environment);
    return {{name, searchPath}};
#endif
}

// The library at the option's or the variable's path, else in its standard places.
QList<libraryPlace> visaPlaces(const platformOptions &options,
                               const QProcessEnvironment &environment)
{
    if (!options.visa.isEmpty())
        return {{options.visa, QStringLiteral("(--visa)")}};
    const QString variable = environment.value(QStringLiteral("HX_VISA_LIBRARY"));
    if (!variable.isEmpty())
        return {{variable, QStringLiteral("(HX_VISA_LIBRARY)")}};
    return standardPlaces(platformLibrary::visa, environment);
}

QList<libraryPlace> driverPlaces(platformLibrary library, const platformOptions &options,
                                 const QProcessEnvironment &environment)
{
    if (!options.drivers.isEmpty())
        return {{inFolder(options.drivers, library), QStringLiteral("(--drivers)")}};
    const QString variable = environment.value(QStringLiteral("HX_DRIVER_DIR"));
    if (!variable.isEmpty())
        return {{inFolder(variable, library), QStringLiteral("(HX_DRIVER_DIR)")}};
    return standardPlaces(library, environment);
}

} // namespace

QList<libraryPlace> simulatorFolders(const QProcessEnvironment &environment,
                                     const QString &programFolder)
{
    const QString variable = environment.value(QStringLiteral("HX_SIMULATOR_DIR"));
    if (!variable.isEmpty())
        return {{variable, QStringLiteral("(HX_SIMULATOR_DIR)")}};
    QList<libraryPlace> folders{
        {QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(HX_SIMULATOR_RELATIVE_DIR))),
         QStringLiteral("(installed with the program)")}};
#ifdef HX_SIMULATOR_BUILD_DIR
    folders.append({QStringLiteral(HX_SIMULATOR_BUILD_DIR), QStringLiteral("(the build tree)")});
#endif
    return folders;
}

platformPlan planPlatform(const platformOptions &options, bool lxiDriver,
                          const QProcessEnvironment &environment, const QString &programFolder)
{
    QList<platformLibrary> libraries{platformLibrary::visa, platformLibrary::hx4400};
    if (lxiDriver)
        libraries.append(platformLibrary::hx8800);
    const QString simulate = environment.value(QStringLiteral("HX_SIMULATE"));
    const bool placesGiven = !options.visa.isEmpty() || !options.drivers.isEmpty();
    platformPlan plan;
    plan.simulator =
        options.simulate || (!placesGiven && !simulate.isEmpty() && simulate != QLatin1String("0"));
    if (!plan.simulator) {
        plan.libraries.append({platformLibrary::visa, visaPlaces(options, environment)});
        for (platformLibrary library : libraries.mid(1))
            plan.libraries.append({library, driverPlaces(library, options, environment)});
        return plan;
    }
    QList<libraryPlace> folders = simulatorFolders(environment, programFolder);
    for (const libraryPlace &folder : folders) {
        if (QFileInfo::exists(inFolder(folder.file, platformLibrary::visa))) {
            folders = {folder};
            break;
        }
    }
    for (platformLibrary library : libraries) {
        librarySearch search{library, {}};
        for (const libraryPlace &folder : folders)
            search.places.append({inFolder(folder.file, library), folder.where});
        plan.libraries.append(search);
    }
    return plan;
}
