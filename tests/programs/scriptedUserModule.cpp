// The scripted user's entry: preloaded into a program, it starts once the program's event loops
// run, and only when HX_SCRIPTED_USER asks for it.
#include <QCoreApplication>
#include <QTimer>

#include "tests/programs/scriptedUser.h"

namespace {

void startScriptedUser()
{
    const QString script = qEnvironmentVariable("HX_SCRIPTED_USER");
    if (!script.isEmpty())
        QTimer::singleShot(0, qApp, [script] { new scriptedUser(script); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startScriptedUser)
