// The usage screen: 880 characters of code page 437 text with ANSI sequences.
#pragma once
#include <string>
#include <string_view>

// The usage text, byte for byte.
std::string_view usage_text();

// Writes the usage text to standard output in one call of write_stdout_ansi.
void show_usage();

// The usage screen as it shows, as plain UTF-8 text: a line per row, no colours or
// cursor moves, the blanks at each line's end left out. For --help into a pipe or file.
std::string usage_plain_text();
