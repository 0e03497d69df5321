#pragma once

#include <QStringList>

// Takes the URL opener's place for one test, so no browser opens, and keeps every address it was
// asked to open.
class urlRecorder
{
public:
    // Forgets what was opened before and stands in for the opener, which answers whether a
    // browser was started.
    void start(bool browserStarts = true);
    // Leaves an opener behind that opens nothing.
    void stop();

    QStringList opened;
};
