#pragma once

// Thrown by a window's constructor when the user ends the program before there is a window to
// show (the connection workflow was cancelled); the entry function catches it and ends the
// program as Close does, with exit code 0.
class exitBeforeShown
{ };
