#include "connectionWatch.h"

connectionWatch &connectionWatch::instance()
{
    static connectionWatch watch;
    return watch;
}

void connectionWatch::noteStatus(ViStatus status)
{
    if (status == VI_ERROR_CONN_LOST)
        emit instance().connectionLost();
}
