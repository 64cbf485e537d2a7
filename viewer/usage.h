// The usage screen: 880 characters of code page 437 text with ANSI sequences.
#pragma once
#include <string_view>

// The usage text, byte for byte.
std::string_view usage_text();

// Writes the usage text to standard output in one call of write_stdout_ansi.
void show_usage();
