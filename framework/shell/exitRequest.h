#pragma once

// The user chose to end the program (Yes in an error box). The event loops end, the nested ones
// of open dialogs too, and the program ends the way Close ends it: the window goes, closing the
// driver session, and the entry function returns 0. A request while the window is being built
// ends the program before the window shows.
void requestExit();
// From the request on, no further message box is shown: the user has answered.
bool exitRequested();
