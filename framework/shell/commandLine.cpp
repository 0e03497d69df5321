#include "framework/shell/commandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "framework/trace/hx4400fp_callTrace.h"

void applyCommandLine(const QString &description)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QStringLiteral("Writes every VISA and driver call from the start to <file>, one CSV line "
                       "each (HX_TRACE=<file> in the environment does the same)."),
        QStringLiteral("file"));
    parser.addOption(trace);
    if (!parser.parse(QCoreApplication::arguments()))
        std::printf("%s\n", qPrintable(parser.errorText()));
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);

    const QString path =
        parser.isSet(trace) ? parser.value(trace) : qEnvironmentVariable("HX_TRACE");
    QString error;
    if (!path.isEmpty() && !hx4400fp_callTrace::instance().writeTo(path, &error))
        std::printf("Cannot write the call trace to \"%s\": %s\n", qPrintable(path),
                    qPrintable(error));
    std::fflush(stdout);
}
