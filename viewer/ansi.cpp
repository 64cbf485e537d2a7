#include "viewer/ansi.h"

#include <algorithm>
#include <array>

#include "viewer/state.h"

namespace {

constexpr int kRowBytes = 160;  // 80 cells of character and attribute
constexpr int kLastColumn = 79;
constexpr int kWrapColumn = 80;
constexpr int kScreenRows = 25;  // the screen that "H" counts its rows in
constexpr int kMaxParams = 10;
constexpr int kMaxDigits = 5;

// What a byte of the text does outside an escape sequence.
enum class ByteClass : uint8_t { Draw, Backspace, Skip, LineFeed, Escape };

constexpr std::array<ByteClass, 256> make_byte_classes() {
  std::array<ByteClass, 256> t{};  // every byte is drawn but these
  t[8] = ByteClass::Backspace;
  t[9] = ByteClass::Skip;   // tab
  t[10] = ByteClass::LineFeed;
  t[27] = ByteClass::Escape;
  t[28] = ByteClass::Skip;
  return t;
}
constexpr std::array<ByteClass, 256> kByteClass = make_byte_classes();

// The attribute byte holds the whole rendition: foreground bits 0-2, bold bit 3,
// background bits 4-6, blink bit 7. Each colour parameter 0-47 keeps some bits and sets
// others; parameters outside the table change nothing.
struct AttrChange {
  uint8_t keep, set;
};
constexpr int kColourParams = 48;
constexpr uint8_t kColourOfParam[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // 30-37, 40-47 to PC colours

constexpr std::array<AttrChange, kColourParams> make_colour_changes() {
  std::array<AttrChange, kColourParams> t{};
  for (AttrChange& e : t) e = {0xFF, 0x00};
  t[0] = {0x00, 0x07};  // light grey on black, bold and blink off
  t[1] = {0xFF, 0x08};  // bold
  t[5] = {0xFF, 0x80};  // blink
  for (int k = 0; k < 8; ++k) {
    t[30 + k] = {0xF8, kColourOfParam[k]};
    t[40 + k] = {0x8F, static_cast<uint8_t>(kColourOfParam[k] << 4)};
  }
  return t;
}
constexpr std::array<AttrChange, kColourParams> kColourChange = make_colour_changes();
constexpr uint8_t kStartAttr = 7;

// Cursor arithmetic is 16-bit: sums are taken in int and wrap into int16_t.
int16_t wrap16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

uint8_t text_at(int index) { return index < kTextBytes ? TextBuffer[index] : 0; }

bool is_digit(uint8_t b) { return static_cast<uint8_t>(b - '0') <= 9; }

struct Cursor {
  int16_t col = 0, row = 0;
  int16_t max_row = 0;
};

struct Sequence {
  int16_t params[kMaxParams];  // the first `count` are set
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

// The byte after ESC is skipped unexamined; a digit there starts a list of numbers
// separated by ';', each of up to 5 digits (further digits are read and ignored; past the
// tenth number, numbers are too); the byte that ends the list is the final byte.
Sequence read_sequence(int esc_index) {
  Sequence s;
  int index = esc_index + 2;
  uint8_t b = text_at(index);
  if (is_digit(b)) {
    for (;;) {
      int value = 0;
      for (int digits = 0; digits < kMaxDigits && is_digit(b); ++digits, b = text_at(++index))
        value = value * 10 + (b - '0');
      while (is_digit(b)) b = text_at(++index);
      if (s.count < kMaxParams) s.params[s.count++] = wrap16(value);
      if (b != ';') break;
      b = text_at(++index);
    }
  }
  s.final_byte = b;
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

// ESC[m without parameters changes nothing.
void select_colours(const Sequence& s, uint8_t& attr) {
  for (int k = 0; k < s.count; ++k) {
    const int p = s.params[k];
    if (p >= 0 && p < kColourParams) attr = (attr & kColourChange[p].keep) | kColourChange[p].set;
  }
}

// The steps run in this order for every sequence: A, B, C, the hold at 79, D, the hold at
// 0, then s, u, J, K, H/F and m; the holds act whatever the final byte is. Only one
// lettered step acts, so each case below is its letter's place in that order.
void run_sequence(const Sequence& s, Cursor& c, uint8_t& attr) {
  const int amount = s.count >= 1 ? s.params[0] : 1;
  switch (s.final_byte) {
    case 'A': c.row = wrap16(c.row - amount); break;
    case 'B': c.row = wrap16(c.row + amount); break;
    case 'C': c.col = wrap16(c.col + amount); break;
  }
  c.col = std::min<int16_t>(c.col, kLastColumn);
  if (s.final_byte == 'D') c.col = wrap16(c.col - amount);
  c.col = std::max<int16_t>(c.col, 0);
  switch (s.final_byte) {
    case 's': saved_col = c.col, saved_row = c.row; break;
    case 'u': c.col = saved_col, c.row = saved_row; break;
    case 'J': c.col = 0, c.row = 0; break;
    case 'K': erase_to_end_of_row(c); break;
    case 'H':
    case 'F': set_position(s, c); break;
    case 'm': select_colours(s, attr); break;
  }
  raise_max_row(c);  // "m" does not move the cursor, so this is the row before it
}

// Draws the run of drawable bytes from index i and returns the index after it. Cells are
// addressed linearly, so columns outside 0-79 land in the neighbouring rows; a cell
// outside the page is dropped while the cursor counts on.
int draw_run(int i, int end, Cursor& c, uint8_t attr) {
  int row_start = c.row * kRowBytes;
  for (uint8_t b; i < end && kByteClass[b = text_at(i)] == ByteClass::Draw; ++i) {
    const int offset = row_start + c.col * 2;
    if (offset >= 0 && offset < kVirtualBytes) {
      VirtualScreen[offset] = b;
      VirtualScreen[offset + 1] = attr;
    }
    c.col = wrap16(c.col + 1);
    if (c.col == kWrapColumn) {
      line_feed(c);
      row_start = c.row * kRowBytes;
    }
  }
  return i;
}

}  // namespace

int16_t render_ansi() {
  // The cursor and the length live in locals during the pass (stores into VirtualScreen
  // may alias any global) and the cursor is published at the end.
  Cursor c;
  uint8_t attr = kStartAttr;
  const int end = text_length;
  for (int i = draw_run(0, end, c, attr); i < end; i = draw_run(i, end, c, attr)) {
    switch (kByteClass[text_at(i)]) {  // a byte that ended a run of drawn ones
      case ByteClass::Escape: {
        const Sequence s = read_sequence(i);
        run_sequence(s, c, attr);
        i = s.next;
        continue;
      }
      case ByteClass::LineFeed: line_feed(c); break;
      case ByteClass::Backspace: c.col = wrap16(c.col - 2); break;
      case ByteClass::Skip: case ByteClass::Draw: break;
    }
    ++i;
  }
  cursor_col = c.col;
  cursor_row = c.row;
  return c.max_row;
}
