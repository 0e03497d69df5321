#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

// What the window last read of each register of a map (by its index in the map), and which bits
// changed between the last two reads.
class registerValues
{
public:
    explicit registerValues(qsizetype count = 0);

    std::optional<quint64> value(qsizetype index) const;
    // The bits that differ from the read before the last; 0 after a first read.
    quint64 changedBits(qsizetype index) const;
    // Whether what shows of the register changed: its value, or which bits are marked changed.
    bool setRead(qsizetype index, quint64 value);
    // Shown as given, without a read before it to differ from (demo values).
    void setKnown(qsizetype index, quint64 value);
    // What was read is no longer known (a write that is not read back).
    void forget(qsizetype index);

private:
    struct entry
    {
        std::optional<quint64> value;
        quint64 changed = 0;
    };
    std::vector<entry> d_entries;
};
