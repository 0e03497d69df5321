// The demo descriptors, read as the driver would: bytes at fixed offsets, not through the structs.
#include <QTest>
#include <cstring>

#include "framework/carrier/carrierDescriptors.h"

namespace {

// Copying with memcpy lets a T be read at a byte offset without a misaligned or aliased access,
// whatever the real type of the block is.
template <class T>
T read(const void *base, size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const char *>(base) + offset, sizeof value);
    return value;
}

const void *pointerAt(const void *base, size_t offset)
{
    return read<const void *>(base, offset);
}

// The range is half open: `to` itself is not read. That lets descriptor() check 0 to 0x100 and
// then 0x104 onwards, leaving out just the four bytes of the slot count.
bool allZero(const void *base, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (static_cast<const unsigned char *>(base)[i] != 0)
            return false;
    return true;
}

// The 32-bit words at offsets 0 and 4 of a block, compared by verifyWords().
struct Words
{
    quint32 first, capabilities;
};

// One row of the trigger table: three 32-bit values, 12 bytes in all, in the order in which
// descriptor() reads them.
struct Group
{
    quint32 flags;
    qint32 lines;
    quint32 sourceMask;
};

// What descriptor() expects of one demo record. The tables below fill the members by position, so
// adding or moving a member here means changing the braces of both.
struct Expected
{
    const hx_carrierRecord *record;
    qint32 modelCode;
    qint32 slotCount;
    Words carrier, functionCard, reference, interrupt, trigger, further48, further50, further58;
    // Both tables list 11 rows. Aggregate initialisation zeroes the other five, so groups 11 to 15
    // are expected to be all zero as well.
    Group groups[16];
    // Decides whether descriptor() follows the pointers of the block at 0x58 or expects the whole
    // block, pointers included, to be zero.
    bool further58HasData;
};

// The tables keep a block header or a trigger group to a row.
// clang-format off
const Expected lxi = {lxiCarrierDescriptor(), 8800, 4,
                      {1, 7}, {1, 0x139F}, {1, 0}, {2, 7}, {1, 0x800007CF}, {2, 6}, {1, 7}, {1, 3},
                      {{15, 4, 0xCB}, {15, 4, 0xCB}, {2, 4, 0x48}, {1, 6, 0x27}, {0, 0, 0},
                       {0, 0, 0}, {47, 8, 0x8B}, {29, 1, 0}, {1, 4, 0}, {2, 1, 0x543}, {1, 4, 0}},
                      true};
const Expected generic = {genericCarrierDescriptor(), 4480, 8,
                          {1, 7}, {1, 0x185}, {1, 0}, {2, 7}, {1, 0x3FF}, {1, 1}, {1, 3}, {0, 0},
                          {{15, 8, 0xF1}, {15, 8, 0xF1}, {2, 8, 0x48}, {1, 0, 0}, {13, 8, 0x9},
                           {9, 2, 0x9}, {15, 8, 0x8B}, {29, 1, 0}, {1, 8, 0}, {2, 1, 0x143},
                           {0, 0, 0}},
                          false};
// clang-format on

void verifyWords(const void *block, Words words)
{
    // On a mismatch QCOMPARE returns from this helper only: the failure is recorded, but
    // descriptor() goes on with its next line.
    QCOMPARE(read<quint32>(block, 0), words.first);
    QCOMPARE(read<quint32>(block, 4), words.capabilities);
}

// The message is the offset in hex, 28 for example, because the source line alone would not tell
// which entry of the list failed.
void verifyNullEntries(const void *block, std::initializer_list<size_t> offsets)
{
    for (size_t offset : offsets)
        QVERIFY2(pointerAt(block, offset) == nullptr, qPrintable(QString::number(offset, 16)));
}

} // namespace

// A QTest data column needs a metatype for its type; the rows then carry just the address of a
// table.
Q_DECLARE_METATYPE(const Expected *)

class tst_carrierDescriptors : public QObject
{
    Q_OBJECT

private slots:
    void descriptor_data()
    {
        QTest::addColumn<const Expected *>("expected");
        QTest::newRow("LXI carrier") << &lxi;
        QTest::newRow("generic carrier") << &generic;
    }

