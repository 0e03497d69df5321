/*
 * Checks the two carrier models, hx4400_mb and hx8800_mb, without starting an application object:
 * their fixed texts, the padding of the model number, the library revision and the descriptor. The
 * two revision tests load the simulator's default bench before they ask a model, and the one that
 * forces error statuses clears them again, because that state lives outside the test class.
 * numberedModel supplies the numbers that the two real models can't.
 */
#include <QTest>

#include "framework/carrier/carrierDescriptors.h"
#include "generic/hx4400_mb.h"
#include "lxi/hx8800_mb.h"
#include "platform/simulator/hxsim.h"

namespace {
// A model of any number, to see the number text's padding.
class numberedModel : public hx4400fp_genMB
{
public:
    explicit numberedModel(qint32 number) : hx4400fp_genMB(number) { }
    // The test calls only modelNumberText() on this class, so the overrides just return fixed
    // values.
    ViStatus init(ViRsrc, ViBoolean, ViBoolean, ViSession *) override { return VI_SUCCESS; }
    ViStatus close(ViSession) override { return VI_SUCCESS; }
    const hx_carrierRecord *capabilityDescriptor() const override { return nullptr; }
    QString driverRevision() const override { return {}; }
    QString description() const override { return {}; }
    QString libraryRevision() const override { return {}; }
    QString noticeText() const override { return {}; }
};
} // namespace

class tst_carrierModel : public QObject
{
    Q_OBJECT

private slots:
    void fixedTexts()
    {
        hx4400_mb generic;
        hx8800_mb lxi;
        QCOMPARE(generic.modelNumber, 4400);
        QCOMPARE(lxi.modelNumber, 8800);
        QCOMPARE(generic.modelNumberText(), QStringLiteral("4400"));
        QCOMPARE(lxi.modelNumberText(), QStringLiteral("8800"));
        QCOMPARE(generic.driverRevision(), QStringLiteral("4.2.0.6940"));
        QCOMPARE(lxi.driverRevision(), QStringLiteral("4.2.0.6947"));
        QCOMPARE(generic.description(), QStringLiteral("Generic Function Card Carrier"));
        QCOMPARE(lxi.description(), QStringLiteral("LXI Function Card Carrier"));
        QCOMPARE(generic.revision(), generic.driverRevision());
        QCOMPARE(lxi.revision(), lxi.driverRevision());
        QVERIFY(!generic.noticeText().isEmpty());
        // The notice has to fit on one line, and both models must give the same one.
        QVERIFY(!generic.noticeText().contains(QLatin1Char('\n')));
        QCOMPARE(lxi.noticeText(), generic.noticeText());
    }

    void numberTextIsRightAlignedInFour_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("four digits") << 4400 << "4400";
        QTest::newRow("two digits") << 42 << "  42";
        QTest::newRow("one digit") << 7 << "   7";
        // Four is the least width, not a limit: 42 gets two spaces in front, while 12345 comes out
        // whole.
        QTest::newRow("five digits") << 12345 << "12345";
    }

    void numberTextIsRightAlignedInFour()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(numberedModel(number).modelNumberText(), text);
    }

    void libraryRevisionComesFromTheDriver()
    {
        hxsim::loadDefaultBench();
        QVERIFY(!hx4400_mb().libraryRevision().isEmpty());
        QVERIFY(!hx8800_mb().libraryRevision().isEmpty());
    }

    void failingRevisionQueryGivesAnEmptyText()
    {
        hxsim::loadDefaultBench();
        // Each model asks through its own driver's query, so both are made to fail; the error must
        // end as an empty text.
        hxsim::forceStatus("", "hx4400_revision_query", VI_ERROR_SYSTEM_ERROR);
        hxsim::forceStatus("", "hx8800_revision_query", VI_ERROR_SYSTEM_ERROR);
        QCOMPARE(hx4400_mb().libraryRevision(), QString());
        QCOMPARE(hx8800_mb().libraryRevision(), QString());
        hxsim::clearForcedStatuses();
    }

    void freshModelHasNoConnectedModel()
    {
        hx8800_mb lxi;
        QCOMPARE(lxi.connectedModel.load(), 0);
    }

    void descriptorIsTheModelsStaticRecord()
    {
        hx4400_mb generic;
        hx8800_mb lxi;
        QCOMPARE(generic.capabilityDescriptor(), genericCarrierDescriptor());
        // Pointers are compared here, so a record built anew for each call would fail.
        QCOMPARE(generic.capabilityDescriptor(), generic.capabilityDescriptor());
        QCOMPARE(lxi.capabilityDescriptor(), lxiCarrierDescriptor());
    }
};

QTEST_APPLESS_MAIN(tst_carrierModel)
#include "tst_carrierModel.moc"
