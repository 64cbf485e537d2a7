// The Avatar translation the viewer once drew Avatar files with ANSI mixed in by, kept
// apart from the interpreter as the reference its direct reading of Avatar is drawn
// against: the file as the ANSI text a board sent for it (ESC[2J clearing, the colour
// codes as the interpreter's attribute sequence ESC 0x16 'a' and two halves, insert mode, a
// deleted character and the scrolled areas as the interpreter's Avatar sequences), read
// with AnsiStream::avatar set. Carriage returns are dropped, a Ctrl-Z ends the text, a
// command cut off by the end is left out, and the drawing stops before it passes 16 MiB,
// `cut` then saying from which byte on. `codes` gets where each code stands in the text.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "picture/ansi_stream.h"
#include "picture/pcboard.h"
#include "picture/stream_formats.h"

namespace fuzz::avatar_ref {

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



inline constexpr uint8_t kClear = 0x0C, kRepeat = 0x19, kCommand = 0x16, kReturn = 0x0D, kEnd = 0x1A;

// The bytes that are codes; every other byte is text.
inline const std::array<bool, 256> kCode = [] {
  std::array<bool, 256> t{};
  for (uint8_t c : {kClear, kRepeat, kCommand, kReturn, kEnd}) t[c] = true;
  return t;
}();

struct Writer {
  std::vector<uint8_t> out;
  uint8_t attr = 7;  // the interpreter's start colour, until the picture sets its own
  bool inserting = false;

