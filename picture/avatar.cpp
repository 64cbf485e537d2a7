// Avatar's control codes (AVT/0 and AVT/0+) as ANSI text.
#include <string>

#include "picture/stream_formats.h"

namespace {

constexpr uint8_t kClear = 0x0C, kRepeat = 0x19, kCommand = 0x16, kReturn = 0x0D, kEnd = 0x1A;

struct Writer {
  std::vector<uint8_t> out;
  uint8_t attr = 7;  // the interpreter's start colour, until the picture sets its own

  void text(const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }
  void csi(int n, char final) { text("\x1b[" + std::to_string(n) + final); }
  void colour(uint8_t a) {
    attr = a;
    text(sgr_of_attribute(a));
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
int command_size(uint8_t command) {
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

}  // namespace

std::vector<uint8_t> avatar_to_ansi(std::span<const uint8_t> b) {
  Writer w;
  w.out.reserve(b.size());
  const size_t n = b.size();
  for (size_t i = 0; i < n;) {
    const uint8_t c = b[i];
    if (c == kEnd) break;
    if (c == kReturn) {
      ++i;
    } else if (c == kClear) {
      w.text("\x1b[2J");
      ++i;
    } else if (c == kRepeat) {
      if (i + 2 >= n) break;
      w.out.insert(w.out.end(), size_t(b[i + 2]), b[i + 1]);
      i += 3;
    } else if (c != kCommand) {
      w.out.push_back(c);
      ++i;
    } else {
      if (i + 1 >= n) break;
      const uint8_t cmd = b[i + 1];
      if (cmd == kRepeat) {  // a pattern: its length, its bytes, how many times
        if (i + 2 >= n) break;
        const size_t len = b[i + 2];
        if (i + 3 + len >= n) break;
        for (int k = 0; k < b[i + 3 + len]; ++k)
          w.out.insert(w.out.end(), b.begin() + long(i + 3), b.begin() + long(i + 3 + len));
        i += 4 + len;
        continue;
      }
      const int size = command_size(cmd);
      if (size < 0) {  // not a command: the byte shows as it stands
        w.out.push_back(c);
        ++i;
        continue;
      }
      if (i + 2 + size_t(size) > n) break;
      const uint8_t* a = &b[i + 2];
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
        default: break;  // insert mode, scrolled areas, deleted characters: not drawn
      }
      i += 2 + size_t(size);
    }
  }
  return w.out;
}
