// Avatar with ANSI mixed in, turned into the ANSI text that the interpreter draws (with
// ESC[2J clearing the page, as on a board's screen; the colour codes as the interpreter's
// attribute sequence, read with AnsiStream::avatar set). ANSI escapes pass as they are. An
// Avatar file without ESC has its codes read by the interpreter itself to the same result
// (AnsiStream::avatar_file), as PCBoard's always are (pcboard.h).
#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A code of a board's text and what it became: the file's bytes [from, from_end) gave
// bytes [to, to_end) of the ANSI text. Between two codes both go on byte for byte.
struct TextCode {
  uint32_t from, from_end, to, to_end;
};

// The bytes of the ANSI text (of `size` bytes) that the first `fed` bytes of the file
// give: a code counts once all of it has come.
inline size_t translated_of(std::span<const TextCode> codes, size_t size, size_t fed) {
  const auto after = std::upper_bound(codes.begin(), codes.end(), fed,
                                      [](size_t f, const TextCode& c) { return f < c.from; });
  const size_t next = after == codes.end() ? size : after->to;  // where the next code starts
  if (after == codes.begin()) return std::min(fed, next);
  const TextCode& c = *(after - 1);
  if (fed < c.from_end) return std::min<size_t>(c.to, size);
  return std::min({c.to_end + (fed - c.from_end), next, size});
}

// The file's bytes the ANSI text of `size` bytes was made of.
inline size_t source_of(std::span<const TextCode> codes, size_t size) {
  if (codes.empty()) return size;
  return codes.back().from_end + (size - std::min<size_t>(size, codes.back().to_end));
}

// Avatar (AVT/0 and AVT/0+), from the file's bytes as they are: 0x0C clears, 0x19 repeats
// a character, 0x16 starts a command (attribute, blink, moves, clear to the end of the row,
// position; the areas, the pattern repeat). Insert mode, a deleted character and the
// scrolled areas become the interpreter's Avatar sequences (avatar_seq), which act when
// AnsiStream::avatar is set. Carriage returns are dropped, a Ctrl-Z ends the text, and a
// command cut off by the end is left out.
// Its repeats and areas draw far more than they take: the drawing (the text, and the
// cells a scrolled area moves) stops before it passes kMostAvatarDrawing, and `cut` then
// says from which byte of the file on the codes were left out.
inline constexpr size_t kMostAvatarDrawing = size_t(16) << 20;  // as --long's text
// What `cut` says when the drawing stopped at byte `from` of the file.
inline std::string avatar_cut_note(size_t from) {
  return "its codes from byte " + std::to_string(from) + " on (they draw more than 16 MiB)";
}
std::vector<uint8_t> avatar_to_ansi(std::span<const uint8_t> bytes,
                                    std::vector<TextCode>* codes = nullptr,
                                    std::string* cut = nullptr);
