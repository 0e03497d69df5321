#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <memory>

#include "framework/trace/callObserver.h"
#include "framework/trace/traceWriter.h"

// The trace file: every kept call as one CSV line, written by a thread of its own so that no call
// waits on the file. The trace tells it of the calls in sequence order.
class traceFile : public callObserver
{
public:
    traceFile() = default;
    // Closes the file, and tells standard error of the lines it lost.
    ~traceFile();
    traceFile(const traceFile &) = delete;
    traceFile &operator=(const traceFile &) = delete;

    // Starts a new file with the column titles: a regular file, or a stream (a FIFO, a character
    // device) that takes the lines as they come. False, with the reason, when it cannot be
    // written.
    bool open(const QString &path, QString *error);
    void callKept(const callRecord_t &call) override;
    // Waits until every call kept so far is written or lost; false when the deadline came first.
    bool flush(QDeadlineTimer deadline) const;
    // How many lines the file lost and why, e.g. "57 lines lost (No space left on device)"; empty
    // while it has lost none.
    QString lossText() const;

private:
    void close();

    QString d_path;
    std::unique_ptr<traceWriter> d_writer;
};
