// --print --baud=N: standard output at a modem's pace, for piping into a terminal. The
// picture's characters (a glyph, a line end) go out at N/10 a second, in at most about
// 60 writes a second; the colour sequences travel with them for free. Between writes the
// program sleeps.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>

struct PacedOut {
  int baud = 0;
  int64_t start_us = -1;  // set by the first write
  int64_t sent = 0;       // characters written so far, over every picture
};

// The length of the first `chars` characters of `text` (UTF-8 with SGR sequences): a
// character is a byte that is neither a UTF-8 continuation byte nor part of an ESC [
// sequence. Stops at the end of the text.
size_t paced_prefix(std::string_view text, int64_t chars);

// The number of characters of `text`, as paced_prefix counts them.
int64_t paced_chars(std::string_view text);

// Writes all of `text` to `out` at the pace of `pace.baud`, going on from where the last
// write of `pace` left the clock; false when a write failed.
bool write_paced(std::FILE* out, std::string_view text, PacedOut& pace);
