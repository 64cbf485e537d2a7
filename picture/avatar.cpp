// The text a board sent for each of Avatar's codes, where the interpreter reads it with a
// sequence of the file's own; and whether that text holds colours past the sixteen.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "picture/ansi_stream.h"
#include "picture/pcboard.h"
#include "picture/stream_formats.h"

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kClear = 0x0C, kRepeat = 0x19, kCommand = 0x16, kReturn = 0x0D, kEnd = 0x1A;

// The bytes a command after 0x16 takes besides its own, or -1 for one that is unknown.
int command_args(uint8_t command) {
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

// Writes a code's text after the text so far, whose last byte `av.back` is.
struct Text {
  std::vector<uint8_t>& out;
  AvatarReading& av;

  void put(uint8_t c) { out.push_back(c), av.back = c; }
  void put(const std::string& s) { for (char c : s) put(uint8_t(c)); }
  // A byte of the file's own. A mark right after an ESC would start one of the
  // interpreter's sequences: it goes as '[', which the ESC skips all the same.
  void own(uint8_t c) { put(c == avatar_seq::kMark && av.back == kEsc ? uint8_t('[') : c); }
  // One of the interpreter's Avatar sequences; an ESC of the file's own right before it
  // starts nothing else and serves as its ESC.
  void avatar(const std::string& numbers, uint8_t final) {
    if (av.back != kEsc) put(kEsc);
    put(avatar_seq::kMark), put(numbers), put(final);
  }
  // Insert mode lasts until a command other than itself and the repeats.
  void command() {
    if (av.insert_sent) avatar("", avatar_seq::kInsertOff);
    av.insert_sent = false;
  }
  void csi(const std::string& numbers, char final) { put(kEsc), put('['), put(numbers), put(uint8_t(final)); }
  // The interpreter's attribute sequence; after an ESC of the file's own, which would skip
  // its mark, the SGR text a board sends (pcboard.h).
  void colour(uint8_t a) {
    av.attr = a;
    if (av.back == kEsc) {
      uint8_t sgr[pcboard::kMostSequenceBytes];
      const int size = pcboard::sequence_of({pcboard::Kind::Colour, a, 4}, sgr);
      for (int k = 0; k < size; ++k) put(sgr[k]);
      return;
    }
    put(kEsc), put(avatar_seq::kMark), put(avatar_seq::kAttribute);
    put(uint8_t('@' + (a >> 4))), put(uint8_t('@' + (a & 15)));
  }
  // `lines` rows of `cols` times `ch` in attribute `a` from the cursor, which is left
  // where it was, in the colour of before.
  void area(uint8_t a, uint8_t ch, int lines, int cols) {
    if (lines <= 0 || cols <= 0) return;
    const uint8_t kept = av.attr;
    colour(a);
    for (int l = 0; l < lines; ++l) {
      for (int k = 0; k < cols; ++k) put(ch);
      csi(std::to_string(cols), 'D');
      if (l + 1 < lines) csi("1", 'B');
    }
    if (lines > 1) csi(std::to_string(lines - 1), 'A');
    colour(kept);
  }
};

std::string numbers(const uint8_t* a, int count) {
  std::string s;
  for (int k = 0; k < count; ++k) s += (k ? ";" : "") + std::to_string(a[k]);
  return s;
}

}  // namespace

int avatar_code_size(const uint8_t* b, int n, int i) {
  switch (b[i]) {
    case kEnd: return 0;
    case kRepeat: return i + 2 < n ? 3 : 0;
    case kCommand: {
      if (i + 1 >= n) return 0;
      if (b[i + 1] == kRepeat) {  // a pattern: its length, its bytes, how many times
        if (i + 2 >= n) return 0;
        const int len = b[i + 2];
        return i + 3 + len < n ? 4 + len : 0;
      }
      const int args = command_args(b[i + 1]);
      if (args < 0) return 1;  // not a command: the 0x16 shows as it stands
      return i + 2 + args <= n ? 2 + args : 0;
    }
    default: return 1;  // a carriage return, a clear
  }
}

