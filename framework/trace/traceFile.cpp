/*
 * Turns kept calls into CSV lines for a traceWriter, which exists just while a file is open:
 * open() creates it after closing any earlier one, and close() stops it, reports its losses and
 * drops it. Without a writer, calls are ignored and flush() succeeds at once.
 */
#include "framework/trace/traceFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "framework/trace/callText.h"
#include "framework/trace/csvText.h"
#include "framework/trace/fileTarget.h"

traceFile::~traceFile()
{
    close();
}

bool traceFile::open(const QString &path, QString *error)
{
    close();
    const fileTarget target = fileTarget::of(path, fileTarget::accepting::regularFilesAndStreams);
    if (!target.refusal.isEmpty()) {
        *error = target.refusal;
        return false;
    }
    if (target.stream) {
        // Opened by the writer's thread, where a FIFO's open waits for its reader.
        if (!QFileInfo(target.path).isWritable()) {
            *error = qt_error_string(EACCES);
            return false;
        }
        d_writer = std::make_unique<traceWriter>(target.path);
    } else {
        // Opened here and not on the writer's thread, so that a failure reaches the caller with
        // its errno.
        std::FILE *file = std::fopen(QFile::encodeName(target.path).constData(), "wb");
        if (!file) {
            *error = qt_error_string(errno);
            return false;
        }
        d_writer = std::make_unique<traceWriter>(file);
    }
    d_path = path;
    d_writer->write(csvLine(callColumnTitles()).toUtf8());
    return true;
}

void traceFile::callKept(const callRecord_t &call)
{
    if (d_writer)
        d_writer->write(callCsvLine(call));
}

bool traceFile::flush(QDeadlineTimer deadline) const
{
    return !d_writer || d_writer->flush(deadline);
}

QString traceFile::lossText() const
{
    const traceWriter::losses lost = d_writer ? d_writer->lost() : traceWriter::losses();
    if (lost.lines == 0)
        return {};
    // Lost lines without a write error give, for 3 of them, "3 lines lost (the file did not take
    // them in time)".
    const QString why =
        lost.error.isEmpty() ? QStringLiteral("the file did not take them in time") : lost.error;
    return QStringLiteral("%1 lines lost (%2)").arg(lost.lines).arg(why);
}

void traceFile::close()
{
    if (!d_writer)
        return;
    // Stopping comes before the loss is read, since it adds the lines still unwritten at the
    // deadline to the count.
    d_writer->stop(QDeadlineTimer(traceWriter::closeWaitMs));
    if (const QString loss = lossText(); !loss.isEmpty()) {
        std::fprintf(stderr, "Call trace file \"%s\": %s\n", qPrintable(d_path), qPrintable(loss));
        std::fflush(stderr);
    }
    d_writer.reset();
}
