// The picture menu of mv.dat.
#pragma once

// Reads mv.dat, shows the menu and never returns (Esc ends the program).
[[noreturn]] void run_menu();
