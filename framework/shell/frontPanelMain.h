#pragma once

#include <QApplication>
#include <QSplashScreen>
#include <QStyleFactory>

#include "framework/shell/commandLine.h"
#include "framework/shell/desktop.h"
#include "framework/shell/platformStart.h"

enum class WindowPlacement { CentreAfterContents, KeepFramePosition };

// The entry function of a front panel program: style, model, the program's own options, splash,
// platform, window, event loop, teardown in reverse order. The exit code is 0 unless an option is
// bad.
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
    const platformOptions platform = applyCommandLine(
        QStringLiteral("Tessaro %1 Soft Front Panel").arg(model.modelNumberText()));
    auto *splash = new QSplashScreen(model.splashPixmap());
    splash->show();
    if (!startPlatform(platform, model)) {
        delete splash;
        return 0;
    }
    {
        Window window(&model);
        showPlatformOn(window);
        if (placement == WindowPlacement::CentreAfterContents) {
            window.adjustSize();
            centerOnDesktop(&window);
        }
        window.show();
        splash->finish(&window);
        delete splash;
        application.exec();
    }
    return 0;
}
