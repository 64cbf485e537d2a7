#include "viewer/ansi.h"

#include <algorithm>

#include "viewer/state.h"

namespace {

constexpr int kRowBytes = 160;  // 80 cells of character and attribute
constexpr int kLastColumn = 79;
constexpr int kWrapColumn = 80;
constexpr int kScreenRows = 25;  // the screen that "H" counts its rows in
constexpr int kMaxParams = 10;
constexpr int kMaxDigits = 5;

constexpr uint8_t kBackspace = 8, kTab = 9, kLineFeed = 10, kEscape = 27, kSkipped = 28;

// Colour numbers 30-37 and 40-47 in the order of the PC palette.
constexpr uint8_t kColourOfParam[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Cursor arithmetic is 16-bit: sums are taken in int and wrap into int16_t.
int16_t wrap16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

uint8_t text_at(int index) { return index < kTextBytes ? TextBuffer[index] : 0; }

bool is_digit(uint8_t b) { return b >= '0' && b <= '9'; }

struct Cursor {
  int16_t col = 0, row = 0;
  int16_t max_row = 0;
};

struct Pen {
  uint8_t fg = 7, bg = 0;
  bool bold = false, blink = false;
  uint8_t attr = 7;
};

struct Sequence {
  int16_t params[kMaxParams] = {};
  int count = 0;
  uint8_t final_byte = 0;
  int next = 0;  // index of the byte after the final byte
};

void raise_max_row(Cursor& c) { c.max_row = std::max(c.max_row, c.row); }

void line_feed(Cursor& c) {
  c.col = 0;
  c.row = wrap16(c.row + 1);
  raise_max_row(c);
}

// Cells are addressed linearly, so columns outside 0-79 land in the neighbouring rows;
// a cell outside the page is dropped while the cursor counts on.
void draw(Cursor& c, uint8_t ch, uint8_t attr) {
  const int offset = c.row * kRowBytes + c.col * 2;
  if (offset >= 0 && offset < kVirtualBytes) {
    VirtualScreen[offset] = ch;
    VirtualScreen[offset + 1] = attr;
  }
  c.col = wrap16(c.col + 1);
  if (c.col == kWrapColumn) line_feed(c);
}

// Reads up to 5 digits as a decimal number; further digits are passed over.
int16_t read_number(int& index) {
  int value = 0;
  for (int digits = 0; is_digit(text_at(index)); ++index, ++digits)
    if (digits < kMaxDigits) value = value * 10 + (text_at(index) - '0');
  return wrap16(value);
}

// The byte after ESC is skipped unexamined; a digit there starts a list of numbers
// separated by ';' (past the tenth they are read and ignored); the byte that ends the
// list is the final byte.
Sequence read_sequence(int esc_index) {
  Sequence s;
  int index = esc_index + 2;
  if (is_digit(text_at(index))) {
    for (;;) {
      const int16_t value = read_number(index);
      if (s.count < kMaxParams) s.params[s.count++] = value;
      if (text_at(index) != ';') break;
      ++index;
    }
  }
  s.final_byte = text_at(index);
  s.next = index + 1;
  return s;
}

void erase_to_end_of_row(const Cursor& c) {
  const int row_start = c.row * kRowBytes;
  const int from = std::max(row_start + c.col * 2, 0);
  const int to = std::min(row_start + kRowBytes, kVirtualBytes);
  for (int offset = from; offset < to; offset += 2) VirtualScreen[offset] = 0;
}

// Rows count from the top of the 25-row screen that ends at the cursor's row.
void set_position(const Sequence& s, Cursor& c) {
  const int base = c.row < kScreenRows ? 0 : c.row - (kScreenRows - 1);
  c.row = wrap16(s.count >= 1 ? base + s.params[0] - 1 : base);
  c.col = s.count >= 2 ? wrap16(s.params[1] - 1) : 0;
}

void apply_colour(int16_t p, Pen& pen) {
  if (p == 0) pen = Pen{};
  if (p == 1) pen.bold = true;
  if (p == 5) pen.blink = true;
  if (p >= 30 && p <= 37) pen.fg = kColourOfParam[p - 30];
  if (p >= 40 && p <= 47) pen.bg = kColourOfParam[p - 40];
}

void select_colours(const Sequence& s, Pen& pen) {
  if (s.count == 0) return;  // ESC[m changes nothing
  for (int k = 0; k < s.count; ++k) apply_colour(s.params[k], pen);
  pen.attr = static_cast<uint8_t>(pen.fg + (pen.bold ? 8 : 0) + pen.bg * 16 + (pen.blink ? 128 : 0));
}

// The steps run in this order for every sequence; the two holds act whatever the final
// byte is.
void run_sequence(const Sequence& s, Cursor& c, Pen& pen) {
  const uint8_t f = s.final_byte;
  const int amount = s.count >= 1 ? s.params[0] : 1;
  if (f == 'A') c.row = wrap16(c.row - amount);
  if (f == 'B') c.row = wrap16(c.row + amount);
  if (f == 'C') c.col = wrap16(c.col + amount);
  if (c.col > kLastColumn) c.col = kLastColumn;
  if (f == 'D') c.col = wrap16(c.col - amount);
  if (c.col < 0) c.col = 0;
  if (f == 's') saved_col = c.col, saved_row = c.row;
  if (f == 'u') c.col = saved_col, c.row = saved_row;
  if (f == 'J') c.col = 0, c.row = 0;
  if (f == 'K') erase_to_end_of_row(c);
  if (f == 'H' || f == 'F') set_position(s, c);
  raise_max_row(c);
  if (f == 'm') select_colours(s, pen);
}

}  // namespace

int16_t render_ansi() {
  // The cursor lives in locals during the pass (stores into VirtualScreen may alias any
  // global) and is published at the end.
  Cursor c;
  Pen pen;
  for (int i = 0; i < text_length;) {
    const uint8_t b = text_at(i);
    if (b == kEscape) {
      const Sequence s = read_sequence(i);
      run_sequence(s, c, pen);
      i = s.next;
      continue;
    }
    if (b == kLineFeed) line_feed(c);
    else if (b == kBackspace) c.col = wrap16(c.col - 2);
    else if (b != kTab && b != kSkipped) draw(c, b, pen.attr);
    ++i;
  }
  cursor_col = c.col;
  cursor_row = c.row;
  return c.max_row;
}
