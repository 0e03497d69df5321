/*
 * Hands both panel types to the shared runner, whose result is the exit status.
 */
#include "framework/shell/frontPanelMain.h"
#include "lxi/hx8800_mb.h"
#include "lxi/hx8800fp_App.h"

int main(int argc, char **argv)
{
    return runFrontPanel<hx8800_mb, hx8800fp_App>(argc, argv, WindowPlacement::KeepFramePosition);
}
