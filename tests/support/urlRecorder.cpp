#include "urlRecorder.h"

#include "urlOpener.h"

void urlRecorder::start()
{
    opened.clear();
    setUrlOpener([this](const QString &address) { opened << address; });
}

void urlRecorder::stop()
{
    setUrlOpener([](const QString &) {});
}
