#include "tests/support/urlRecorder.h"

#include "framework/shell/urlOpener.h"

void urlRecorder::start()
{
    opened.clear();
    setUrlOpener([this](const QString &address) { opened << address; });
}

void urlRecorder::stop()
{
    setUrlOpener([](const QString &) {});
}
