// The picture menu of mv.dat.
#pragma once
#include "viewer/viewer_state.h"

// Reads mv.dat, shows the menu, views the chosen pictures in `st`, and never returns (Esc
// ends the program).
[[noreturn]] void run_menu(ViewerState& st);
