/*
 * Counts up from the first number, so that ("FC", 3, 2) gives "FC 3", "FC 4"; a count of zero or
 * less gives an empty list.
 */
#include "tests/support/numberedNames.h"

QStringList numberedNames(const QString &prefix, int first, int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QStringLiteral("%1 %2").arg(prefix).arg(first + i);
    return result;
}
