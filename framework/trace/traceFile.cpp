#include "framework/trace/traceFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>

#include "framework/trace/callText.h"
#include "framework/trace/csvText.h"

traceFile::~traceFile()
{
    if (d_file)
        std::fclose(d_file);
}

bool traceFile::open(const QString &path, QString *error)
{
    if (d_file)
        std::fclose(d_file);
    d_file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!d_file) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    std::fputs(csvLine(callColumnTitles()).toUtf8().constData(), d_file);
    std::fflush(d_file);
    return true;
}

void traceFile::callKept(const callRecord_t &call)
{
    if (!d_file)
        return;
    // Flushed at once, so that every line reaches the system before a crash could lose it.
    std::fputs(csvLine(callColumnTexts(call)).toUtf8().constData(), d_file);
    std::fflush(d_file);
}
