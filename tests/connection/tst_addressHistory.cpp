#include <QTest>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "hx4400_mb.h"
#include "hx4400fp_mbEnterAddress.h"
#include "hx8800_mb.h"
#include "widgetInput.h"

namespace {
QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QStringList sectionEntries(const QString &path, const QString &section)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(section);
    QStringList entries;
    for (int i = 1; i <= 5; ++i)
        entries.append(settings.value(QStringLiteral("%1.Descriptor").arg(i), QStringLiteral("<missing>")).toString());
    return entries;
}

QByteArray historySection(const char *section, const QStringList &entries)
{
    QByteArray text = QByteArray("[") + section + "]\n";
    for (int i = 0; i < 5; ++i)
        text += QByteArray::number(i + 1) + ".Descriptor=" + entries.value(i).toLatin1() + "\n";
    return text;
}
} // namespace

class tst_addressHistory : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> base;
    hx4400_mb generic;
    hx8800_mb lxi;

    QString settingsFile() const { return base->path() + QStringLiteral("/Halvorn/DefaultInstrDescr.ini"); }

    // Enters `text` as the user would and returns what the dialog hands back.
    static QString enter(hx4400fp_mbEnterAddress &dialog, const QString &text)
    {
        dialog.loadHistory();
        dialog.comboBox->setEditText(text);
        return dialog.enteredDescriptor();
    }

