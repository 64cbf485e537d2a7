// Avatar's codes as the interpreter reads them from the file (AnsiStream::avatar_file): most
// act directly; where a code meets an escape sequence of the file's own, the text a board
// sent for it (ANSI, and the interpreter's Avatar sequences where ANSI has no words) is
// read with the sequence, as a caller's terminal read it. PCBoard's codes: pcboard.h.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "picture/ansi_stream.h"

// Avatar (AVT/0 and AVT/0+), from the file's bytes as they are: 0x0C clears, 0x19 repeats
// a character, 0x16 starts a command (attribute, blink, moves, clear to the end of the row,
// position; the areas, the pattern repeat). The text sent for them is ANSI, and where ANSI
// has no words (insert mode, a deleted character, the scrolled areas, the attribute) the
// interpreter's Avatar sequences (avatar_seq). Carriage returns are dropped, a Ctrl-Z ends
// the text, and a command cut off by the end is left out.
// Its repeats and areas draw far more than they take: the drawing (the text sent, and the
// cells a scrolled area moves) stops before it passes kMostAvatarDrawing, and the picture
// then says from which byte of the file on the codes were left out.
inline constexpr size_t kMostAvatarDrawing = size_t(16) << 20;  // as --long's text
// What is said when the drawing stopped at byte `from` of the file.
inline std::string avatar_cut_note(size_t from) {
  return "its codes from byte " + std::to_string(from) + " on (they draw more than 16 MiB)";
}
// The bytes the code at b[i] (a code byte, i < n) takes, the code's own included, or 0
// where the text ends at it: a Ctrl-Z, a code that the end cuts off.
int avatar_code_size(const uint8_t* b, int n, int i);

// Appends the text sent for the whole code at b[i] (avatar_code_size > 0) to `out`, with
// what the text so far leaves in `av` (its last byte, the colour, its insert mode), and adds
// the cells a scrolled area moves to `moved`.
void avatar_code_text(const uint8_t* b, int i, AvatarReading& av, std::vector<uint8_t>& out,
                      int64_t& moved);

// Whether the text sent for an Avatar file holds a sequence of the extended reading (see
// has_extended_colours); a quick look first rules it out for most files.
bool avatar_has_extended_colours(std::span<const uint8_t> bytes);
