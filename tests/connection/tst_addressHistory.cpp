/*
 * Tests the address dialog and the INI file in which the two programs keep their five most recent
 * descriptors, one under section 4400 and one under 8800. Each test gets a new folder through
 * ALLUSERSPROFILE, prepares the file there, lets the dialog load and save, and compares the
 * outcome with exact bytes or with what QSettings reads. Warnings collect in a box answerer, and
 * cleanup() fails the test if it has not taken them. Cases that need a second process start this
 * same executable with a switch, which main() handles before Qt Test runs.
 */
#include <QTest>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>

#include "framework/connection/descriptorHistoryFile.h"
#include "framework/connection/hx4400fp_mbEnterAddress.h"
#include "generic/hx4400_mb.h"
#include "lxi/hx8800_mb.h"
#include "tests/support/boxAnswerer.h"
#include "tests/support/specialFiles.h"
#include "tests/support/widgetInput.h"

namespace {
// A file that cannot be opened gives the same empty result as an empty one, so only a comparison
// with non-empty contents also proves that the file is there.
QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the folder first, as the tests start with an empty base folder. The file is closed when
// the function returns, so the next reader finds all of it. A failed QVERIFY leaves only this
// helper, not the test that called it.
void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Reads through QSettings and not through the history class, so that a save is judged by an
// independent reader. "<missing>" tells an absent key from an empty one: the tests expect a save
// to write all five keys, the unused ones empty.
QStringList sectionEntries(const QString &path, const QString &section)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(section);
    QStringList entries;
    for (int i = 1; i <= 5; ++i)
        entries.append(
            settings.value(QStringLiteral("%1.Descriptor").arg(i), QStringLiteral("<missing>"))
                .toString());
    return entries;
}

// Writes five keys however short the list is, since value(i) past its end gives an empty string:
// {"A"} becomes 1.Descriptor=A followed by four empty keys. The entries are not escaped, so a
// caller that needs an escape puts it in itself.
QByteArray historyKeys(const QStringList &entries)
{
    QByteArray text;
    for (int i = 0; i < 5; ++i)
        text += QByteArray::number(i + 1) + ".Descriptor=" + entries.value(i).toLatin1() + "\n";
    return text;
}

QByteArray historySection(const char *section, const QStringList &entries)
{
    return QByteArray("[") + section + "]\n" + historyKeys(entries);
}

// `head` followed by comment lines up to exactly `size` bytes.
QByteArray paddedTo(QByteArray head, qsizetype size)
{
    while (head.size() < size) {
        // The line end counts as part of the length. With 170 bytes to fill, the lines take 80, 80
        // and 10 bytes; a single byte left over becomes just a line end. A head already longer
        // than the size comes back as it is.
        const qsizetype line = std::min<qsizetype>(size - head.size(), 80);
        head += QByteArray(line - 1, ';') + '\n';
    }
    return head;
}

// Enters `text` as the user would and returns what the dialog hands back.
QString enter(hx4400fp_mbEnterAddress &dialog, const QString &text)
{
    // Loading comes first because it sets the text of the combo box and would replace what was
    // typed.
    dialog.loadHistory();
    dialog.comboBox->setEditText(text);
    return dialog.enteredDescriptor();
}

QString programDescriptor(bool lxiProgram, int number)
{
    return lxiProgram ? QStringLiteral("TCPIP0::127.0.0.%1::INSTR").arg(number)
                      : QStringLiteral("VXI0::%1::INSTR").arg(number);
}

// Child process: the generic program enters a descriptor while no file may grow past `limit`
// bytes, as on a file system with that little room; prints what the dialog handed back.
int enterUnderFileSizeLimit(rlim_t limit, const QString &descriptor)
{
    hx4400_mb generic;
    hx4400fp_mbEnterAddress dialog(&generic);
    dialog.loadHistory();
    dialog.comboBox->setEditText(descriptor);
    // By default this signal ends the process at the first write past the limit. When it is
    // ignored, the write fails with an error instead, which the dialog can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Lowers the hard limit along with the soft one, for the whole process. An ordinary process
    // cannot raise it again, so this has to happen in a child and not in the test itself.
    const rlimit bound{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &bound) != 0)
        return 2;
    // Answers the warning that a failed save brings up, which would otherwise wait for a user. The
    // texts are printed after the descriptor, one to a line, and the parent compares them in that
    // order.
    const boxAnswerer boxes({QStringLiteral("OK")});
    std::printf("%s\n", qPrintable(dialog.enteredDescriptor()));
    for (const QString &warning : boxes.reports)
        std::printf("%s\n", qPrintable(warning));
    return 0;
}

// Child process: takes the settings file's lock and ends without letting it go.
int leaveLock(const QString &lockPath)
{
    QLockFile lock(lockPath);
    // Zero means no waiting: the lock must be free at once. Exit code 2 makes runChild report a
    // failure.
    if (!lock.tryLock(0))
        return 2;
    // Ends the process without running destructors. A normal return would destroy the QLockFile,
    // which removes its file, and nothing would be left behind to test.
    std::_Exit(0);
}

