#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Whether VISA resource descriptor a sorts before b: by interface word, then by board (and, for
// TCPIP, by the numbers of the IP address); other words and mixed words compare as text.
// Numbers of any length compare by value. Not a strict weak order for every set of descriptors.
bool descriptorLessThan(const QString &a, const QString &b);

// The positions of `descriptors` in descriptorLessThan order. A merge sort, so it ends and gives
// a permutation however inconsistent the comparison is for the given descriptors.
QList<qsizetype> sortedDescriptorOrder(const QStringList &descriptors);
