#pragma once

#include <QStringList>

// Takes the URL opener's place for one test, so no browser opens, and keeps every address it was
// asked to open.
class urlRecorder
{
public:
    // Forgets what was opened before and stands in for the opener.
    void start();
    // Leaves an opener behind that opens nothing.
    void stop();

    QStringList opened;
};
