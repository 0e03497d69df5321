// The bench's function cards answer as their installed register descriptions say: read-only bits
// ignore writes, write-1-to-clear bits clear, write-only registers read as 0, and the reset
// values return after Reset Function Card and a carrier reset. Every register of every
// description is tried through the record's entries, with what the description says as the
// only expectation, so the simulator and the files cannot drift apart.
#include <QTemporaryDir>
#include <QTest>

#include "framework/registers/registerMapFile.h"
#include "platform/carrierRecord.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/carrierUnderTest.h"

namespace {

// Shifting a 64-bit value by 64 is undefined in C++, so the full width has its own branch.
// lowBits(16) is 0xFFFF.
quint64 lowBits(unsigned width)
{
    return width >= 64 ? ~quint64{0} : (quint64{1} << width) - 1;
}

// Bits of a register that follow one rule: a field's, or the register's own outside its fields.
struct rule_t
{
    // The bits the rule applies to, in register position; read() and write() touch nothing outside
    // it.
    quint64 mask;
    registerAccess access;
    modifiedWriteValue modified;
    readActionValue readAction;
};

// Gives one rule per field and one for the bits no field covers. A 16-bit register with a single
// field of mask 0x00FF gets a second rule for 0xFF00.
QList<rule_t> rulesOf(const cardRegister_t &entry)
{
    QList<rule_t> rules;
    quint64 covered = 0;
    for (const registerField_t &field : entry.fields) {
        rules.append({field.mask(), field.access, field.modifiedWrite, field.readAction});
        covered |= field.mask();
    }
    // The complement of covered spans 64 bits, so it is cut to the register's width. Those bits
    // take the register's own access and have no write or read side effects.
    const quint64 rest = lowBits(entry.size) & ~covered;
    if (rest)
        rules.append({rest, entry.access, modifiedWriteValue::none, readActionValue::none});
    return rules;
}

// What a register holds and answers, as its description says.
class describedRegister
{
public:
    // Only reset bits inside the reset mask count: a reset value of 0x1234 with mask 0x00FF starts
    // as 0x0034. Without a reset value the register starts at 0.
    explicit describedRegister(const cardRegister_t &entry)
        : d_rules(rulesOf(entry)),
          d_held(entry.reset.value_or(0) & (entry.reset ? entry.resetMask : 0))
    { }

    // Changes the state when a rule has a read action, so it must be called exactly once for each
    // read of the live card.
    quint64 read()
    {
        quint64 answer = 0;
        for (const rule_t &rule : d_rules) {
            // Collected before the read action below, so a clear-on-read field still answers its
            // old value. Bits that are not readable stay 0 in the answer.
            if (isReadable(rule.access))
                answer |= d_held & rule.mask;
            if (rule.readAction == readActionValue::clear)
                d_held &= ~rule.mask;
            else if (rule.readAction == readActionValue::set)
                d_held |= rule.mask;
        }
        return answer;
    }

    void write(quint64 value)
    {
        // Built up separately, so that all rules work from the value held before the write.
        quint64 held = 0;
        for (const rule_t &rule : d_rules) {
            // Write-once bits take the first write and ignore later ones. d_written is set after
            // the loop, so the first write still reaches all such rules.
            const bool once = rule.access == registerAccess::writeOnce
                              || rule.access == registerAccess::readWriteOnce;
            const bool ignored = !isWritable(rule.access) || (once && d_written);
            held |= (ignored ? d_held : written(rule.modified, d_held, value)) & rule.mask;
        }
        d_held = held;
        d_written = true;
    }

private:
    // Works on the whole word; write() masks the result to the rule's bits. With oneToClear, held
    // 0110 and value 0010 give 0100.
    static quint64 written(modifiedWriteValue modified, quint64 held, quint64 value)
    {
        switch (modified) {
        case modifiedWriteValue::oneToClear: return held & ~value;
        case modifiedWriteValue::oneToSet: return held | value;
        case modifiedWriteValue::oneToToggle: return held ^ value;
        case modifiedWriteValue::zeroToClear: return held & value;
        case modifiedWriteValue::zeroToSet: return held | ~value;
        case modifiedWriteValue::zeroToToggle: return held ^ ~value;
        // The last two kinds depend on the write taking place, not on the value written.
        case modifiedWriteValue::clear: return 0;
        case modifiedWriteValue::set: return ~quint64{0};
        case modifiedWriteValue::none:
        case modifiedWriteValue::modify: return value;
        }
        return value;
    }

    QList<rule_t> d_rules;
    quint64 d_held;
    // Never goes back to false, so after a reset of the card a new describedRegister is needed.
    bool d_written = false;
};

// A card of a live carrier, reached through the record's entries at a register's width.
class liveCard
{
public:
    // Cards count from 1. The record is kept by reference and must outlive this object.
    liveCard(const hx_carrierRecord &record, int card)
        : d_record(record), d_card(ViUInt16(card)) { }