    void descriptor()
    {
        QFETCH(const Expected *, expected);
        const void *record = expected->record;
        QVERIFY(record);
        QCOMPARE(read<quint64>(record, 0x08), 0u);
        QCOMPARE(read<qint32>(record, 0x10), expected->modelCode);
        QCOMPARE(read<quint64>(record, 0x18), 0u);
        // Steps of 8 from 0x20 to 0x58 give eight block pointers. They are checked here because
        // the code below follows them without testing them again.
        for (size_t offset = 0x20; offset <= 0x58; offset += 8)
            QVERIFY(pointerAt(record, offset));

        const void *handle = pointerAt(record, 0x00);
        QVERIFY(handle);
        // The first eight bytes are the pointer to the configuration; the 64 after it must be
        // zero.
        QVERIFY(allZero(handle, 0x08, 0x48));
        const void *config = pointerAt(handle, 0x00);
        QVERIFY(config);
        QCOMPARE(read<qint32>(config, 0x100), expected->slotCount);
        // Of the 1840 bytes checked, only the slot count at 0x100 may differ from zero.
        QVERIFY(allZero(config, 0, 0x100));
        QVERIFY(allZero(config, 0x104, 1840));

        const void *carrier = pointerAt(record, 0x20);
        verifyWords(carrier, expected->carrier);
        verifyNullEntries(carrier, {0x18});

        const void *card = pointerAt(record, 0x28);
        verifyWords(card, expected->functionCard);
        // 0x10 and 0x18 are left out of the list, so these two entries may be set.
        verifyNullEntries(card, {0x08, 0x20, 0x28, 0x30, 0x38, 0x40, 0x48, 0x50, 0x58, 0x60, 0x68,
                                 0x70, 0x78, 0x80});

        const void *reference = pointerAt(record, 0x30);
        verifyWords(reference, expected->reference);
        // The count behind the pointer at 0x08 has to match the 17 doubles read from the table at
        // 0x10.
        QCOMPARE(read<qint32>(pointerAt(reference, 0x08), 0), 17);
        const double levels[17] = {0,     9,     4.5,    0.9,     0.45,   0.09,
                                   0.045, 0.009, 0.0045, -0.0045, -0.009, -0.045,
                                   -0.09, -0.45, -0.9,   -4.5,    -9};
        const void *levelTable = pointerAt(reference, 0x10);
        for (int i = 0; i < 17; ++i)
            QCOMPARE(read<double>(levelTable, 8 * i), levels[i]);
        verifyNullEntries(reference, {0x18});

        const void *interrupt = pointerAt(record, 0x38);
        verifyWords(interrupt, expected->interrupt);
        QCOMPARE(read<qint16>(pointerAt(interrupt, 0x08), 0), qint16(1));
        verifyNullEntries(interrupt, {0x10, 0x18, 0x28});

        const void *trigger = pointerAt(record, 0x40);
        verifyWords(trigger, expected->trigger);
        verifyNullEntries(trigger, {0x10, 0x18, 0x20});
        const void *table = pointerAt(trigger, 0x08);
        // Rows are 12 bytes apart: group 6 starts at byte 72, with its lines at 76 and its source
        // mask at 80.
        for (int g = 0; g < 16; ++g) {
            const Group &group = expected->groups[g];
            QCOMPARE(read<quint32>(table, 12 * g), group.flags);
            QCOMPARE(read<qint32>(table, 12 * g + 4), group.lines);
            QCOMPARE(read<quint32>(table, 12 * g + 8), group.sourceMask);
        }

        verifyWords(pointerAt(record, 0x48), expected->further48);
        const void *further50 = pointerAt(record, 0x50);
        verifyWords(further50, expected->further50);
        QCOMPARE(read<quint32>(pointerAt(further50, 0x08), 0), 0x08000000u);
        const void *further58 = pointerAt(record, 0x58);
        verifyWords(further58, expected->further58);
        if (expected->further58HasData) {
            const void *pair = pointerAt(further58, 0x08);
            QCOMPARE(read<quint32>(pair, 0), 256u);
            QCOMPARE(read<quint32>(pair, 4), 256u);
            QVERIFY(pointerAt(further58, 0x10));
            QVERIFY(allZero(pointerAt(further58, 0x10), 0, 64));
        } else {
            QVERIFY(allZero(further58, 0, sizeof(hx_furtherBlock)));
        }
    }

    void sameAddressOnEveryCall()
    {
        // These compare addresses, not contents: a function that built a fresh record on each call
        // would fail here even if the records were equal.
        QCOMPARE(lxiCarrierDescriptor(), lxiCarrierDescriptor());
        QCOMPARE(genericCarrierDescriptor(), genericCarrierDescriptor());
        QVERIFY(lxiCarrierDescriptor() != genericCarrierDescriptor());
    }
};

// Creates no application object; the test needs neither widgets nor an event loop.
QTEST_APPLESS_MAIN(tst_carrierDescriptors)
#include "tst_carrierDescriptors.moc"
