/*
 * Installs an opener that appends to this object, which therefore must live until stop replaces
 * it.
 */
#include "tests/support/urlRecorder.h"

#include "framework/shell/urlOpener.h"

void urlRecorder::start(bool browserStarts)
{
    opened.clear();
    setUrlOpener([this, browserStarts](const QString &address) {
        opened << address;
        return browserStarts;
    });
}

void urlRecorder::stop()
{
    setUrlOpener([](const QString &) { return true; });
}