// Child process: once a line arrives on standard input, one program enters `count` descriptors
// a few milliseconds apart and checks after each that the file holds its history; prints how
// many saves it found lost.
int enterMany(bool lxiProgram, int count)
{
    hx4400_mb generic;
    hx8800_mb lxi;
    // The cast gives both branches of the conditional a common pointer type; the two model classes
    // have none without it.
    hx4400fp_mbEnterAddress dialog(lxiProgram ? static_cast<hx4400fp_genMB *>(&lxi) : &generic);
    char go[8];
    // Blocks until the parent writes a line. The dialog exists by then, so the time for starting
    // up is not part of the run.
    if (!std::fgets(go, sizeof go, stdin))
        return 2;
    QStringList expected;
    int lost = 0;
    for (int number = 1; number <= count; ++number) {
        enter(dialog, programDescriptor(lxiProgram, number));
        // Keeps the history that the file should hold, newest first and cut to five: after number
        // 7 it is 7, 6, 5, 4, 3.
        expected.prepend(programDescriptor(lxiProgram, number));
        if (expected.size() > 5)
            expected.removeLast();
        // Loads from the file again, so the comparison is with what was saved and not with what
        // the dialog still had in memory. A mismatch adds 1 to the count.
        dialog.loadHistory();
        lost += dialog.history != expected;
        // Leaves another program room to take the lock between two saves.
        QThread::msleep(10);
    }
    std::printf("lost %d\n", lost);
    return 0;
}
} // namespace

class tst_addressHistory : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> base;
    // Made anew by init() for each test or data row. It answers boxes with OK and keeps their
    // texts until takeWarnings() empties the list.
    std::unique_ptr<boxAnswerer> boxes;
    // The model decides which section and which default address a dialog uses: 4400 with a VXI
    // address for this one, 8800 with a TCPIP address for the other.
    hx4400_mb generic;
    hx8800_mb lxi;

    // The warnings shown since the last look, each answered with OK.
    QStringList takeWarnings() { return std::exchange(boxes->reports, {}); }

    // The tests compare whole warnings, so this wording has to match the dialog's letter for
    // letter. The reason is the part that differs from case to case.
    QString readWarning(const QString &reason) const
    {
        return QStringLiteral("Cannot read the address history from %1: %2")
            .arg(settingsFile(), reason);
    }

    // The counterpart for a file that could be read but not written. Which of the two texts
    // appears shows whether the load or the save ran into the trouble.
    QString saveWarning(const QString &reason) const
    {
        return QStringLiteral("Cannot save the address history to %1: %2")
            .arg(settingsFile(), reason);
    }

    // The path that the dialog is expected to derive from ALLUSERSPROFILE. It is valid only
    // between init() and cleanup(), while the base folder exists.
    QString settingsFile() const
    {
        return base->path() + QStringLiteral("/Halvorn/DefaultInstrDescr.ini");
    }

    // Runs this executable again with the given switch. A timeout or a non-zero exit code comes
    // back as text in place of the output, so the caller's comparison fails and shows it. The
    // output is trimmed, so a child that prints nothing gives an empty string.
    QString runChild(const QStringList &arguments)
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return QStringLiteral("child failed: ")
                   + QString::fromLocal8Bit(child.readAllStandardError());
        return QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    }

