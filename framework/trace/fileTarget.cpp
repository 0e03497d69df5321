/*
 * Turns a path into the file a write would land on, or into the reason to refuse it. An existing
 * path is judged by the type of what its symlinks lead to; where nothing exists yet, dangling
 * symlinks are followed by hand, one hop at a time.
 */
#include "framework/trace/fileTarget.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
// The system's own bound on a chain of symlinks.
constexpr int symlinkHops = 40;

struct specialFile
{
    const char *kind;
    bool stream;
};

// What an existing path names when that is no regular file.
std::optional<specialFile> specialFileAt(const QFileInfo &existing)
{
#ifdef Q_OS_UNIX
    // stat follows symlinks, so a link is judged by its target. If it fails, Qt's coarser answer
    // below decides.
    struct stat status;
    if (::stat(QFile::encodeName(existing.filePath()).constData(), &status) == 0) {
        switch (status.st_mode & S_IFMT) {
        case S_IFREG: return std::nullopt;
        case S_IFDIR: return specialFile{"a folder", false};
        case S_IFCHR: return specialFile{"a character device", true};
        case S_IFIFO: return specialFile{"a FIFO", true};
        case S_IFBLK: return specialFile{"a block device", false};
        case S_IFSOCK: return specialFile{"a socket", false};
        default: return specialFile{"a special file", false};
        }
    }
#endif
    if (existing.isFile())
        return std::nullopt;
    return specialFile{existing.isDir() ? "a folder" : "a device", false};
}

fileTarget refused(const char *kind)
{
    return {{}, QStringLiteral("it is %1, not a regular file").arg(QLatin1String(kind))};
}
} // namespace

fileTarget fileTarget::of(const QString &path, accepting accepted)
{
    QFileInfo info(path);
    if (info.exists()) {
        const std::optional<specialFile> special = specialFileAt(info);
        if (!special)
            return {info.canonicalFilePath()};
        // With the default argument a FIFO is refused just like a folder.
        if (special->stream && accepted == accepting::regularFilesAndStreams)
            return {info.canonicalFilePath(), {}, true};
        return refused(special->kind);
    }
    // Nothing there yet: the file is made where the last symlink points.
    for (int hop = 0; hop < symlinkHops && info.isSymLink(); ++hop)
        info.setFile(info.symLinkTarget());
    // Still a symlink after 40 hops: the chain is given up here, as a link that leads back to
    // itself would never end.
    if (info.isSymLink())
        return refused("a loop of symlinks");
    return {info.filePath()};
}
