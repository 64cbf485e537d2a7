// The console's functions that every run passes through at its start and its end, even
// one that only prints its version, are placed together beside main (the compiler's
// .text.hot), so that a short run faults in fewer pages of the program.
#pragma once

#define ZRX_START_PATH __attribute__((hot))