private slots:
    void init()
    {
        base = std::make_unique<QTemporaryDir>();
        QVERIFY(base->isValid());
        qputenv("ALLUSERSPROFILE", base->path().toLocal8Bit());
    }

    void cleanup()
    {
        qunsetenv("ALLUSERSPROFILE");
        base.reset();
    }

    void dialogShape()
    {
        hx4400fp_mbEnterAddress dialog(&lxi);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Tessaro 8800 SFP: Enter Module Address"));
        QVERIFY(!dialog.windowIcon().isNull());
        QVERIFY(dialog.comboBox->isEditable());
        QCOMPARE(dialog.comboBox->minimumWidth(), 18 * dialog.fontMetrics().height());
        QVERIFY(dialog.comboBox->toolTip().startsWith(QStringLiteral("Enter the Instrument descriptor")));
        QCOMPARE(dialog.group, QStringLiteral("8800"));
        QCOMPARE(dialog.settingsPath, settingsFile());
        QVERIFY(dialog.parent() == nullptr);
    }

    void settingsBaseWithoutAllUsersProfile_data()
    {
        QTest::addColumn<bool>("setEmpty");
        QTest::newRow("unset") << false;
        QTest::newRow("empty") << true;
    }

    void settingsBaseWithoutAllUsersProfile()
    {
        QFETCH(bool, setEmpty);
        if (setEmpty)
            qputenv("ALLUSERSPROFILE", QByteArray());
        else
            qunsetenv("ALLUSERSPROFILE");
        hx4400fp_mbEnterAddress dialog(&generic);
        QCOMPARE(dialog.settingsPath, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                          + QStringLiteral("/Halvorn/DefaultInstrDescr.ini"));
    }

    void defaultWithoutHistory_data()
    {
        QTest::addColumn<bool>("lxiProgram");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("generic, no file") << false << QByteArray() << "VXI0::1::INSTR";
        QTest::newRow("lxi, no file") << true << QByteArray() << "TCPIP::192.168.2.60::INSTR";
        QTest::newRow("lxi, only the other section") << true << historySection("4400", {"VXI0::3::INSTR"})
                                                     << "TCPIP::192.168.2.60::INSTR";
        QTest::newRow("generic, all keys empty") << false << historySection("4400", {}) << "VXI0::1::INSTR";
    }

    void defaultWithoutHistory()
    {
        QFETCH(bool, lxiProgram);
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        if (!file.isEmpty())
            writeFile(settingsFile(), file);
        hx4400fp_mbEnterAddress dialog(lxiProgram ? static_cast<hx4400fp_genMB *>(&lxi) : &generic);
        dialog.loadHistory();
        QVERIFY(dialog.history.isEmpty());
        QCOMPARE(itemTexts(dialog.comboBox), QStringList{shown});
        QCOMPARE(dialog.comboBox->currentText(), shown);
    }

    void loadShowsMostRecentFirstWithoutGaps()
    {
        writeFile(settingsFile(), "[4400]\n1.Descriptor=\n2.Descriptor=VXI0::2::INSTR\n3.Descriptor=\n"
                                  "4.Descriptor=VXI0::4::INSTR\n");
        hx4400fp_mbEnterAddress dialog(&generic);
        dialog.loadHistory();
        const QStringList expected{QStringLiteral("VXI0::2::INSTR"), QStringLiteral("VXI0::4::INSTR")};
        QCOMPARE(dialog.history, expected);
        QCOMPARE(itemTexts(dialog.comboBox), expected);
        QCOMPARE(dialog.comboBox->currentText(), expected.first());
    }

    void firstEntryEver()
    {
        hx4400fp_mbEnterAddress dialog(&generic);
        QCOMPARE(enter(dialog, QStringLiteral("VXI0::7::INSTR")), QStringLiteral("VXI0::7::INSTR"));
        QCOMPARE(sectionEntries(settingsFile(), QStringLiteral("4400")),
                 (QStringList{QStringLiteral("VXI0::7::INSTR"), QString(), QString(), QString(), QString()}));
        dialog.loadHistory();
        QCOMPARE(itemTexts(dialog.comboBox), QStringList{QStringLiteral("VXI0::7::INSTR")});
    }

    void entering_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QStringList>("after");
        const QStringList five{"A::INSTR", "B::INSTR", "C::INSTR", "D::INSTR", "E::INSTR"};
        QTest::newRow("third moves to front") << QStringList{"A::INSTR", "B::INSTR", "C::INSTR", "D::INSTR"}
                                              << "C::INSTR"
                                              << QStringList{"C::INSTR", "A::INSTR", "B::INSTR", "D::INSTR", ""};
        QTest::newRow("sixth drops the oldest") << five << "F::INSTR"
                                                << QStringList{"F::INSTR", "A::INSTR", "B::INSTR", "C::INSTR", "D::INSTR"};
        QTest::newRow("most recent again") << five << "A::INSTR" << five;
        QTest::newRow("last moves to front") << five << "E::INSTR"
                                             << QStringList{"E::INSTR", "A::INSTR", "B::INSTR", "C::INSTR", "D::INSTR"};
    }

    void entering()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, entered);
        QFETCH(QStringList, after);
        const QByteArray other = historySection("8800", {"TCPIP0::127.0.0.1::INSTR", "TCPIP0::localhost::inst0::INSTR"});
        writeFile(settingsFile(), historySection("4400", before) + other);
        hx4400fp_mbEnterAddress dialog(&generic);
        QCOMPARE(enter(dialog, entered), entered);
        QCOMPARE(sectionEntries(settingsFile(), QStringLiteral("4400")), after);
        QCOMPARE(sectionEntries(settingsFile(), QStringLiteral("8800")),
                 (QStringList{"TCPIP0::127.0.0.1::INSTR", "TCPIP0::localhost::inst0::INSTR", "", "", ""}));
        dialog.loadHistory();
        after.removeAll(QString());
        QCOMPARE(itemTexts(dialog.comboBox), after);
    }

    void emptyEntrySavesNothing()
    {
        const QByteArray before = historySection("4400", {"VXI0::1::INSTR"});
        writeFile(settingsFile(), before);
        hx4400fp_mbEnterAddress dialog(&generic);
        QCOMPARE(enter(dialog, QString()), QString());
        QCOMPARE(fileContents(settingsFile()), before);
    }

    void unusableFileKeepsWorkingAndIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("unparsable line") << QByteArray("[8800]\n1.Descriptor=TCPIP0::127.0.0.1::INSTR\n"
                                                       "[4400]\nthis is no setting\n1.Descriptor=VXI0::5::INSTR\n");
        QTest::newRow("broken section header") << QByteArray("[8800\n1.Descriptor=TCPIP0::127.0.0.1::INSTR\n");
        QTest::newRow("binary") << QByteArray("\x01\x02\xff\xfe x = \n[", 12);
    }

    void unusableFileKeepsWorkingAndIsLeftAlone()
    {
        QFETCH(QByteArray, contents);
        writeFile(settingsFile(), contents);
        hx4400fp_mbEnterAddress dialog(&generic);
        dialog.loadHistory();
        QVERIFY(dialog.history.isEmpty());
        QCOMPARE(dialog.comboBox->currentText(), QStringLiteral("VXI0::1::INSTR"));
        QCOMPARE(enter(dialog, QStringLiteral("VXI0::9::INSTR")), QStringLiteral("VXI0::9::INSTR"));
        QCOMPARE(fileContents(settingsFile()), contents);
    }

    void unreadableFile()
    {
        QVERIFY(QDir().mkpath(settingsFile())); // a folder where the file should be
        hx4400fp_mbEnterAddress dialog(&lxi);
        dialog.loadHistory();
        QCOMPARE(dialog.comboBox->currentText(), QStringLiteral("TCPIP::192.168.2.60::INSTR"));
        QCOMPARE(enter(dialog, QStringLiteral("TCPIP0::127.0.0.1::INSTR")), QStringLiteral("TCPIP0::127.0.0.1::INSTR"));
        QVERIFY(QFileInfo(settingsFile()).isDir());
    }

    void folderThatCannotBeMade()
    {
        const QString plainFile = base->path() + QStringLiteral("/notAFolder");
        writeFile(plainFile, "x");
        qputenv("ALLUSERSPROFILE", plainFile.toLocal8Bit());
        hx4400fp_mbEnterAddress dialog(&generic);
        QCOMPARE(enter(dialog, QStringLiteral("VXI0::3::INSTR")), QStringLiteral("VXI0::3::INSTR"));
        dialog.loadHistory();
        QCOMPARE(dialog.comboBox->currentText(), QStringLiteral("VXI0::1::INSTR"));
        QCOMPARE(fileContents(plainFile), QByteArray("x"));
    }

    void bothProgramsKeepTheirSections()
    {
        hx4400fp_mbEnterAddress genericDialog(&generic);
        hx4400fp_mbEnterAddress lxiDialog(&lxi);
        enter(genericDialog, QStringLiteral("VXI0::1::INSTR"));
        enter(lxiDialog, QStringLiteral("TCPIP0::localhost::inst0::INSTR"));
        enter(genericDialog, QStringLiteral("VXI0::2::INSTR"));
        QCOMPARE(sectionEntries(settingsFile(), QStringLiteral("4400")),
                 (QStringList{"VXI0::2::INSTR", "VXI0::1::INSTR", "", "", ""}));
        QCOMPARE(sectionEntries(settingsFile(), QStringLiteral("8800")),
                 (QStringList{"TCPIP0::localhost::inst0::INSTR", "", "", "", ""}));
    }
};

QTEST_MAIN(tst_addressHistory)
#include "tst_addressHistory.moc"
