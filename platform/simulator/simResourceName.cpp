#include "platform/simulator/simResourceName.h"

QString simResourceName::expanded() const
{
    QStringList parts{interfaceName + QString::number(board)};
    parts << address << resourceClass;
    return parts.join(QStringLiteral("::"));
}

QString simResourceName::canonical() const
{
    return expanded().toUpper();
}
