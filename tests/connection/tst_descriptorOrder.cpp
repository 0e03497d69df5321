/*
 * Pins down how descriptorLessThan orders resource descriptors and what sortedDescriptorOrder
 * makes of that order. A table feeds the comparison pairs of strings and asks it both ways round,
 * so that ties show up as well as wrong directions. The remaining tests cover the sort: mixed-case
 * words can put the comparison in a circle, yet the sort must still return a permutation of
 * positions, and where the order is consistent it must be the exact one. The random generators
 * have fixed seeds, so a failing input comes back on the next run.
 */
#include <QTest>

#include <algorithm>
#include <random>

#include "framework/connection/descriptorOrder.h"

class tst_descriptorOrder : public QObject
{
    Q_OBJECT

private slots:
    // Two false flags mean a tie: neither string sorts before the other, even though the texts
    // differ.
    void comparison_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("aBeforeB");
        QTest::addColumn<bool>("bBeforeA");

        // As text "10" would come first, because '1' sorts before '9'; read as numbers, 9 is less
        // than 10.
        QTest::newRow("ip numbers, not text") << "TCPIP0::9.0.0.1::INSTR"
                                              << "TCPIP0::10.0.0.1::INSTR" << true << false;
        QTest::newRow("last ip number") << "TCPIP0::192.168.2.7::INSTR"
                                        << "TCPIP0::192.168.2.60::INSTR" << true << false;
        QTest::newRow("tcpip board first") << "TCPIP0::9.0.0.0::INSTR"
                                           << "TCPIP1::1.0.0.0::INSTR" << true << false;
        QTest::newRow("same address, other device")
            << "TCPIP0::10.0.0.1::INSTR"
            << "TCPIP0::10.0.0.1::inst0::INSTR" << false << false;
        QTest::newRow("tcpip without board reads all zero")
            << "TCPIP::192.168.2.60::INSTR"
            << "TCPIP::10.0.0.1::INSTR" << false << false;
        QTest::newRow("host name reads as zero") << "TCPIP0::localhost::inst0::INSTR"
                                                 << "TCPIP0::0.0.0.0::INSTR" << false << false;
        // Plain text would put 't' after 'T'. The expected result shows the word matching
        // regardless of case, leaving 7 < 60 to decide.
        QTest::newRow("lower-case word") << "tcpip0::192.168.2.7::INSTR"
                                         << "TCPIP0::192.168.2.60::INSTR" << true << false;
        QTest::newRow("vxi board") << "VXI0::9::INSTR"
                                   << "VXI1::3::INSTR" << true << false;
        // Only the board number counts for VXI, so the addresses 1 and 2 do not separate these
        // two.
        QTest::newRow("vxi same board equal") << "VXI0::1::INSTR"
                                              << "VXI0::2::INSTR" << false << false;
        QTest::newRow("asrl board, not text") << "ASRL2::INSTR"
                                              << "ASRL10::INSTR" << true << false;
        QTest::newRow("gpib-vxi reads as gpib") << "GPIB-VXI0::1::INSTR"
                                                << "GPIB0::5::INSTR" << false << false;
        QTest::newRow("gpib-vxi board") << "GPIB-VXI0::1::INSTR"
                                        << "GPIB1::5::INSTR" << true << false;
        QTest::newRow("socket board") << "SOCKET2::1::INSTR"
                                      << "SOCKET10::1::INSTR" << true << false;
        QTest::newRow("backplane board") << "BACKPLANE3::INSTR"
                                         << "BACKPLANE12::INSTR" << true << false;
        QTest::newRow("pxi board") << "PXI9::1::INSTR"
                                   << "PXI11::1::INSTR" << true << false;
        // Two different words fall back to text order, here ASRL before GPIB before TCPIP before
        // VXI.
        QTest::newRow("words as text asrl gpib") << "ASRL1::INSTR"
                                                 << "GPIB0::5::INSTR" << true << false;
        QTest::newRow("words as text gpib tcpip") << "GPIB0::5::INSTR"
                                                  << "TCPIP0::192.168.2.60::INSTR" << true << false;
        QTest::newRow("words as text tcpip vxi") << "TCPIP0::192.168.2.60::INSTR"
                                                 << "VXI0::1::INSTR" << true << false;
        // USB descriptors get no numeric treatment: "SN10" precedes "SN2" because '1' is less than
        // '2'.
        QTest::newRow("usb as text") << "USB0::0x1234::0x5678::SN2::INSTR"
                                     << "USB0::0x1234::0x5678::SN10::INSTR" << false << true;
        QTest::newRow("usb board as text") << "USB10::1::INSTR"
                                           << "USB2::1::INSTR" << true << false;
        QTest::newRow("text is case-sensitive") << "usb0::1::INSTR"
                                                << "USB0::1::INSTR" << false << true;
        QTest::newRow("empty") << ""
                               << "ASRL1::INSTR" << true << false;
        // 010 is decimal ten. Read as octal it would be 8 and sort before 9, the opposite of what
        // is expected.
        QTest::newRow("leading zeros") << "TCPIP0::010.0.0.1::INSTR"
                                       << "TCPIP0::9.0.0.1::INSTR" << false << true;
        QTest::newRow("leading zeros equal") << "VXI007::1::INSTR"
                                             << "VXI7::1::INSTR" << false << false;
        // 4294967296 is 2 to the power 32; cut to 32 bits it would become 0 and sort before 1.
        QTest::newRow("ip number beyond 32 bits") << "TCPIP0::4294967296.0.0.0::INSTR"
                                                  << "TCPIP0::1.0.0.0::INSTR" << false << true;
        // Both numbers exceed 64 bits and differ only in the last digit, so clamping them to a
        // maximum would turn this into a tie.
        QTest::newRow("ip numbers beyond 64 bits")
            << "TCPIP0::99999999999999999998.0.0.0::INSTR"
            << "TCPIP0::99999999999999999999.0.0.0::INSTR" << true << false;
        // 2147483648 is one more than a signed 32-bit integer holds; wrapped to a negative value
        // it would sort before 3.
        QTest::newRow("board beyond 32 bits") << "VXI3::1::INSTR"
                                              << "VXI2147483648::1::INSTR" << true << false;
        QTest::newRow("huge equal numbers")
            << "TCPIP0::1.2.3.123456789012345678901234567890::INSTR"
            << "TCPIP0::1.2.3.0123456789012345678901234567890::a::INSTR" << false << false;
    }

    void comparison()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, aBeforeB);
        QFETCH(bool, bBeforeA);
        QCOMPARE(descriptorLessThan(a, b), aBeforeB);
        QCOMPARE(descriptorLessThan(b, a), bBeforeA);
    }

    void mixedCaseWordsCanFormACycle()
    {
        // b precedes a because 9 < 10 with case ignored. The other two pairs compare as text: '0'
        // before 'X' puts a before c, and 'T' before 't' puts c before b, which closes the circle.
        const QString a = QStringLiteral("TCPIP0::10.0.0.1::INSTR");
        const QString b = QStringLiteral("tcpip0::9.0.0.1::INSTR");
        const QString c = QStringLiteral("TCPIPX::INSTR");
        QVERIFY(descriptorLessThan(b, a));
        QVERIFY(descriptorLessThan(a, c));
        QVERIFY(descriptorLessThan(c, b));
    }

    // Sorting inputs on which the comparison is inconsistent still ends with every element once.
    void sortingACycleGivesAPermutation()
    {
        const QStringList cycle{QStringLiteral("TCPIP0::10.0.0.1::INSTR"),
                                QStringLiteral("tcpip0::9.0.0.1::INSTR"),
                                QStringLiteral("TCPIPX::INSTR"), QStringLiteral("VXI0::1::INSTR")};
        std::mt19937 random(4400);
        for (int round = 0; round < 200; ++round) {
            QStringList descriptors;
            // Lengths run from 1 to 300 with only four different strings to draw from, so longer
            // lists are full of duplicates.
            const int count = 1 + int(random() % 300);
            for (int i = 0; i < count; ++i)
                descriptors.append(cycle[random() % cycle.size()]);
            QList<qsizetype> order = sortedDescriptorOrder(descriptors);
            QCOMPARE(order.size(), descriptors.size());
            // Once sorted, the positions must read 0, 1, 2 and so on; a lost or repeated position
            // would break that sequence.
            std::sort(order.begin(), order.end());
            for (qsizetype i = 0; i < order.size(); ++i)
                QCOMPARE(order[i], i);
        }
    }

    void sortsConsistentDescriptors()
    {
        // No two of these tie, so there is exactly one correct order and the whole list can be
        // compared.
        const QStringList sorted{QStringLiteral("ASRL1::INSTR"),
                                 QStringLiteral("ASRL2::INSTR"),
                                 QStringLiteral("ASRL10::INSTR"),
                                 QStringLiteral("GPIB0::5::INSTR"),
                                 QStringLiteral("TCPIP0::9.0.0.1::INSTR"),
                                 QStringLiteral("TCPIP0::10.0.0.1::INSTR"),
                                 QStringLiteral("TCPIP0::192.168.2.7::INSTR"),
                                 QStringLiteral("TCPIP0::192.168.2.60::INSTR"),
                                 QStringLiteral("VXI0::1::INSTR"),
                                 QStringLiteral("VXI1::1::INSTR")};
        QStringList shuffled = sorted;
        std::mt19937 random(8800);
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        QStringList result;
        // The sort returns positions in its input, not strings: the first value says where in
        // shuffled the smallest descriptor stands.
        for (qsizetype position : sortedDescriptorOrder(shuffled))
            result.append(shuffled[position]);
        QCOMPARE(result, sorted);
        QVERIFY(sortedDescriptorOrder({}).isEmpty());
    }
};

QTEST_APPLESS_MAIN(tst_descriptorOrder)
#include "tst_descriptorOrder.moc"
