/*
 * Turns the program's arguments into the settings it starts with, in two passes over one shared
 * set of options. The first pass comes before the application object exists and only tries a parse
 * on argv, to see whether the run would end with printed text and so needs no display. The second
 * takes the application's own arguments, from which Qt has removed the ones it handles, and acts
 * on them: it starts the trace, records the reset choice and returns where the platform is. Both
 * build their parser with addOptions(), or the first would judge a run differently from the
 * second.
 */
#include "framework/shell/commandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

#include "framework/shell/connectReset.h"
#include "framework/trace/hx4400fp_callTrace.h"

namespace {

const QString traceName = QStringLiteral("trace");
const QString visaName = QStringLiteral("visa");
const QString driversName = QStringLiteral("drivers");
const QString simulateName = QStringLiteral("simulate");
const QString setupName = QStringLiteral("setup");
const QString noResetName = QStringLiteral("no-reset");

void addOptions(QCommandLineParser &parser)
{
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        traceName,
        QStringLiteral("Writes every VISA and driver call from the start to <file>, one CSV line "
                       "each (HX_TRACE=<file> in the environment does the same)."),
        QStringLiteral("file")));
    parser.addOption(QCommandLineOption(visaName,
                                        QStringLiteral("Loads the VISA library from <path> "
                                                       "(HX_VISA_LIBRARY=<path> does the same)."),
                                        QStringLiteral("path")));
    parser.addOption(QCommandLineOption(
        driversName,
        QStringLiteral("Loads the carrier drivers from the folder <dir> (HX_DRIVER_DIR=<dir> "
                       "does the same)."),
        QStringLiteral("dir")));
    parser.addOption(QCommandLineOption(
        simulateName,
        QStringLiteral("Runs on the simulated bench: loads the simulator's own VISA library and "
                       "carrier drivers (HX_SIMULATE=1 does the same).")));
    parser.addOption(QCommandLineOption(
        setupName,
        QStringLiteral("Once connected, applies the setup saved in <file> as Open Setup... does "
                       "(a file that is no setup is refused, and nothing changes)."),
        QStringLiteral("file")));
    parser.addOption(QCommandLineOption(
        noResetName,
        QStringLiteral("Attaches to the carrier as it runs: the connection does not reset it, and "
                       "the panel reads the state it shows from it (the \"%1\" box of the "
                       "connection question starts unchecked).")
            .arg(resetOnConnectCaption())));
}

// A variable set to an empty string counts as unset. QT_QPA_PLATFORM is checked too, so that a
// platform the user chose is not replaced by the offscreen one.
bool displaySet()
{
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    return false;
}

// Qt's own options (-style, -reverse, ...) take one dash, as no option of ours but the short
// forms of help and version does: with one of them the window is meant to open.
bool mayBeQtOption(const QString &argument)
{
    static const QStringList ours = {QStringLiteral("-h"), QStringLiteral("-?"),
                                     QStringLiteral("-v")};
    // So "-style" passes, while "--trace", "-h" and a plain file name do not.
    return argument.startsWith(QLatin1Char('-')) && !argument.startsWith(QLatin1String("--"))
           && !ours.contains(argument);
}

bool onlyAnswers(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The search starts after the program's name, which is no option.
    if (std::any_of(arguments.cbegin() + 1, arguments.cend(), mayBeQtOption))
        return false;
    QCommandLineParser parser;
    addOptions(parser);
    // parse() neither prints nor exits, so the answer itself is left to process() in
    // applyCommandLine(). A failed parse counts as an answer, since that run ends with an error
    // message.
    return !parser.parse(arguments) || parser.isSet(QStringLiteral("help"))
           || parser.isSet(QStringLiteral("help-all")) || parser.isSet(QStringLiteral("version"));
}

} // namespace

void prepareCommandLine(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which reads the variable to choose its
    // platform plugin.
    if (!displaySet() && onlyAnswers(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

platformOptions applyCommandLine(const QString &description, QString *setupPath)
{
    // Set before process(), which prints this version and exits for --version.
    QCoreApplication::setApplicationVersion(QStringLiteral(HX_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    addOptions(parser);
    parser.process(QCoreApplication::arguments());

    // The option wins: with --trace a.csv and HX_TRACE=b.csv the trace goes to a.csv.
    const QString path =
        parser.isSet(traceName) ? parser.value(traceName) : qEnvironmentVariable("HX_TRACE");
    QString error;
    // A trace file that cannot be written is only reported; the program starts all the same.
    if (!path.isEmpty() && !hx4400fp_callTrace::instance().writeTo(path, &error))
        std::printf("Cannot write the call trace to \"%s\": %s\n", qPrintable(path),
                    qPrintable(error));
    std::fflush(stdout);
    *setupPath = parser.value(setupName);
    requestNoReset(parser.isSet(noResetName));
    // An option that was not given yields an empty string here.
    return {parser.value(visaName).toStdString(), parser.value(driversName).toStdString(),
            parser.isSet(simulateName)};
}
