#pragma once

#include <QList>
#include <QString>

// What the workbench fills the buffer with.
struct fifoPattern
{
    enum Kind { constant, ramp, walkingOnes, walkingZeros, alternating, pseudoRandom };
    static constexpr int kindCount = pseudoRandom + 1;

    Kind kind = constant;
    qint64 value = 0; // the constant, or the ramp's start
    qint64 step = 1;  // the ramp's step
    quint64 seed = 1; // pseudo-random: the same seed gives the same elements

    static QString kindName(Kind kind);
    // The first `count` elements of the pattern, each cut to `width` bits and sign-extended.
    QList<qint64> elements(int count, int width) const;
};
