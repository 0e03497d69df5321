// What the four writers of files do with a path that names no regular file: the address history,
// the workbench's Save, the Call Trace window's Save As CSV and the trace file. None replaces a
// folder, FIFO, socket or device; the trace file writes into a FIFO or character device. A symlink
// is written through and stays a symlink. Each case runs in a child process in a private folder.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoBufferFile.h"
#include "framework/connection/descriptorHistoryFile.h"
#include "framework/trace/hx4400fp_callRing.h"
#include "framework/trace/traceFile.h"
#include "framework/traceWindow/hx4400fp_callTraceWindow.h"
#include "tests/support/specialFiles.h"

namespace {
const QByteArray before = "before\n";

struct kindOfTarget
{
    const char *name;
    specialFile special;
    const char *node;    // what fileNodeAt tells of it
    const char *refusal; // what the writers that take only regular files answer
    bool traceFileTakesIt;
};

const kindOfTarget specialKinds[] = {
    {"folder", specialFile::folder, "folder", "it is a folder, not a regular file", false},
    {"FIFO", specialFile::fifo, "fifo", "it is a FIFO, not a regular file", true},
    {"socket", specialFile::socket, "socket", "it is a socket, not a regular file", false},
    {"character device", specialFile::characterDevice, "character device 240:0",
     "it is a character device, not a regular file", true},
    {"block device", specialFile::blockDevice, "block device 240:0",
     "it is a block device, not a regular file", false},
};

const char *const writers[] = {"address history", "workbench", "call trace CSV", "trace file"};

// What the writer answers for the path: "saved", or "refused: " and its reason.
QString save(const QString &writer, const QString &path, bool fifo)
{
    QString error;
    if (writer == QLatin1String("address history")) {
        error = descriptorHistoryFile(path, QStringLiteral("4400")).write({"VXI0::7::INSTR"});
    } else if (writer == QLatin1String("workbench")) {
        unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        fifoBuffer buffer(bytes, 4);
        error = fifoBufferFile::save(path, buffer, 4, fifoElementFormat::hexadecimal);
    } else if (writer == QLatin1String("call trace CSV")) {
        hx4400fp_callRing ring(10);
        hx4400fp_callTraceWindow window(nullptr, &ring);
        window.saveCsv(path, &error);
    } else {
        traceFile file;
        if (file.open(path, &error) && fifo) {
            // A reader, so that the file's open and its close need not wait.
            const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
            if (!file.flush(QDeadlineTimer(10000)))
                error = QStringLiteral("the title line was not written");
            ::close(reader);
        }
    }
    return error.isEmpty() ? QStringLiteral("saved") : QStringLiteral("refused: ") + error;
}

// Child process: makes the target in the folder (a regular file holding `before`, nothing, or a
// special file), through a symlink when asked, and prints what the writer answers.
int saveInChild(const QString &writer, const QString &kind, bool throughSymlink,
                const QString &folder)
{
    const QString target = folder + QStringLiteral("/target");
    const QString path = throughSymlink ? folder + QStringLiteral("/link") : target;
    bool fifo = false;
    if (kind == QLatin1String("regular file")) {
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(before) != before.size())
            return 2;
    }
    for (const kindOfTarget &special : specialKinds) {
        if (kind != QLatin1String(special.name))
            continue;
        if (const QString why = makeSpecialFile(target, special.special); !why.isEmpty()) {
            std::printf("skip: %s\n", qPrintable(why));
            return 0;
        }
        fifo = special.special == specialFile::fifo;
    }
    if (throughSymlink && !QFile::link(target, path))
        return 2;
    std::printf("%s\n", qPrintable(save(writer, path, fifo)));
    return 0;
}

// Child process: a regular file holding `before`, replaced by the writer while no file may grow
// past 4 bytes, as on a full disk; prints what the writer answers.
int saveShortInChild(const QString &writer, const QString &folder)
{
    const QString target = folder + QStringLiteral("/target");
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(before) != before.size())
        return 2;
    file.close();
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit bound{4, 4};
    if (setrlimit(RLIMIT_FSIZE, &bound) != 0)
        return 2;
    std::printf("%s\n", qPrintable(save(writer, target, false)));
    return 0;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class tst_saveTargets : public QObject
{
    Q_OBJECT

private slots:
    void nothingButARegularFileIsReplaced_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("throughSymlink");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("node"); // the target's after the save; empty: a new regular file
        for (const char *writer : writers) {
            const bool traceFile = qstrcmp(writer, "trace file") == 0;
            for (const bool link : {false, true}) {
                const char *through = link ? ", through a symlink" : "";
                for (const kindOfTarget &kind : specialKinds) {
                    const QString answer = traceFile && kind.traceFileTakesIt
                                               ? QStringLiteral("saved")
                                               : QStringLiteral("refused: ") + kind.refusal;
                    QTest::addRow("%s, %s%s", writer, kind.name, through)
                        << writer << kind.name << link << answer << kind.node;
                }
                for (const char *kind : {"regular file", "no file yet"})
                    QTest::addRow("%s, %s%s", writer, kind, through)
                        << writer << kind << link << "saved" << QString();
            }
        }
    }

    void nothingButARegularFileIsReplaced()
    {
        QFETCH(QString, writer);
        QFETCH(QString, kind);
        QFETCH(bool, throughSymlink);
        QFETCH(QString, answer);
        QFETCH(QString, node);
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess child;
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--save"), writer, kind, throughSymlink ? "1" : "0", folder.path()});
        QVERIFY2(child.waitForFinished(60000), "the save did not end");
        QCOMPARE(child.exitCode(), 0);
        const QString said = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
        if (said.startsWith(QLatin1String("skip: ")))
            QSKIP(qPrintable(said));
        QCOMPARE(said, answer);

        const QString target = folder.filePath(QStringLiteral("target"));
        if (throughSymlink)
            QCOMPARE(fileNodeAt(folder.filePath(QStringLiteral("link"))),
                     QStringLiteral("symlink"));
        if (!node.isEmpty()) {
            QCOMPARE(fileNodeAt(target), node);
        } else {
            QCOMPARE(fileNodeAt(target), QStringLiteral("regular file"));
            QVERIFY(!contents(target).isEmpty());
            QVERIFY(contents(target) != before);
        }
    }

    // A save cut short says so and leaves the file as it was, not a part of the new one (the
    // address history's own test does the same for it, whose lock file needs room too).
    void aSaveCutShortIsRefusedWhole_data()
    {
        QTest::addColumn<QString>("writer");
        for (const char *writer : {"workbench", "call trace CSV"})
            QTest::newRow(writer) << writer;
    }

    void aSaveCutShortIsRefusedWhole()
    {
        QFETCH(QString, writer);
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--save-short"), writer, folder.path()});
        QVERIFY2(child.waitForFinished(60000), "the save did not end");
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed(),
                 QStringLiteral("refused: File too large"));
        QCOMPARE(contents(folder.filePath(QStringLiteral("target"))), before);
    }
};

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 6 && arguments[1] == QLatin1String("--save"))
        return saveInChild(arguments[2], arguments[3], arguments[4] == QLatin1String("1"),
                           arguments[5]);
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--save-short"))
        return saveShortInChild(arguments[2], arguments[3]);
    tst_saveTargets test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_saveTargets.moc"