    // A failed read gives nullopt, which compares unequal to any number, so a driver error cannot
    // pass as a value. Sizes other than 16 and 32 use the 64-bit entry.
    std::optional<quint64> read(const cardRegister_t &entry) const
    {
        const hx_functionCardBlock &cards = *d_record.functionCard;
        ViStatus status = VI_SUCCESS;
        quint64 value = 0;
        if (entry.size == 16) {
            ViUInt16 word = 0;
            status = cards.readReg16(d_record.handle, d_card, entry.offset, &word);
            value = word;
        } else if (entry.size == 32) {
            ViUInt32 longWord = 0;
            status =
                cards.readReg32(d_record.handle, hx_LAYOUT_WIDTH, d_card, entry.offset, &longWord);
            value = longWord;
        } else {
            ViUInt64 quadWord = 0;
            status =
                cards.readReg64(d_record.handle, hx_LAYOUT_WIDTH, d_card, entry.offset, &quadWord);
            value = quadWord;
        }
        return status == VI_SUCCESS ? std::optional<quint64>(value) : std::nullopt;
    }

    // The value is cut to the register's width by the casts; a false result means the driver did
    // not return plain success.
    bool write(const cardRegister_t &entry, quint64 value) const
    {
        const hx_functionCardBlock &cards = *d_record.functionCard;
        if (entry.size == 16)
            return cards.writeReg16(d_record.handle, d_card, entry.offset, ViUInt16(value))
                   == VI_SUCCESS;
        if (entry.size == 32)
            return cards.writeReg32(d_record.handle, hx_LAYOUT_WIDTH, d_card, entry.offset,
                                    ViUInt32(value))
                   == VI_SUCCESS;
        return cards.writeReg64(d_record.handle, hx_LAYOUT_WIDTH, d_card, entry.offset, value)
               == VI_SUCCESS;
    }

    // The entry takes a mask with bit 0 for card 1, so card 6 is 0x20. The 2 is the reset mode.
    bool reset() const
    {
        return d_record.functionCard->resetCards(d_record.handle, ViUInt16(1u << (d_card - 1)), 2)
               == VI_SUCCESS;
    }

private:
    const hx_carrierRecord &d_record;
    ViUInt16 d_card;
};

// The pointer leads into the given register's field list and is valid only as long as that
// register; null when no field has the name.
const registerField_t *fieldNamed(const cardRegister_t &entry, const QString &name)
{
    for (const registerField_t &field : entry.fields)
        if (field.name == name)
            return &field;
    return nullptr;
}

} // namespace

class tst_simulatorCardRegisters : public QObject
{
    Q_OBJECT

    QTemporaryDir d_userData;

private slots:
    // The descriptions installed with the programs, whatever the user has of their own.
    void initTestCase()
    {
        // Runs once, before the first lookup of a description. The data directory points to an
        // empty folder and the override variable is removed, so the result does not depend on the
        // account running the test.
        QVERIFY(d_userData.isValid());
        qputenv("XDG_DATA_HOME", d_userData.path().toLocal8Bit());
        qunsetenv("HX_REGISTER_MAPS");
    }
    // Runs before each data row too, so the rows do not see each other's register writes.
    void init() { hxsim::loadDefaultBench(); }
    // Fails when a test leaves a session open. The carriers are locals of the tests and are
    // already closed at this point.
    void cleanup() { QCOMPARE(hxsim::openObjectCount(), 0); }

    void everyRegisterAnswersAsDescribed_data();
    void everyRegisterAnswersAsDescribed();
    void idRegisterReadsTheCardId_data() { everyRegisterAnswersAsDescribed_data(); }
    void idRegisterReadsTheCardId();
    void statusFlagsClearWhenOneIsWritten();
};

void tst_simulatorCardRegisters::everyRegisterAnswersAsDescribed_data()
{
    QTest::addColumn<QString>("carrier");
    QTest::newRow("generic") << "generic live";
    QTest::newRow("lxi") << "lxi live";
}

