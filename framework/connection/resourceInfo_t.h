#pragma once

#include <QString>
#include <QStringList>

// One VISA resource found by discovery, and what its probe learnt about it.
struct resourceInfo_t
{
    QString descriptor;
    QStringList texts;     // the carrier row's three column texts; empty: the resource gives no row
    bool accepted = false; // the carrier may be chosen in this program
    qint16 modelCode = 0;
};
