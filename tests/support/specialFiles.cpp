/*
 * Makes the kinds of file that are not plain files and names what lies at a path. makeSpecialFile
 * hands each kind to the system call that creates it and returns an empty string on success,
 * otherwise a reason. fileNodeAt is the counterpart that a test compares before and after an
 * operation.
 */
#include "tests/support/specialFiles.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Majors 240 to 254 are for local and experimental use.
constexpr unsigned localMajor = 240;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Binding creates the file. It stays at the path after the descriptor is closed, so nothing has to
// keep the socket open.
QString makeSocket(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave one byte for the terminating null, which the zeroed address supplies:
    // where sun_path has 108 bytes, 107 is the longest path taken.
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return QStringLiteral("the socket's path is too long");
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket < 0)
        return systemError();
    const bool bound = ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    // Read before close, which may overwrite errno.
    const QString error = bound ? QString() : systemError();
    ::close(socket);
    return error;
}

QString makeNode(const QByteArray &path, mode_t type)
{
    if (geteuid() != 0)
        return QStringLiteral("making a device node needs root");
    // The process's umask still takes bits away from 0666, as it does for the fifo.
    if (::mknod(path.constData(), type | 0666, makedev(localMajor, 0)) != 0)
        return QStringLiteral("mknod: ") + systemError();
    return {};
}
} // namespace

QString makeSpecialFile(const QString &path, specialFile kind)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case specialFile::folder: return QDir().mkpath(path) ? QString() : QStringLiteral("mkdir");
    case specialFile::fifo:
        return ::mkfifo(name.constData(), 0666) == 0 ? QString() : systemError();
    case specialFile::socket: return makeSocket(name);
    case specialFile::characterDevice: return makeNode(name, S_IFCHR);
    case specialFile::blockDevice: return makeNode(name, S_IFBLK);
    }
    // Reached only by a value outside the enumeration.
    return QStringLiteral("no such kind");
}

QString fileNodeAt(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("none");
    // The number is meaningful for device nodes alone, so just those two cases append it.
    const QString device =
        QStringLiteral(" %1:%2").arg(major(status.st_rdev)).arg(minor(status.st_rdev));
    switch (status.st_mode & S_IFMT) {
    case S_IFREG: return QStringLiteral("regular file");
    case S_IFDIR: return QStringLiteral("folder");
    case S_IFLNK: return QStringLiteral("symlink");
    case S_IFIFO: return QStringLiteral("fifo");
    case S_IFSOCK: return QStringLiteral("socket");
    case S_IFCHR: return QStringLiteral("character device") + device;
    case S_IFBLK: return QStringLiteral("block device") + device;
    default: return QStringLiteral("other");
    }
}
