/*
 * Finds a card's register description on disk, reads it into memory and hands it to the parser.
 * registerMapFor() tries the card's file name in each folder of registerMapFolders() and passes
 * the first file found to readRegisterMap(), which loads the bytes for parseRegisterMap(). A
 * result with a map is a success, one with a refusal names what stopped the reading, and one with
 * neither means that no folder holds the file.
 */
#include "framework/registers/registerMapFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <optional>

#include "framework/registers/registerMapReader.h"

namespace {

// Much of reading a large file is the kernel's faulting in the pages it copies to, one after the
// other: touched first from every core, they are in place when the copy comes.
void pageIn(QByteArray &bytes)
{
    constexpr qsizetype piece = qsizetype(1) << 20;
    constexpr qsizetype page = 4096;
    QList<qsizetype> starts;
    for (qsizetype start = 0; start < bytes.size(); start += piece)
        starts.append(start);
    // Taken once before the threads start, because data() on a non-const array may detach it. The
    // pieces do not overlap, so no two threads write the same byte.
    char *const data = bytes.data();
    const qsizetype size = bytes.size();
    QtConcurrent::blockingMap(starts, [data, size](qsizetype start) {
        for (qsizetype at = start; at < std::min(size, start + piece); at += page)
            data[at] = 0;
    });
}

// All of the file, in one read where it is large; nothing where reading fails.
std::optional<QByteArray> wholeFile(QFile &file)
{
    constexpr qint64 pagedInFrom = qint64(4) << 20;
    const qint64 size = file.size();
    QByteArray bytes;
    if (size >= pagedInFrom) {
        // The contents may start out undefined: pageIn() writes only one byte per page, and the
        // read that follows overwrites them.
        bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
        pageIn(bytes);
        const qint64 read = file.read(bytes.data(), size);
        if (read < 0)
            return std::nullopt;
        bytes.resize(qsizetype(read));
    }
    // Small files are read entirely here; for large ones this picks up what the single read left,
    // if it came back short.
    bytes += file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

registerMapRefusal_t unreadable(const QFile &file)
{
    return registerMapRefusal_t{
        file.fileName(), 0, 0,
        QStringLiteral("The file cannot be read: %1.").arg(file.errorString())};
}

} // namespace

QString registerMapRefusal_t::text() const
{
    return QStringLiteral("%1:%2:%3: %4").arg(file).arg(line).arg(column).arg(reason);
}

registerMapResult_t readRegisterMap(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, unreadable(file)};
    const std::optional<QByteArray> xml = wholeFile(file);
    if (!xml)
        return {std::nullopt, unreadable(file)};
    return parseRegisterMap(*xml, path);
}

registerMapResult_t parseRegisterMap(const QByteArray &xml, const QString &file)
{
    // An empty answer here is not yet a refusal: the sequential reader then decides, and gives the
    // position and reason if it refuses.
    if (std::optional<registerMap_t> map = registerMapReader::readInParallel(xml, file))
        return {*std::move(map), std::nullopt};
    return registerMapReader(xml, file).read();
}

QStringList registerMapFolders()
{
    QStringList folders;
    const QString listed = qEnvironmentVariable("HX_REGISTER_MAPS");
    for (const QString &folder : listed.split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << QDir::cleanPath(folder);
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!userData.isEmpty())
        folders << QDir::cleanPath(userData + QStringLiteral("/" HX_REGISTER_MAPS_USER_DIR));
    if (QCoreApplication::instance())
        folders << QDir::cleanPath(QCoreApplication::applicationDirPath()
                                   + QStringLiteral("/" HX_REGISTER_MAPS_RELATIVE_DIR));
#ifdef HX_REGISTER_MAPS_BUILD_DIR
    folders << QStringLiteral(HX_REGISTER_MAPS_BUILD_DIR);
#endif
    // The first of equal folders stays, so the order of preference is kept.
    folders.removeDuplicates();
    return folders;
}

QString registerMapFileName(quint16 cardId)
{
    return QString::number(cardId, 16).toUpper() + QStringLiteral(".xml");
}

registerMapResult_t registerMapFor(quint16 cardId)
{
    const QString name = registerMapFileName(cardId);
    for (const QString &folder : registerMapFolders()) {
        const QString path = QDir(folder).filePath(name);
        // The first file found settles it: if it is refused, later folders are not tried.
        if (QFileInfo(path).isFile())
            return readRegisterMap(path);
    }
    return {};
}
