#pragma once

#include <QString>
#include <cstdio>

#include "framework/trace/callObserver.h"

// The trace file: every kept call as one CSV line, flushed at once. The trace tells it of the calls
// in sequence order.
class traceFile : public callObserver
{
public:
    traceFile() = default;
    ~traceFile();
    traceFile(const traceFile &) = delete;
    traceFile &operator=(const traceFile &) = delete;

    // Starts a new file with the column titles. False, with the reason, when it cannot be written.
    bool open(const QString &path, QString *error);
    void callKept(const callRecord_t &call) override;

private:
    std::FILE *d_file = nullptr;
};
