// The console with no terminal, for tests: the same page and operations, keys from a
// script, standard output and beeps recorded. Reading the page: console_page()
// (console/backend.h).
#pragma once
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"

// Starts the console headless. Each chunk of key bytes is decoded as a terminal sends
// it, and a pause follows each chunk (so "\x1b" alone is Esc). `tall_rows` is the height
// the display has for the tall mode. When the keys run out, a read ends the session
// with status 1 (ConsoleEnd, console/console.h). `display`: false, there is nothing to
// draw on.
void console_init_headless(Flavor flavor, std::vector<std::string> key_chunks,
                           int tall_rows = 50, bool display = true);

// What went to standard output, and the beeps so far.
const std::string& console_stdout();
int console_beep_count();
