/*
 * Runs a program to its end inside the constructor, with the scripted user preloaded through the
 * environment, and keeps its exit code and output for tests to query. The call blocks until the
 * program ends or is killed.
 */
#include "tests/programs/programRun.h"

#include <QProcess>

namespace {
// Longer than the 120 s after which the scripted user gives up, so a stuck run normally reports
// its own failure before it is killed here.
constexpr int longestRunMs = 150000;
}

programRun::programRun(const QString &program, const QString &script, const QStringList &arguments,
                       QProcessEnvironment environment)
{
    const QString preload = environment.value(QStringLiteral("LD_PRELOAD"));
    // Modules already set to preload are kept, after this one.
    environment.insert(QStringLiteral("LD_PRELOAD"),
                       QStringLiteral(HX_SCRIPTED_USER_MODULE " ") + preload);
    environment.insert(QStringLiteral("HX_SCRIPTED_USER"), script);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // In a sanitizer build the preloaded module comes before the sanitizer's runtime.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS"))
                           + QStringLiteral(":verify_asan_link_order=0"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(longestRunMs);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    // After a crash or a kill the exit code stays at -1.
    if (finished && process.exitStatus() == QProcess::NormalExit)
        exitCode = process.exitCode();
    lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    errors = QString::fromLocal8Bit(process.readAllStandardError());
}

QString programRun::output() const
{
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + errors;
}

QStringList programRun::linesAfter(const QString &prefix) const
{
    QStringList found;
    for (const QString &line : lines) {
        if (line.startsWith(prefix))
            found << line.mid(prefix.size());
    }
    return found;
}
