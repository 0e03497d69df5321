#include "platform/loader/libraryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include <string>
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

namespace {

// The first bytes of every shared library of the system's format: ELF, or on Windows the
// MS-DOS header of a portable executable.
bool startsLikeALibrary(const QString &file)
{
#ifdef _WIN32
    const QByteArray magic("MZ");
#else
    const QByteArray magic("\x7f"
                           "ELF");
#endif
    QFile opened(file);
    return opened.open(QIODevice::ReadOnly) && opened.read(magic.size()) == magic;
}

#ifdef _WIN32
QString lastErrorText(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString message = length ? QString::fromWCharArray(text, int(length)).trimmed()
                             : QStringLiteral("error %1").arg(error);
    LocalFree(text);
    return message;
}
#endif

} // namespace

bool libraryFile::isBareName(const QString &file)
{
#ifdef _WIN32
    return !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\'))
           && !file.contains(QLatin1Char(':'));
#else
    return !file.contains(QLatin1Char('/'));
#endif
}

libraryFile::outcome libraryFile::open(const QString &file, bool global)
{
    close();
    d_reason.clear();
    const bool bare = isBareName(file);
    if (!bare) {
        const QFileInfo info(file);
        if (!info.exists())
            return outcome::notFound;
        if (!info.isFile() || !startsLikeALibrary(file))
            return outcome::notALibrary;
    }
#ifdef _WIN32
    Q_UNUSED(global);
    const std::wstring name =
        QDir::toNativeSeparators(bare ? file : QFileInfo(file).absoluteFilePath()).toStdWString();
    HMODULE module = bare ? LoadLibraryExW(name.c_str(), nullptr, 0)
                          : LoadLibraryExW(name.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        const DWORD error = GetLastError();
        d_reason = lastErrorText(error);
        if (bare && error == ERROR_MOD_NOT_FOUND)
            return outcome::notFound;
        return error == ERROR_BAD_EXE_FORMAT ? outcome::notALibrary : outcome::notLoaded;
    }
    d_handle = module;
#else
    dlerror();
    d_handle =
        dlopen(QFile::encodeName(file).constData(), RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL));
    if (!d_handle) {
        const char *error = dlerror();
        d_reason = error ? QString::fromLocal8Bit(error) : QString();
        // The loader's words for a name it found nowhere.
        if (bare && d_reason.contains(QLatin1String("No such file or directory")))
            return outcome::notFound;
        return outcome::notLoaded;
    }
#endif
    return outcome::opened;
}

void *libraryFile::entry(const char *name) const
{
    if (!d_handle)
        return nullptr;
#ifdef _WIN32
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(d_handle), name));
#else
    return dlsym(d_handle, name);
#endif
}

QString libraryFile::path() const
{
    if (!d_handle)
        return {};
#ifdef _WIN32
    wchar_t name[32768];
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(d_handle), name, 32768);
    return QFileInfo(QString::fromWCharArray(name, int(length))).canonicalFilePath();
#else
    link_map *map = nullptr;
    if (dlinfo(d_handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return {};
    return QFileInfo(QFile::decodeName(map->l_name)).canonicalFilePath();
#endif
}

void libraryFile::close()
{
    if (!d_handle)
        return;
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(d_handle));
#else
    dlclose(d_handle);
#endif
    d_handle = nullptr;
}