// Plays the same reads and writes on the live card and on a describedRegister, and compares the
// answers after each step.
void tst_simulatorCardRegisters::everyRegisterAnswersAsDescribed()
{
    QFETCH(QString, carrier);
    const carrierUnderTest opened(carrier);
    QVERIFY(opened.record);
    const hx_carrierConfig &config = *opened.record->handle->config;
    // Counts the cards that had a description, so a run that found none cannot pass.
    int described = 0;
    for (int card = 1; card <= config.slotCount; ++card) {
        // Cards count from 1 while the array counts from 0. An id of 0 means an empty slot, which
        // gets an empty result and is skipped.
        const quint16 id = config.cardId[card - 1];
        const registerMapResult_t map = id ? registerMapFor(id) : registerMapResult_t{};
        // A description that was found but refused is a failure; a card without any description is
        // passed over below.
        QVERIFY2(!map.refusal, qPrintable(map.refusal ? map.refusal->text() : QString()));
        if (!map.map)
            continue;
        ++described;
        const liveCard live(*opened.record, card);
        // Puts the registers at their reset values, from which describedRegister starts.
        QVERIFY(live.reset());
        for (const cardRegister_t &entry : map.map->registers) {
            describedRegister expected(entry);
            const auto where = [&](const char *step) {
                return qPrintable(QStringLiteral("card %1 (0x%2), %3 at 0x%4, %5")
                                      .arg(card)
                                      .arg(id, 4, 16, QLatin1Char('0'))
                                      .arg(entry.name)
                                      .arg(entry.offset, 0, 16)
                                      .arg(QLatin1String(step)));
            };
            // One read on each side, so that read actions take place equally often on both.
            QVERIFY2(live.read(entry) == expected.read(), where("after the reset"));
            // All ones, all zeros and a mixed pattern show set, clear and toggle rules apart. The
            // values are cut to the width, so a 16-bit register gets 0xA5A5 last.
            for (const quint64 value : {~quint64{0}, quint64{0}, quint64{0xA5A5A5A5A5A5A5A5}}) {
                QVERIFY(live.write(entry, value & lowBits(entry.size)));
                expected.write(value & lowBits(entry.size));
                QVERIFY2(live.read(entry) == expected.read(), where("after a write"));
            }
        }
        // Reset Function Card brings the reset values back.
        QVERIFY(live.reset());
        // A fresh describedRegister is made here, because the earlier one carries the three writes
        // in its state.
        for (const cardRegister_t &entry : map.map->registers)
            QVERIFY2(live.read(entry) == describedRegister(entry).read(),
                     qPrintable(entry.name + QStringLiteral(" after Reset Function Card")));
    }
    QVERIFY(described > 0);
}

void tst_simulatorCardRegisters::idRegisterReadsTheCardId()
{
    QFETCH(QString, carrier);
    const carrierUnderTest opened(carrier);
    QVERIFY(opened.record);
    const hx_carrierConfig &config = *opened.record->handle->config;
    for (int card = 1; card <= config.slotCount; ++card) {
        const quint16 id = config.cardId[card - 1];
        if (!id)
            continue;
        const registerMapResult_t map = registerMapFor(id);
        // Stricter than the test above: a card in an occupied slot must have a description, and it
        // must name an ID register.
        QVERIFY(map.map);
        QVERIFY(map.map->named(QStringLiteral("ID")));
        const cardRegister_t &idRegister = *map.map->named(QStringLiteral("ID"));
        const liveCard live(*opened.record, card);
        QCOMPARE(live.read(idRegister), std::optional<quint64>(id));
        // The complement would change the value if the ID bits could be written; the next read
        // must still give the card id.
        QVERIFY(live.write(idRegister, ~id));
        QCOMPARE(live.read(idRegister), std::optional<quint64>(id));
    }
}

// A carrier reset sets RESET_SEEN again, as a card reset does.
void tst_simulatorCardRegisters::statusFlagsClearWhenOneIsWritten()
{
    const carrierUnderTest opened(QStringLiteral("generic live"));
    QVERIFY(opened.record);
    const registerMapResult_t map = registerMapFor(0x1001);
    QVERIFY(map.map && map.map->named(QStringLiteral("STATUS")));
    const cardRegister_t &status = *map.map->named(QStringLiteral("STATUS"));
    const quint64 ready = fieldNamed(status, QStringLiteral("READY"))->mask();
    const quint64 resetSeen = fieldNamed(status, QStringLiteral("RESET_SEEN"))->mask();
    // The card with id 0x1001 is expected in slot 6 of the generic carrier.
    const liveCard live(*opened.record, 6);
    QCOMPARE(live.read(status), std::optional<quint64>(ready | resetSeen));
    // Writing 0 clears nothing, since a flag falls only where a one is written.
    QVERIFY(live.write(status, 0));
    QCOMPARE(live.read(status), std::optional<quint64>(ready | resetSeen));
    // Only RESET_SEEN is written as one. READY has to stay set, so a write must not touch its
    // neighbours.
    QVERIFY(live.write(status, resetSeen));
    QCOMPARE(live.read(status), std::optional<quint64>(ready));
    QCOMPARE(opened.record->carrier->resetCarrier(opened.record->handle), VI_SUCCESS);
    QCOMPARE(live.read(status), std::optional<quint64>(ready | resetSeen));
}

QTEST_GUILESS_MAIN(tst_simulatorCardRegisters)
#include "tst_simulatorCardRegisters.moc"
