#pragma once

#include <QString>
#include <QStringList>

// This test program run again as a child with the given arguments, for behaviour that ends the
// process: its exit code (-1 when it crashed or did not finish in 30 s) and its standard output.
struct childRun
{
    int exitCode;
    QString output;
};

childRun runThisProgram(const QStringList &arguments);
