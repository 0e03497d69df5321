#include "framework/registers/registerMapFile.h"

// Placeholder until the description reader lands: no card has a description yet.

QString registerMapRefusal_t::text() const
{
    return QStringLiteral("%1:%2:%3: %4").arg(file).arg(line).arg(column).arg(reason);
}

registerMapResult_t readRegisterMap(const QString &)
{
    return {};
}

registerMapResult_t parseRegisterMap(const QByteArray &, const QString &)
{
    return {};
}

QStringList registerMapFolders()
{
    return {};
}

QString registerMapFileName(quint16 cardId)
{
    return QString::number(cardId, 16).toUpper() + QStringLiteral(".xml");
}

registerMapResult_t registerMapFor(quint16)
{
    return {};
}
