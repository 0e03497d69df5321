/*
 * Runs this same executable again and collects its exit code and output.
 */
#include "tests/support/childRun.h"

#include <QCoreApplication>
#include <QProcess>

childRun runThisProgram(const QStringList &arguments)
{
    QProcess child;
    // Standard error goes straight to the parent's, leaving standard output for the result.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    const bool finished = child.waitForFinished(30000);
    if (!finished) {
        child.kill();
        // Waits for the killed child to end.
        child.waitForFinished();
    }
    return {finished && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
            QString::fromLocal8Bit(child.readAllStandardOutput())};
}