private slots:
    void init()
    {
        base = std::make_unique<QTemporaryDir>();
        QVERIFY(base->isValid());
        // Set before a test makes its dialogs, which take their path from it when they are
        // constructed. Child processes inherit it and so work on the same file.
        qputenv("ALLUSERSPROFILE", base->path().toLocal8Bit());
        boxes = std::make_unique<boxAnswerer>(QStringList{QStringLiteral("OK")});
    }

    void cleanup()
    {
        // Comes before the answerer is deleted. A warning that the test did not expect, and
        // therefore did not take, makes it fail here.
        QCOMPARE(takeWarnings(), QStringList());
        boxes.reset();
        qunsetenv("ALLUSERSPROFILE");
        base.reset();
    }

    void dialogShape()
    {
        hx4400fp_mbEnterAddress dialog(&lxi);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Tessaro 8800 SFP: Enter Module Address"));
        QVERIFY(!dialog.windowIcon().isNull());
        QVERIFY(dialog.comboBox->isEditable());
        // The width is tied to the font and not to a pixel count: a font 16 pixels high asks for
        // 288.
        QCOMPARE(dialog.comboBox->minimumWidth(), 18 * dialog.fontMetrics().height());
        QVERIFY(dialog.comboBox->toolTip().startsWith(
            QStringLiteral("Enter the Instrument descriptor")));
        // Section and path are already settled by the constructor; nothing has been loaded at this
        // point.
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
        // An empty variable still exists, so the two rows take different ways through the
        // environment, yet both must end at the same fallback folder.
        if (setEmpty)
            qputenv("ALLUSERSPROFILE", QByteArray());
        else
            qunsetenv("ALLUSERSPROFILE");
        // Only constructs the dialog. Loading or saving here would reach the user's real
        // configuration folder, since the temporary one is not in use.
        hx4400fp_mbEnterAddress dialog(&generic);
        QCOMPARE(dialog.settingsPath,
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                     + QStringLiteral("/Halvorn/DefaultInstrDescr.ini"));
    }

    void defaultWithoutHistory_data()
    {
        QTest::addColumn<bool>("lxiProgram");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        // An empty byte array in the file column stands for no file at all: the test then skips
        // writing one.
        QTest::newRow("generic, no file") << false << QByteArray() << "VXI0::1::INSTR";
        QTest::newRow("lxi, no file") << true << QByteArray() << "TCPIP::192.168.2.60::INSTR";
        // The address under 4400 must not be offered to the lxi program, which falls back to its
        // own default.
        QTest::newRow("lxi, only the other section")
            << true << historySection("4400", {"VXI0::3::INSTR"}) << "TCPIP::192.168.2.60::INSTR";
        // The empty list still writes five keys, all without a value. That has to count as no
        // history, just like an absent file.
        QTest::newRow("generic, all keys empty")
            << false << historySection("4400", {}) << "VXI0::1::INSTR";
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
        // The default is shown in the box but is not part of the history, which stays empty until
        // an address is entered.
        QVERIFY(dialog.history.isEmpty());
        QCOMPARE(itemTexts(dialog.comboBox), QStringList{shown});
        QCOMPARE(dialog.comboBox->currentText(), shown);
    }

    void loadShowsMostRecentFirstWithoutGaps()
    {
        // Places 1 and 3 are empty and 5 is absent. The filled places 2 and 4 move together and
        // keep their order, so the second address becomes the current one.
        writeFile(settingsFile(),
                  "[4400]\n1.Descriptor=\n2.Descriptor=VXI0::2::INSTR\n3.Descriptor=\n"
                  "4.Descriptor=VXI0::4::INSTR\n");
        hx4400fp_mbEnterAddress dialog(&generic);
        dialog.loadHistory();
        const QStringList expected{QStringLiteral("VXI0::2::INSTR"),
                                   QStringLiteral("VXI0::4::INSTR")};
        QCOMPARE(dialog.history, expected);
        QCOMPARE(itemTexts(dialog.comboBox), expected);
        QCOMPARE(dialog.comboBox->currentText(), expected.first());
    }

    // Starts with neither the file nor its folder, so the first save has to make both. The four
    // unused keys are expected as empty, not as "<missing>".
    void firstEntryEver()
    {
        hx4400fp_mbEnterAddress dialog(&generic);
        QCOMPARE(enter(dialog, QStringLiteral("VXI0::7::INSTR")), QStringLiteral("VXI0::7::INSTR"));
        QCOMPARE(sectionEntries(settingsFile(), QStringLiteral("4400")),
                 (QStringList{QStringLiteral("VXI0::7::INSTR"), QString(), QString(), QString(),
                              QString()}));
        dialog.loadHistory();
        QCOMPARE(itemTexts(dialog.comboBox), QStringList{QStringLiteral("VXI0::7::INSTR")});
    }

    void entering_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QStringList>("after");
        const QStringList five{"A::INSTR", "B::INSTR", "C::INSTR", "D::INSTR", "E::INSTR"};
        // C goes from the third place to the first, which pushes A and B down by one. D, behind
        // the old place of C, stays fourth, and the fifth key is written empty.
        QTest::newRow("third moves to front")
            << QStringList{"A::INSTR", "B::INSTR", "C::INSTR", "D::INSTR"} << "C::INSTR"
            << QStringList{"C::INSTR", "A::INSTR", "B::INSTR", "D::INSTR", ""};
        // A new address pushes all the others down by one, so E falls off the end.
        QTest::newRow("sixth drops the oldest")
            << five << "F::INSTR"
            << QStringList{"F::INSTR", "A::INSTR", "B::INSTR", "C::INSTR", "D::INSTR"};
        QTest::newRow("most recent again") << five << "A::INSTR" << five;
        QTest::newRow("last moves to front")
            << five << "E::INSTR"
            << QStringList{"E::INSTR", "A::INSTR", "B::INSTR", "C::INSTR", "D::INSTR"};
    }

    void entering()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, entered);
        QFETCH(QStringList, after);
        // The other program's section follows ours with two addresses. It must come through the
        // save unchanged, which is checked below.
        const QByteArray other =
            historySection("8800", {"TCPIP0::127.0.0.1::INSTR", "TCPIP0::localhost::inst0::INSTR"});
        writeFile(settingsFile(), historySection("4400", before) + other);
        hx4400fp_mbEnterAddress dialog(&generic);
        QCOMPARE(enter(dialog, entered), entered);
        QCOMPARE(sectionEntries(settingsFile(), QStringLiteral("4400")), after);
        QCOMPARE(sectionEntries(settingsFile(), QStringLiteral("8800")),
                 (QStringList{"TCPIP0::127.0.0.1::INSTR", "TCPIP0::localhost::inst0::INSTR", "", "",
                              ""}));
        dialog.loadHistory();
        // Loading leaves out the empty places, so the padding is removed from the expected list
        // before it is compared with the box.
        after.removeAll(QString());
        QCOMPARE(itemTexts(dialog.comboBox), after);
    }

    void emptyEntrySavesNothing()
    {
        const QByteArray before = historySection("4400", {"VXI0::1::INSTR"});
        writeFile(settingsFile(), before);
        hx4400fp_mbEnterAddress dialog(&generic);
        QCOMPARE(enter(dialog, QString()), QString());
        // Compares the bytes and not the entries, so a changed layout with the same entries would
        // fail as well.
        QCOMPARE(fileContents(settingsFile()), before);
    }

    // The user hears of such a file once, though both the load and the save meet it.
    void unusableFileKeepsWorkingAndIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("reason");
        // The reason names the line with the open section header; each row fills in its own
        // number.
        const QString noIni =
            QStringLiteral("it is not an INI settings file: line %1 opens a section without \"]\"");
        QTest::newRow("broken section header")
            << QByteArray("[8800\n1.Descriptor=TCPIP0::127.0.0.1::INSTR\n") << false
            << noIni.arg(1);
        QTest::newRow("binary") << QByteArray("\x01\x02\xff\xfe x = \n[", 12) << false
                                << noIni.arg(2);
        QTest::newRow("header cut by a comment")
            << QByteArray("; the lab's\n\n[44;00]\n1.Descriptor=VXI0::5::INSTR\n") << false
            << noIni.arg(3);
        // QSettings reads the rest of the file as the note: a section added at the end would be
        // part of it.
        QTest::newRow("quote left open")
            << QByteArray("[8800]\nnote=\"5 inch\n[4400]\n1.Descriptor=VXI0::5::INSTR\n") << true
            << QStringLiteral("its last line leaves a quote open, which would take in the history");
    }

    void unusableFileKeepsWorkingAndIsLeftAlone()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, readable);
        QFETCH(QString, reason);
        writeFile(settingsFile(), contents);
        hx4400fp_mbEnterAddress dialog(&generic);
        dialog.loadHistory();
        // Empty for the readable row too: the open quote has taken in the 4400 header, so no
        // section of ours is found.
        QVERIFY(dialog.history.isEmpty());
        QCOMPARE(dialog.comboBox->currentText(), QStringLiteral("VXI0::1::INSTR"));
        QCOMPARE(enter(dialog, QStringLiteral("VXI0::9::INSTR")), QStringLiteral("VXI0::9::INSTR"));
        QCOMPARE(fileContents(settingsFile()), contents);
        // Two loads and one save have met the file by now, yet a single warning is expected. A
        // file that could not be read names the read; one that could be read names the save.
        QCOMPARE(takeWarnings(), QStringList{readable ? saveWarning(reason) : readWarning(reason)});
    }

    // The lines QSettings passes over, and lines it joins, as it reads them: a file it opens
    // without a format error is read, and every history key holds what QSettings finds in it.
    void readsWhatQSettingsReads_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("'#' line before the first section")
            << QByteArray("# edited by the lab admin\n[4400]\n1.Descriptor=VXI0::2::INSTR\n");
        QTest::newRow("line without '=' in our section")
            << QByteArray("[4400]\nthis is no setting\n1.Descriptor=VXI0::5::INSTR\n");
        QTest::newRow("key with an escaped equals sign")
            << QByteArray("[9999]\nnote\\=hello\n[4400]\n1.Descriptor=VXI0::5::INSTR\n");
        QTest::newRow("escaped line end in our value")
            << QByteArray("[4400]\n1.Descriptor=VXI0::\\\r\n5::INSTR\n2.Descriptor=B\n");
        // A line end inside quotes belongs to the value, so the reader cannot go through the file
        // line by line.
        QTest::newRow("our value quoted over two lines")
            << QByteArray("[4400]\n1.Descriptor=\"VXI0::5\n::INSTR\"\n2.Descriptor=B\n");
        QTest::newRow("quote left open takes in our section")
            << QByteArray("[8800]\nnote=\"5 inch\n[4400]\n1.Descriptor=VXI0::5::INSTR\n");
        // The backslash at the line end joins the next line to the note, so "[4400]" is part of a
        // value here and opens no section.
        QTest::newRow("continued line takes in our header")
            << QByteArray("[8800]\nnote=a\\\n[4400]\n1.Descriptor=VXI0::5::INSTR\n");
        QTest::newRow("quote in a comment")
            << QByteArray("[4400]\n1.Descriptor=VXI0::5::INSTR ; \"the bench\n2.Descriptor=B\n");
        QTest::newRow("quote in a header")
            << QByteArray("[44\"00]\n1.Descriptor=A\"\n[4400]\n2.Descriptor=B\n");
        QTest::newRow("text after a header") << QByteArray("[4400] bench\n1.Descriptor=A\n");
        QTest::newRow("CR line ends") << QByteArray("[4400]\r1.Descriptor=A\r2.Descriptor=B\r");
        QTest::newRow("header without ']'")
            << QByteArray("[8800\n1.Descriptor=x\n[4400]\n1.Descriptor=VXI0::5::INSTR\n");
        QTest::newRow("'[' alone at the end") << QByteArray("[4400]\n1.Descriptor=A\n[");
    }

    void readsWhatQSettingsReads()
    {
        QFETCH(QByteArray, contents);
        writeFile(settingsFile(), contents);
        // The expected values come from QSettings itself and are not written into the rows, so a
        // new row needs only file contents.
        const QSettings settings(settingsFile(), QSettings::IniFormat);
        const bool formatError = settings.status() == QSettings::FormatError;
        QString problem;
        const QStringList read =
            descriptorHistoryFile(settingsFile(), QStringLiteral("4400")).read(&problem);
        // A problem must be reported exactly when QSettings finds a format error. A reader that is
        // stricter or more lenient fails here.
        QCOMPARE(!problem.isEmpty(), formatError);
        // Starts as a full list of empty strings. After a format error it stays that way, so
        // read() has to return all its places even when it can read nothing.
        QStringList expected(descriptorHistoryFile::length);
        if (!formatError)
            for (int i = 0; i < expected.size(); ++i)
                expected[i] =
                    settings.value(QStringLiteral("4400/%1.Descriptor").arg(i + 1)).toString();
        QCOMPARE(read, expected);
    }

    void everyOtherByteSurvivesASave_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray ours = "[4400]\n1.Descriptor=VXI0::1::INSTR\n";
        // What a save makes of the section: the entered address first, the old one second, and
        // three empty keys.
        const QByteArray saved = "[4400]\n" + historyKeys({"VXI0::7::INSTR", "VXI0::1::INSTR"});
        const QByteArray comments = "; written by hand\n[8800]\n; the lab's carrier\n"
                                    "1.Descriptor=TCPIP0::127.0.0.1::INSTR\n\n";
        QTest::newRow("comment lines") << comments + ours << comments + saved;
        // A lone \xe9 is a Latin-1 letter but not valid UTF-8. Decoding the file as UTF-8 and
        // encoding it again would change this byte, so the other sections have to be copied as
        // bytes.
        const QByteArray latin1 = "[8800]\n1.Descriptor=TCPIP0::h\xe9te::INSTR\n\n";
        QTest::newRow("byte that is not UTF-8") << latin1 + ours << latin1 + saved;
        const QByteArray typed =
            "[calibration]\nreference=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x10hxCalibration)\n\n";
        QTest::newRow("typed value") << typed + ours << typed + saved;
        const QByteArray slash = "[9999]\nnote/=hello\n\n";
        QTest::newRow("key ending in a slash") << slash + ours << slash + saved;
        const QByteArray spaced = "[8800]\n  1.Descriptor = TCPIP0::127.0.0.1::INSTR \n";
        QTest::newRow("blanks around a key") << spaced + ours << spaced + saved;
        // Only the lines outside our section end in CR LF. They keep those ends, while our own
        // keys are written with plain line feeds.
        const QByteArray crlf = "\r\n[8800]\r\n1.Descriptor=TCPIP0::127.0.0.1::INSTR\r\n";
        QTest::newRow("other section after ours, CR LF line ends") << ours + crlf << saved + crlf;
        // The mark has to stay at the very start of the file, ahead of our header, and must not
        // hide that header from the reader.
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + ours << "\xEF\xBB\xBF" + saved;
        const QByteArray unended = "[8800]\n1.Descriptor=TCPIP0::127.0.0.1::INSTR";
        // The first added line end finishes the last line and the second leaves a blank one.
        // Without the first, the new header would run on from the old value.
        QTest::newRow("no section of ours, no line end at the end")
            << unended << unended + "\n\n[4400]\n" + historyKeys({"VXI0::7::INSTR"});
        const QByteArray hash = "# edited by the lab admin\n";
        QTest::newRow("'#' line") << hash + ours << hash + saved;
        const QByteArray escapedEquals = "[9999]\nnote\\=hello\n\n";
        QTest::newRow("key with an escaped equals sign")
            << escapedEquals + ours << escapedEquals + saved;
        const QByteArray continued = "[8800]\nnote=a\\\nb\n\n";
        QTest::newRow("value continued on the next line") << continued + ours << continued + saved;
        const QByteArray quoted = "[8800]\nnote=\"two\nlines\"\n\n";
        QTest::newRow("value quoted over two lines") << quoted + ours << quoted + saved;
        // The old value moves to the second key and is written on one line, its line end now the
        // escape \xa. The comment line after the two-line value must not be lost with it.
        QTest::newRow("our value quoted over two lines")
            << QByteArray("[4400]\n1.Descriptor=\"VXI0::1\n::INSTR\"\n; kept\n")
            << "[4400]\n" + historyKeys({"VXI0::7::INSTR", "VXI0::1\\xa::INSTR"}) + "; kept\n";
        QTest::newRow("line without '=' in our section")
            << QByteArray("[4400]\nthis is no setting\n1.Descriptor=VXI0::1::INSTR\n")
            << "[4400]\nthis is no setting\n" + historyKeys({"VXI0::7::INSTR", "VXI0::1::INSTR"});
        // The history keys are scattered and out of order in the old file. The save puts them in
        // one block in number order, behind the section's other lines, with 7 ahead of the old
        // first and second.
        QTest::newRow("other lines of our own section")
            << QByteArray("[4400]\n; the bench carrier\nowner=lab 3\n2.Descriptor=VXI0::2::INSTR\n"
                          "1.Descriptor=VXI0::1::INSTR\n")
            << "[4400]\n; the bench carrier\nowner=lab 3\n"
                   + historyKeys({"VXI0::7::INSTR", "VXI0::1::INSTR", "VXI0::2::INSTR"});
    }

    void everyOtherByteSurvivesASave()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        writeFile(settingsFile(), before);
        hx4400fp_mbEnterAddress dialog(&generic);
        QCOMPARE(enter(dialog, QStringLiteral("VXI0::7::INSTR")), QStringLiteral("VXI0::7::INSTR"));
        // Compares the whole file, so a single changed byte outside the five keys is enough to
        // fail.
        QCOMPARE(fileContents(settingsFile()), after);
    }

    void textsReadBackAsQSettingsReadsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "VXI0::1::INSTR";
        QTest::newRow("blanks around") << " VXI0::1::INSTR ";
        QTest::newRow("semicolon, comma and equals sign") << "GPIB0::5;3,1=2::INSTR";
        QTest::newRow("quote and backslash") << "a\"b\\c\\";
        QTest::newRow("leading at sign") << "@VXI0::1::INSTR";
        // Text that looks like one of QSettings' own typed values must come back as plain text and
        // not be converted.
        QTest::newRow("typed value in QSettings' form") << "@String(x)";
        // The literal is split because F is a hex digit: in one piece the compiler would read
        // \x01F as a single character. The saved text faces the same question, since an escape
        // there must not take in the F either.
        QTest::newRow("control characters before hex digits") << "VXI0::1\t\x01"
                                                                 "F::INSTR\r\n";
        // The length is given because the NUL would otherwise end the text: 4 characters before
        // it, the NUL itself and 10 after it make 15.
        QTest::newRow("NUL") << QString::fromUtf16(u"VXI0\0::1::INSTR", 15);
        // The last character does not fit in 16 bits, so QString holds it as two units that have
        // to be written and read back as one character.
        QTest::newRow("beyond Latin-1")
            << QString::fromUtf8("TCPIP0::h\xc3\xb4te::INSTR \xf0\x9f\x94\x8c");
    }

    // Both ways: what a save writes QSettings reads as it was, and what QSettings wrote (the
    // earlier programs' saves) is loaded as it was.
    void textsReadBackAsQSettingsReadsThem()
    {
        QFETCH(QString, text);
        // Two separate files, so that neither direction can pass by reading what the other one
        // wrote.
        const QString ours = base->path() + QStringLiteral("/ours.ini");
        descriptorHistoryFile(ours, QStringLiteral("4400")).write({text});
        QCOMPARE(QSettings(ours, QSettings::IniFormat)
                     .value(QStringLiteral("4400/1.Descriptor"))
                     .toString(),
                 text);
        const QString theirs = base->path() + QStringLiteral("/theirs.ini");
        // The temporary QSettings object is destroyed at the end of this statement and writes its
        // file then, so the next line finds it complete.
        QSettings(theirs, QSettings::IniFormat).setValue(QStringLiteral("4400/1.Descriptor"), text);
        QCOMPARE(descriptorHistoryFile(theirs, QStringLiteral("4400")).read().value(0), text);
    }

    void failedWriteLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("saved");
        // The room is counted in bytes beyond the present file. The save fills an empty key with
        // VXI0::7::INSTR, which takes 14 more bytes, so 4 are not enough.
        QTest::newRow("room for the file as it is, not for the new one") << 4 << false;
        QTest::newRow("room enough") << (1 << 20) << true;
    }

    void failedWriteLeavesTheFileAsItWas()
    {
        QFETCH(int, room);
        QFETCH(bool, saved);
        const QByteArray before = historySection("8800", {"TCPIP0::127.0.0.1::INSTR"})
                                  + "note=" + QByteArray(2048, 'x') + "\n"
                                  + historySection("4400", {"VXI0::1::INSTR"});
        writeFile(settingsFile(), before);
        const QString entered =
            runChild({QStringLiteral("--enter-under-file-size-limit"),
                      QString::number(before.size() + room), QStringLiteral("VXI0::7::INSTR")});
        if (saved) {
            QCOMPARE(entered, QStringLiteral("VXI0::7::INSTR"));
            QCOMPARE(sectionEntries(settingsFile(), QStringLiteral("4400")).first(),
                     QStringLiteral("VXI0::7::INSTR"));
        } else {
            // The entered address is handed back although the save failed, followed by the warning
            // on its own line. The reason is the system's text for a write past the limit.
            QCOMPARE(entered, QStringLiteral("VXI0::7::INSTR\n")
                                  + saveWarning(QStringLiteral("File too large")));
            QCOMPARE(fileContents(settingsFile()), before);
        }
        // Holds for both rows: neither a lock file nor a half-written copy may stay in the folder.
        // Hidden files are listed too, so one with a leading dot would show up.
        QCOMPARE(
            QDir(base->path() + QStringLiteral("/Halvorn")).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("DefaultInstrDescr.ini")});
    }

    void lockLeftBehindIsTakenOverAtOnce_data()
    {
        QTest::addColumn<bool>("emptyLock");
        QTest::newRow("by a program that has ended") << false;
        QTest::newRow("empty, by a program killed as it made it") << true;
    }

    void lockLeftBehindIsTakenOverAtOnce()
    {
        QFETCH(bool, emptyLock);
        const QString lockPath = settingsFile() + QStringLiteral(".lock");
        writeFile(settingsFile(), historySection("4400", {"VXI0::1::INSTR"}));
        if (emptyLock) {
            writeFile(lockPath, QByteArray());
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::ReadWrite));
            // Sets the file's time five seconds back, so that the empty lock does not look like
            // one that a running program is making at this moment. The time can only be set on an
            // open file.
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-5),
                                     QFileDevice::FileModificationTime));
        } else {
            // The child has ended when this returns, so the lock file names a process that no
            // longer runs.
            QCOMPARE(runChild({QStringLiteral("--leave-lock"), lockPath}), QString());
        }
        // Checks the preparation: without a lock file left over, the rest of the test would prove
        // nothing.
        QVERIFY(QFile::exists(lockPath));
        hx4400fp_mbEnterAddress dialog(&generic);
        QElapsedTimer clock;
        clock.start();
        enter(dialog, QStringLiteral("VXI0::7::INSTR"));
        // The stall this guards against waited half a minute for the lock to age; a save takes
        // milliseconds.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(sectionEntries(settingsFile(), QStringLiteral("4400")).first(),
                 QStringLiteral("VXI0::7::INSTR"));
        // The lock must not only be taken over but also be let go after the save.
        QVERIFY(!QFile::exists(lockPath));
    }

    void twoProgramsSavingAtOnceLoseNothing()
    {
        // Belongs to neither program. The saves have to put their sections after it and leave it
        // at the start of the file, as checked below.
        const QByteArray shared =
            "; both programs keep their addresses here\n[calibration]\nreference=1\n";
        writeFile(settingsFile(), shared);
        const int count = 20;
        std::array<QProcess, 2> programs;
        // The index serves as the program's flag: 0 is generic and 1 is lxi, both in the child's
        // argument and in the checks below.
        for (int lxiProgram = 0; lxiProgram < 2; ++lxiProgram) {
            programs[lxiProgram].start(QCoreApplication::applicationFilePath(),
                                       {QStringLiteral("--enter-many"), QString::number(lxiProgram),
                                        QString::number(count)});
            QVERIFY(programs[lxiProgram].waitForStarted());
        }
        for (QProcess &program : programs)
            program.write("go\n");
        for (QProcess &program : programs) {
            QVERIFY(program.waitForFinished(60000));
            // Each child compares the file with its own history after each of its saves, so "lost
            // 0" means that none of them was overwritten.
            QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()).trimmed(),
                     QStringLiteral("lost 0"));
        }
        QVERIFY(fileContents(settingsFile()).startsWith(shared));
        for (int lxiProgram = 0; lxiProgram < 2; ++lxiProgram) {
            // Newest first: with a count of 20 these are the numbers 20, 19, 18, 17 and 16.
            QStringList lastFive;
            for (int number = count; number > count - 5; --number)
                lastFive.append(programDescriptor(lxiProgram, number));
            QCOMPARE(sectionEntries(settingsFile(),
                                    lxiProgram ? QStringLiteral("8800") : QStringLiteral("4400")),
                     lastFive);
        }
    }

    void fileOverTheSizeBoundIsLeftAlone_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("reason");
        // A file of exactly the limit is still read. The new address would add 14 bytes, so the
        // save is refused and the warning speaks of saving.
        QTest::newRow("at the bound")
            << descriptorHistoryFile::sizeLimit << true
            << QStringLiteral("the history would make it larger than 1048576 bytes");
        QTest::newRow("past the bound") << descriptorHistoryFile::sizeLimit + 1 << false
                                        << QStringLiteral("it is larger than 1048576 bytes");
    }

    // A save that would take the file past the bound is not made either.
    void fileOverTheSizeBoundIsLeftAlone()
    {
        QFETCH(qsizetype, size);
        QFETCH(bool, loaded);
        QFETCH(QString, reason);
        // The [padding] header closes our section, so the filler lines belong to another one and
        // the history itself stays short.
        const QByteArray before =
            paddedTo(historySection("4400", {"VXI0::1::INSTR"}) + "[padding]\n", size);
        writeFile(settingsFile(), before);
        hx4400fp_mbEnterAddress dialog(&generic);
        dialog.loadHistory();
        QCOMPARE(dialog.history,
                 loaded ? QStringList{QStringLiteral("VXI0::1::INSTR")} : QStringList());
        enter(dialog, QStringLiteral("VXI0::7::INSTR"));
        QCOMPARE(fileContents(settingsFile()), before);
        QCOMPARE(takeWarnings(), QStringList{loaded ? saveWarning(reason) : readWarning(reason)});
    }

    void historyKeptWhenTheTemporaryFolderTakesNoFile()
    {
        writeFile(settingsFile(), historySection("4400", {"VXI0::1::INSTR"}));
        // A plain file stands where the temporary folder should be, so no file can be created
        // below that path. Loading and saving the history must not depend on it.
        const QString notAFolder = base->path() + QStringLiteral("/notAFolder");
        writeFile(notAFolder, "x");
        const QByteArray temporaryFolder = qgetenv("TMPDIR");
        // A failed QCOMPARE returns from the test at once. The guard puts TMPDIR back on that way
        // out as well, so later tests do not run with the broken path.
        const auto restore = qScopeGuard([&] { qputenv("TMPDIR", temporaryFolder); });
        qputenv("TMPDIR", notAFolder.toLocal8Bit());
        hx4400fp_mbEnterAddress dialog(&generic);
        dialog.loadHistory();
        QCOMPARE(dialog.history, QStringList{QStringLiteral("VXI0::1::INSTR")});
        enter(dialog, QStringLiteral("VXI0::7::INSTR"));
        dialog.loadHistory();
        QCOMPARE(dialog.history,
                 (QStringList{QStringLiteral("VXI0::7::INSTR"), QStringLiteral("VXI0::1::INSTR")}));
    }

    void unreadableFile()
    {
        QVERIFY(QDir().mkpath(settingsFile())); // a folder where the file should be
        hx4400fp_mbEnterAddress dialog(&lxi);
        dialog.loadHistory();
        QCOMPARE(dialog.comboBox->currentText(), QStringLiteral("TCPIP::192.168.2.60::INSTR"));
        // The user still gets the entered address, although it can be neither loaded nor saved.
        QCOMPARE(enter(dialog, QStringLiteral("TCPIP0::127.0.0.1::INSTR")),
                 QStringLiteral("TCPIP0::127.0.0.1::INSTR"));
        QVERIFY(QFileInfo(settingsFile()).isDir());
        // Only the warning from the load is expected. The save meets the same obstacle and stays
        // silent.
        QCOMPARE(takeWarnings(),
                 QStringList{readWarning(QStringLiteral("it is a folder, not a regular file"))});
    }

    void folderThatCannotBeMade()
    {
        const QString plainFile = base->path() + QStringLiteral("/notAFolder");
        writeFile(plainFile, "x");
        // Replaces the value set by init(). The settings folder would have to be made below a
        // plain file, which cannot work.
        qputenv("ALLUSERSPROFILE", plainFile.toLocal8Bit());
        hx4400fp_mbEnterAddress dialog(&generic);
        QCOMPARE(enter(dialog, QStringLiteral("VXI0::3::INSTR")), QStringLiteral("VXI0::3::INSTR"));
        dialog.loadHistory();
        // The failed save has left no history, so the default is offered again. The absent file
        // causes no warning on loading; the only one expected below is about saving.
        QCOMPARE(dialog.comboBox->currentText(), QStringLiteral("VXI0::1::INSTR"));
        QCOMPARE(fileContents(plainFile), QByteArray("x"));
        const QString folder = plainFile + QStringLiteral("/Halvorn");
        QCOMPARE(takeWarnings(),
                 QStringList{QStringLiteral("Cannot save the address history to %1: its folder %2 "
                                            "cannot be made")
                                 .arg(dialog.settingsPath, folder)});
    }

    void lockThatCannotBeTakenIsTold_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("reason");
        // The reason still contains %1, which the test fills with the lock's path once it knows
        // it.
        QTest::newRow("held by a program that runs")
            << false << QStringLiteral("another program holds its lock file %1");
        QTest::newRow("a folder in its place")
            << true
            << QStringLiteral(
                   "its lock file %1 cannot be made: it is a folder, not a regular file");
    }

    void lockThatCannotBeTakenIsTold()
    {
        QFETCH(bool, folder);
        QFETCH(QString, reason);
        const QByteArray before = historySection("4400", {"VXI0::1::INSTR"});
        writeFile(settingsFile(), before);
        const QString lockPath = settingsFile() + QStringLiteral(".lock");
        QLockFile held(lockPath);
        // Prepares one obstacle per row: a folder in place of the lock file, or a lock that this
        // process holds until the test function ends. As the holder is still running, the lock
        // does not count as left behind.
        QVERIFY(folder ? QDir().mkpath(lockPath) : held.tryLock(0));
        hx4400fp_mbEnterAddress dialog(&generic);
        QCOMPARE(enter(dialog, QStringLiteral("VXI0::7::INSTR")), QStringLiteral("VXI0::7::INSTR"));
        // Without the lock nothing may be written, so the file keeps its exact bytes while the
        // entered address is still handed back.
        QCOMPARE(fileContents(settingsFile()), before);
        QCOMPARE(takeWarnings(), QStringList{saveWarning(reason.arg(lockPath))});
    }

    // The symlink stays, and the file it leads to holds the history.
    void symlinkToTheFileIsWrittenThrough_data()
    {
        QTest::addColumn<bool>("fileThere");
        QTest::newRow("to the file") << true;
        QTest::newRow("to no file yet") << false;
    }

    void symlinkToTheFileIsWrittenThrough()
    {
        QFETCH(bool, fileThere);
        const QString shared = base->path() + QStringLiteral("/lab/shared.ini");
        QVERIFY(QDir().mkpath(base->path() + QStringLiteral("/lab")));
        QVERIFY(QDir().mkpath(base->path() + QStringLiteral("/Halvorn")));
        if (fileThere)
            writeFile(shared, historySection("4400", {"VXI0::1::INSTR"}));
        // The first argument is the target and the second the name of the link. The target need
        // not exist yet, which the second row makes use of.
        QVERIFY(QFile::link(shared, settingsFile()));
        hx4400fp_mbEnterAddress dialog(&generic);
        enter(dialog, QStringLiteral("VXI0::7::INSTR"));
        // Replacing the settings file by renaming a new one over it would turn the link into a
        // regular file and cut the tie to the shared one.
        QCOMPARE(fileNodeAt(settingsFile()), QStringLiteral("symlink"));
        QStringList expected{QStringLiteral("VXI0::7::INSTR")};
        if (fileThere)
            expected << QStringLiteral("VXI0::1::INSTR");
        // Fills the list up to five places, as a save also writes the unused keys: one address is
        // followed by four empty strings.
        while (expected.size() < 5)
            expected << QString();
        QCOMPARE(sectionEntries(shared, QStringLiteral("4400")), expected);
    }

    void bothProgramsKeepTheirSections()
    {
        hx4400fp_mbEnterAddress genericDialog(&generic);
        hx4400fp_mbEnterAddress lxiDialog(&lxi);
        enter(genericDialog, QStringLiteral("VXI0::1::INSTR"));
        enter(lxiDialog, QStringLiteral("TCPIP0::localhost::inst0::INSTR"));
        // The second generic entry comes after the lxi save, so it has to keep both its own
        // earlier address and the section written in between.
        enter(genericDialog, QStringLiteral("VXI0::2::INSTR"));
        QCOMPARE(sectionEntries(settingsFile(), QStringLiteral("4400")),
                 (QStringList{"VXI0::2::INSTR", "VXI0::1::INSTR", "", "", ""}));
        QCOMPARE(sectionEntries(settingsFile(), QStringLiteral("8800")),
                 (QStringList{"TCPIP0::localhost::inst0::INSTR", "", "", "", ""}));
    }
};

// The same executable serves as test and as child. The switch and the number of arguments together
// pick a child's task; any other command line goes on to Qt Test. The application object comes
// first because two of the children create dialogs.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--enter-under-file-size-limit"))
        return enterUnderFileSizeLimit(arguments[2].toULongLong(), arguments[3]);
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--leave-lock"))
        return leaveLock(arguments[2]);
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--enter-many"))
        return enterMany(arguments[2].toInt() != 0, arguments[3].toInt());
    tst_addressHistory test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_addressHistory.moc"
