/*
 * Tells whether an access kind permits reads or writes; readWriteOnce permits both.
 */
#include "framework/registers/registerAccess.h"

bool isReadable(registerAccess access)
{
    return access != registerAccess::writeOnly && access != registerAccess::writeOnce;
}

bool isWritable(registerAccess access)
{
    return access != registerAccess::readOnly;
}
