// ctest-labels: threads
// The trace file's writer thread: a pipe or FIFO that takes nothing costs dropped lines, counted,
// never a wait for whoever hands them over; a write error stops the file where it struck and is
// told once on standard error, with the count of the lines lost, and in the Call Trace window.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "framework/trace/hx4400fp_callRing.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/trace/traceFile.h"
#include "framework/trace/traceWriter.h"
#include "framework/traceWindow/hx4400fp_callTraceWindow.h"

namespace {
// Against a hang, not a measure: handing the lines over takes milliseconds.
constexpr int hangBoundMs = 10000;
constexpr int lineSize = 100;
// Far more than the queue and a pipe's buffer hold together.
constexpr int lineCount = 2 * int(traceWriter::queueLimit / lineSize);

QByteArray numberedLine(int number)
{
    const QByteArray text = "line " + QByteArray::number(number);
    return text + QByteArray(lineSize - text.size() - 1, '.') + '\n';
}

// The numbers of the whole lines in the text, false when one is not a line handed over or comes
// out of order.
bool numbersInOrder(const QByteArray &text, int *count)
{
    int last = -1;
    *count = 0;
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        const int number = line.sliced(5, line.indexOf('.') - 5).toInt();
        if (line + '\n' != numberedLine(number) || number <= last)
            return false;
        last = number;
        ++*count;
    }
    return true;
}

QByteArray readToEnd(int descriptor)
{
    QByteArray text;
    char buffer[65536];
    for (ssize_t got; (got = ::read(descriptor, buffer, sizeof buffer)) > 0;)
        text.append(buffer, got);
    return text;
}

QStringList reportsOfLoss(const QByteArray &errors)
{
    QStringList reports;
    for (const QString &line : QString::fromLocal8Bit(errors).split(u'\n'))
        if (line.startsWith(QLatin1String("Call trace file")))
            reports << line;
    return reports;
}

callRecord_t registerRead(int address)
{
    callRecord_t call{};
    call.entry = tracedEntry::readReg16;
    call.setArguments(1, address, 0x1234);
    return call;
}

// Child process: the trace file where no file may grow past `limit` bytes, as on a full disk.
int traceUnderFileSizeLimit(const QString &path, rlim_t limit, int calls)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit bound{limit, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &bound) != 0)
        return 2;
    traceFile file;
    QString error;
    if (!file.open(path, &error))
        return 3;
    for (int address = 0; address < calls; ++address)
        file.callKept(registerRead(address));
    return 0;
}
} // namespace

class tst_traceWriter : public QObject
{
    Q_OBJECT

private slots:
    void fileThatTakesNothingCostsDroppedLinesNotAWait_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("pipe nobody reads yet") << false;
        QTest::newRow("FIFO with no reader yet") << true;
    }

    // Every line handed over is either read, whole and in order, or counted as lost.
    void fileThatTakesNothingCostsDroppedLinesNotAWait()
    {
        QFETCH(bool, fifo);
        const QTemporaryDir folder;
        const QString fifoPath = folder.filePath(QStringLiteral("fifo"));
        int ends[2] = {-1, -1};
        std::unique_ptr<traceWriter> writer;
        if (fifo) {
            QCOMPARE(::mkfifo(QFile::encodeName(fifoPath).constData(), 0600), 0);
            writer = std::make_unique<traceWriter>(fifoPath);
        } else {
            QCOMPARE(::pipe(ends), 0);
            writer = std::make_unique<traceWriter>(::fdopen(ends[1], "wb"));
        }
        auto handingOver = std::async(std::launch::async, [&writer] {
            for (int number = 0; number < lineCount; ++number)
                writer->write(numberedLine(number));
        });
        QVERIFY2(handingOver.wait_for(std::chrono::milliseconds(hangBoundMs))
                     == std::future_status::ready,
                 "handing the lines over waited for the file");
        QVERIFY(writer->lost().lines > 0);

        std::future<QByteArray> read = std::async(std::launch::async, [&] {
            const int reader =
                fifo ? ::open(QFile::encodeName(fifoPath).constData(), O_RDONLY) : ends[0];
            const QByteArray text = readToEnd(reader);
            ::close(reader);
            return text;
        });
        writer->stop(QDeadlineTimer(hangBoundMs));
        QVERIFY(read.wait_for(std::chrono::milliseconds(hangBoundMs)) == std::future_status::ready);
        int whole = 0;
        QVERIFY(numbersInOrder(read.get(), &whole));
        const traceWriter::losses lost = writer->lost();
        QCOMPARE(quint64(whole) + lost.lines, quint64(lineCount));
        QCOMPARE(lost.error, QString());
    }

    // The process-wide trace: the window's status tells what its file lost.
    void windowShowsWhatTheTraceFileLost()
    {
        hx4400fp_callTrace &trace = hx4400fp_callTrace::instance();
        QString error;
        QVERIFY2(trace.writeTo(QStringLiteral("/dev/full"), &error), qPrintable(error));
        for (int address = 0; address < 3; ++address) {
            callRecord_t call = registerRead(address);
            trace.record(call);
        }
        QVERIFY(trace.flushFile(QDeadlineTimer(hangBoundMs)));
        const QString loss = QStringLiteral("4 lines lost (No space left on device)");
        QCOMPARE(trace.fileLoss(), loss);
        hx4400fp_callRing ring(10);
        hx4400fp_callTraceWindow window(nullptr, &ring);
        window.refresh();
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("callCounts"))->text(),
                 QStringLiteral("0 calls recorded, 0 dropped; trace file: ") + loss);
    }

    // Last: under ThreadSanitizer no thread may start once a child process has been made.
    // The file ends where the disk was full; the lines it did not take are counted, once.
    void fullDiskIsToldOnceWithTheLostLines()
    {
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("trace.csv"));
        const int calls = 200;
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--trace-under-file-size-limit"), path, QStringLiteral("4000"),
                     QString::number(calls)});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY(written.size() <= 4000);
        const int whole = int(written.count("\r\n"));
        QVERIFY(whole > 1);
        QCOMPARE(
            reportsOfLoss(child.readAllStandardError()),
            QStringList{QStringLiteral("Call trace file \"%1\": %2 lines lost (File too large)")
                            .arg(path)
                            .arg(calls + 1 - whole)});
    }
};

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 5 && arguments[1] == QLatin1String("--trace-under-file-size-limit"))
        return traceUnderFileSizeLimit(arguments[2], arguments[3].toULongLong(),
                                       arguments[4].toInt());
    tst_traceWriter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_traceWriter.moc"