  void text(const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }
  // A byte of the picture's own. After an ESC the interpreter skips a byte unread, so a
  // mark there becomes another byte that reads the same, and only our own sequences
  // hold ESC and the mark.
  void byte(uint8_t c) {
    out.push_back(c == avatar_seq::kMark && !out.empty() && out.back() == 27 ? '[' : c);
  }
  // `count` copies of the picture's bytes [from, to).
  void repeat(const uint8_t* from, const uint8_t* to, int count) {
    if (std::find(from, to, avatar_seq::kMark) == to) {  // the usual repeat, in one go
      if (to - from == 1) out.insert(out.end(), size_t(count), *from);
      else for (int k = 0; k < count; ++k) out.insert(out.end(), from, to);
      return;
    }
    for (int k = 0; k < count; ++k)
      for (const uint8_t* p = from; p < to; ++p) byte(*p);
  }
  // One of the interpreter's Avatar sequences. An ESC of the picture's own right before
  // it starts nothing (an Avatar command came instead) and is left out, so that it
  // cannot take our ESC as the byte it skips.
  void avatar(const std::string& numbers, uint8_t final) {
    if (!out.empty() && out.back() == 27) out.pop_back();
    text(std::string("\x1b") + char(avatar_seq::kMark) + numbers + char(final));
  }
  // Insert mode lasts until an Avatar command other than itself and the repeats.
  void command() {
    if (inserting) avatar("", avatar_seq::kInsertOff);
    inserting = false;
  }
  void csi(int n, char final) { text("\x1b[" + std::to_string(n) + final); }
  // The interpreter's attribute sequence; after an ESC of the picture's own, which would
  // skip its mark, the SGR text that ESC has always met.
  void colour(uint8_t a) {
    attr = a;
    if (!out.empty() && out.back() == 27) {
      uint8_t sgr[pcboard::kMostSequenceBytes];
      out.insert(out.end(), sgr, sgr + pcboard::sequence_of({pcboard::Kind::Colour, a, 4}, sgr));
      return;
    }
    const uint8_t seq[] = {27, avatar_seq::kMark, avatar_seq::kAttribute, uint8_t('@' + (a >> 4)),
                           uint8_t('@' + (a & 15))};
    out.insert(out.end(), seq, seq + sizeof seq);
  }
  // `lines` rows of `cols` times `ch` in attribute `a` from the cursor, which is left
  // where it was.
  void area(uint8_t a, uint8_t ch, int lines, int cols) {
    if (lines <= 0 || cols <= 0) return;
    const uint8_t kept = attr;
    colour(a);
    for (int l = 0; l < lines; ++l) {
      out.insert(out.end(), size_t(cols), ch);
      csi(cols, 'D');
      if (l + 1 < lines) csi(1, 'B');
    }
    if (lines > 1) csi(lines - 1, 'A');
    colour(kept);
  }
};

// The bytes a command after 0x16 takes besides its own, or -1 for one that is unknown.
inline int command_size(uint8_t command) {
  switch (command) {
    case 0x01: return 1;                 // attribute
    case 0x02: case 0x03: case 0x04:     // blink, up, down
    case 0x05: case 0x06: case 0x07:     // left, right, clear to the end of the row
    case 0x09: case 0x0E: return 0;      // insert mode, delete a character
    case 0x08: return 2;                 // row, column
    case 0x0A: case 0x0B: return 5;      // lines, then the area's corners
    case 0x0C: return 3;                 // attribute, lines, columns
    case 0x0D: return 4;                 // attribute, character, lines, columns
    default: return -1;
  }
}

inline std::vector<uint8_t> avatar_as_ansi(std::span<const uint8_t> b, std::vector<TextCode>* codes = nullptr,
                                           std::string* cut = nullptr) {
  Writer w;
  w.out.reserve(std::min(b.size(), kMostAvatarDrawing));
  const size_t n = b.size();
  // Where the last code (or run of text) began, in the file and in the text.
  size_t code = 0, to = 0;
  bool is_code = false;
  size_t moved = 0;  // the cells the scrolled areas move
  auto note = [&](size_t end) {
    if (codes && is_code)
      codes->push_back({uint32_t(code), uint32_t(end), uint32_t(to), uint32_t(w.out.size())});
  };
  for (size_t i = 0; i < n; note(i)) {
    if (w.out.size() + moved > kMostAvatarDrawing) {  // the last one went too far: left out
      w.out.resize(to);
      if (codes && is_code) codes->pop_back();
      if (cut) *cut = avatar_cut_note(code);
      break;
    }
    const uint8_t c = b[i];
    code = i, to = w.out.size(), is_code = true;
    if (c == kEnd) break;
    if (c == kReturn) {
      ++i;
    } else if (c == kClear) {
      w.command();
      w.text("\x1b[2J");
      ++i;
    } else if (c == kRepeat) {
      if (i + 2 >= n) break;
      w.repeat(&b[i + 1], &b[i + 2], b[i + 2]);
      i += 3;
    } else if (c != kCommand) {  // a run of plain bytes, up to the next code
      size_t k = i + 1;
      while (k < n && !kCode[b[k]]) ++k;
      w.out.insert(w.out.end(), b.begin() + long(i), b.begin() + long(k));
      i = k;
      is_code = false;
    } else {
      if (i + 1 >= n) break;
      const uint8_t cmd = b[i + 1];
      if (cmd == kRepeat) {  // a pattern: its length, its bytes, how many times
        if (i + 2 >= n) break;
        const size_t len = b[i + 2];
        if (i + 3 + len >= n) break;
        w.repeat(&b[i + 3], &b[i + 3 + len], b[i + 3 + len]);
        i += 4 + len;
        continue;
      }
      const int size = command_size(cmd);
      if (size < 0) {  // not a command: the byte shows as it stands
        w.byte(c);
        ++i;
        continue;
      }
      if (i + 2 + size_t(size) > n) break;
      const uint8_t* a = &b[i + 2];
      if (cmd != 0x09) w.command();
      switch (cmd) {
        case 0x01: w.colour(a[0]); break;
        case 0x02: w.colour(uint8_t(w.attr | 0x80)); break;
        case 0x03: w.text("\x1b[A"); break;
        case 0x04: w.text("\x1b[B"); break;
        case 0x05: w.text("\x1b[D"); break;
        case 0x06: w.text("\x1b[C"); break;
        case 0x07: w.text("\x1b[K"); break;
        case 0x08: w.text("\x1b[" + std::to_string(a[0]) + ";" + std::to_string(a[1]) + "H"); break;
        case 0x0C: w.area(a[0], ' ', a[1], a[2]); break;
        case 0x0D: w.area(a[0], a[1], a[2], a[3]); break;
        case 0x09:
          if (!w.inserting) w.avatar("", avatar_seq::kInsertOn);
          w.inserting = true;
          break;
        case 0x0A: case 0x0B:
          moved += size_t(std::abs(a[3] - a[1]) + 1) * size_t(std::abs(a[4] - a[2]) + 1);
          w.avatar(std::to_string(a[0]) + ";" + std::to_string(a[1]) + ";" + std::to_string(a[2]) +
                       ";" + std::to_string(a[3]) + ";" + std::to_string(a[4]),
                   cmd == 0x0A ? avatar_seq::kScrollUp : avatar_seq::kScrollDown);
          break;
        case 0x0E: w.avatar("", avatar_seq::kDelete); break;
        default: break;
      }
      i += 2 + size_t(size);
    }
  }
  return w.out;
}

}  // namespace fuzz::avatar_ref
