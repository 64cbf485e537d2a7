// The board formats of text: PCBoard's @ codes and Avatar's control codes, each turned
// into the ANSI text that the interpreter draws (with ESC[2J clearing the page, as on a
// board's screen). ANSI escapes mixed in pass as they are.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The SGR sequence that sets attribute byte `attr` whatever the state before:
// ESC[0;1;5;3F;4Bm with the 1 and the 5 only where they are set.
std::string sgr_of_attribute(uint8_t attr);

// PCBoard: "@X" and two hex digits (background, foreground; either case) set the colour,
// "@CLS@" clears the screen; other @ texts are the board's own and show as they stand.
std::vector<uint8_t> pcboard_to_ansi(std::span<const uint8_t> text);

// Avatar (AVT/0 and AVT/0+), from the file's bytes as they are: 0x0C clears, 0x19 repeats
// a character, 0x16 starts a command (attribute, blink, moves, clear to the end of the row,
// position; the areas, the pattern repeat). Insert mode, a deleted character and the
// scrolled areas become the interpreter's Avatar sequences (avatar_seq), which act when
// AnsiStream::avatar is set. Carriage returns are dropped, a Ctrl-Z ends the text, and a
// command cut off by the end is left out.
std::vector<uint8_t> avatar_to_ansi(std::span<const uint8_t> bytes);
