#pragma once

#include <QApplication>
#include <QSplashScreen>
#include <QStyleFactory>
#include <memory>

#include "framework/shell/commandLine.h"
#include "framework/shell/desktop.h"
#include "framework/shell/exitBeforeShown.h"
#include "framework/shell/exitRequest.h"
#include "framework/shell/platformStart.h"

enum class WindowPlacement { CentreAfterContents, KeepFramePosition };

// The entry function of a front panel program: style, model, the program's own options, splash,
// platform, window, event loop, teardown in reverse order. The exit code is 0 unless an option is
// bad. Close, Yes in an error box and a cancelled connection all end here, so that the window
// closes the driver session and the trace is complete when the process ends.
template <class Model, class Window>
int runFrontPanel(int argc, char **argv, WindowPlacement placement)
{
    prepareCommandLine(argc, argv);
    QApplication application(argc, argv);
    // Matches the windows to their desktop entries, named after the programs.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.halvorn.")
                                        + QCoreApplication::applicationName());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    Model model;
    QString setupPath;
    const platformOptions platform = applyCommandLine(
        QStringLiteral("Tessaro %1 Soft Front Panel").arg(model.modelNumberText()), &setupPath);
    auto splash = std::make_unique<QSplashScreen>(model.splashPixmap());
    splash->show();
    if (!startPlatform(platform, model))
        return 0;
    try {
        Window window(&model);
        // Yes in an error box while the window was built: it never shows.
        if (exitRequested())
            return 0;
        showPlatformOn(window);
        if (placement == WindowPlacement::CentreAfterContents) {
            window.adjustSize();
            centerOnDesktop(&window);
        }
        window.show();
        splash->finish(&window);
        splash.reset();
        if (!setupPath.isEmpty())
            window.openSetup(setupPath);
        application.exec();
    } catch (const exitBeforeShown &) { }
    return 0;
}
