#pragma once

class hx4400fp_mbSelect;

// Asks how to connect and settles it: true when a carrier session is open in the selection
// dialog's `session` or demo mode was chosen, false when the user gave up.
bool connectModule(hx4400fp_mbSelect *select);
