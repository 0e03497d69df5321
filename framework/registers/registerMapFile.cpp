#include "framework/registers/registerMapFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "framework/registers/registerMapReader.h"

QString registerMapRefusal_t::text() const
{
    return QStringLiteral("%1:%2:%3: %4").arg(file).arg(line).arg(column).arg(reason);
}

registerMapResult_t readRegisterMap(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt,
                registerMapRefusal_t{
                    path, 0, 0,
                    QStringLiteral("The file cannot be read: %1.").arg(file.errorString())}};
    return parseRegisterMap(file.readAll(), path);
}

registerMapResult_t parseRegisterMap(const QByteArray &xml, const QString &file)
{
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
        if (QFileInfo(path).isFile())
            return readRegisterMap(path);
    }
    return {};
}
