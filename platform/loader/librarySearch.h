#pragma once

#include <QList>

#include "platform/loader/libraryPlace.h"
#include "platform/loader/platformLibrary.h"

// Where one library is looked for.
struct librarySearch
{
    platformLibrary library = platformLibrary::visa;
    QList<libraryPlace> places; // in order: the first that is there is the one loaded
};
