/*
 * Starts the generic carrier program, pairing the hx4400_mb model with the hx4400fp_App window.
 */
#include "framework/shell/frontPanelMain.h"
#include "generic/hx4400_mb.h"
#include "generic/hx4400fp_App.h"

int main(int argc, char **argv)
{
    return runFrontPanel<hx4400_mb, hx4400fp_App>(argc, argv, WindowPlacement::CentreAfterContents);
}