void avatar_code_text(const uint8_t* b, int i, AvatarReading& av, std::vector<uint8_t>& out,
                      int64_t& moved) {
  Text w{out, av};
  const uint8_t c = b[i];
  if (c == kReturn) return;
  if (c == kClear) {
    w.command();
    w.csi("2", 'J');
    return;
  }
  if (c == kRepeat) {
    for (int k = 0; k < b[i + 2]; ++k) w.own(b[i + 1]);
    return;
  }
  const uint8_t cmd = b[i + 1];
  if (cmd == kRepeat) {
    const int len = b[i + 2];
    for (int k = 0; k < b[i + 3 + len]; ++k)
      for (int p = i + 3; p < i + 3 + len; ++p) w.own(b[p]);
    return;
  }
  if (command_args(cmd) < 0) {
    w.own(c);
    return;
  }
  const uint8_t* a = b + i + 2;
  if (cmd != 0x09) w.command();
  switch (cmd) {
    case 0x01: w.colour(a[0]); break;
    case 0x02: w.colour(uint8_t(av.attr | 0x80)); break;
    case 0x03: w.csi("", 'A'); break;
    case 0x04: w.csi("", 'B'); break;
    case 0x05: w.csi("", 'D'); break;
    case 0x06: w.csi("", 'C'); break;
    case 0x07: w.csi("", 'K'); break;
    case 0x08: w.csi(numbers(a, 2), 'H'); break;
    case 0x09:
      if (!av.insert_sent) w.avatar("", avatar_seq::kInsertOn);
      av.insert_sent = true;
      break;
    case 0x0A: case 0x0B:
      moved += int64_t(std::abs(a[3] - a[1]) + 1) * (std::abs(a[4] - a[2]) + 1);
      w.avatar(numbers(a, 5), cmd == 0x0A ? avatar_seq::kScrollUp : avatar_seq::kScrollDown);
      break;
    case 0x0C: w.area(a[0], ' ', a[1], a[2]); break;
    case 0x0D: w.area(a[0], a[1], a[2], a[3]); break;
    case 0x0E: w.avatar("", avatar_seq::kDelete); break;
    default: break;
  }
}

namespace {

// A quick look, at the speed of the bytes: false when the text sent for the file cannot
// hold a sequence of the extended reading. It holds none where the file holds no ESC; a
// code's own text never holds one, and joins the file's bytes around it into new ones
// only where its text may be empty (a carriage return, a repeat of none, insert mode again,
// an area of no cells) after a digit, ';' or ':', or where a repeat or a pattern copies
// digits, ';', ':' or 't'. Elsewhere the file's own bytes must show what the quick look
// of the extended reading looks for.
bool avatar_may_hold_extended_colours(const uint8_t* b, int n) {
  if (std::memchr(b, kEsc, size_t(n)) == nullptr) return false;
  if (may_hold_extended_colours(b, n)) return true;
  auto numeric = [](uint8_t x) { return uint8_t(x - '0') <= 9 || x == ';' || x == ':'; };
  // Each code byte of one kind, with what follows it that copies or starts copying.
  auto any = [&](uint8_t code, auto&& copies) {
    for (const uint8_t* p = b; (p = static_cast<const uint8_t*>(std::memchr(p, code, size_t(b + n - p))));
         ++p) {
      const int i = int(p - b);
      if ((i > 0 && numeric(b[i - 1])) || copies(i)) return true;
    }
    return false;
  };
  return any(kReturn, [](int) { return false; }) ||
         any(kRepeat, [&](int i) { return i + 1 < n && (numeric(b[i + 1]) || b[i + 1] == 't'); }) ||
         any(kCommand, [&](int i) { return i + 1 < n && b[i + 1] == kRepeat; });
}

}  // namespace

bool avatar_has_extended_colours(std::span<const uint8_t> bytes) {
  const uint8_t* b = bytes.data();
  const int n = int(bytes.size());
  if (n == 0 || !avatar_may_hold_extended_colours(b, n)) return false;
  // The whole text as a board sent it, cut where the drawing passes its bound.
  std::vector<uint8_t> text;
  AvatarReading av;
  int64_t moved = 0;
  for (int i = 0; i < n;) {
    const size_t to = text.size();
    if (b[i] != kEnd && b[i] != kReturn && b[i] != kClear && b[i] != kRepeat && b[i] != kCommand) {
      int k = i + 1;
      while (k < n && b[k] != kEnd && b[k] != kReturn && b[k] != kClear && b[k] != kRepeat &&
             b[k] != kCommand)
        ++k;
      text.insert(text.end(), b + i, b + k);
      av.back = b[k - 1];
      i = k;
    } else {
      const int size = avatar_code_size(b, n, i);
      if (size == 0) break;
      avatar_code_text(b, i, av, text, moved);
      i += size;
    }
    if (i < n && text.size() + uint64_t(moved) > kMostAvatarDrawing) {
      text.resize(to);
      break;
    }
  }
  const int size = int(text.size());
  return may_hold_extended_colours(text.data(), size) && has_extended_colours(text.data(), size);
}
