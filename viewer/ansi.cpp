#include "viewer/ansi.h"

#include <algorithm>
#include <array>

#include "console/pc.h"

namespace {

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

// What the final byte of a sequence does: "A"-"D" move by their step times the first
// parameter, the others are commands of their own.
enum class Command : uint8_t { None, Save, Restore, Home, Erase, Position, Colour };
struct FinalByte {
  int8_t down = 0, forward = 0, back = 0;
  Command command = Command::None;
};

constexpr std::array<FinalByte, 256> make_final_bytes() {
  std::array<FinalByte, 256> t{};  // every byte names nothing but these
  t['A'].down = -1;
  t['B'].down = 1;
  t['C'].forward = 1;
  t['D'].back = 1;
  t['s'].command = Command::Save;
  t['u'].command = Command::Restore;
  t['J'].command = Command::Home;
  t['K'].command = Command::Erase;
  t['H'].command = Command::Position;
  t['F'].command = Command::Position;
  t['m'].command = Command::Colour;
  return t;
}
constexpr std::array<FinalByte, 256> kFinalByte = make_final_bytes();

// The attribute byte holds the whole rendition: foreground bits 0-2, bold bit 3,
// background bits 4-6, blink bit 7. Each colour parameter 0-47 keeps some bits and sets
// others; parameters outside the table change nothing.
struct AttrChange {
  uint8_t keep, set;
};
constexpr int kColourParams = 48;

constexpr std::array<AttrChange, kColourParams> make_colour_changes() {
  std::array<AttrChange, kColourParams> t{};
  for (AttrChange& e : t) e = {0xFF, 0x00};
  t[0] = {0x00, 0x07};  // light grey on black, bold and blink off
  t[1] = {0xFF, 0x08};  // bold
  t[5] = {0xFF, 0x80};  // blink
  for (int k = 0; k < 8; ++k) {
    t[30 + k] = {0xF8, pc_of_ansi(k)};
    t[40 + k] = {0x8F, static_cast<uint8_t>(pc_of_ansi(k) << 4)};
  }
  return t;
}
constexpr std::array<AttrChange, kColourParams> kColourChange = make_colour_changes();
constexpr uint8_t kStartAttr = 7;

// Cursor arithmetic is 16-bit: sums are taken in int and wrap into int16_t.
int16_t wrap16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

// The text and the page of one pass. Both are byte arrays that could alias anything, so
// the pass keeps its own state in locals and these two pointers never change.
struct Canvas {
  const uint8_t* __restrict text;
  uint8_t* __restrict page;

  uint8_t text_at(int index) const { return index < kTextBytes ? text[index] : 0; }
};

bool is_digit(uint8_t b) { return static_cast<uint8_t>(b - '0') <= 9; }

struct Cursor {
  int16_t col = 0, row = 0;
  int16_t max_row = 0;
};

void raise_max_row(Cursor& c) { c.max_row = std::max(c.max_row, c.row); }

void line_feed(Cursor& c) {
  c.col = 0;
  c.row = wrap16(c.row + 1);
  raise_max_row(c);
}

// Draws one character at the cursor. Cells are addressed linearly, so a column outside
// 0-79 lands in a neighbouring row; a cell outside the page is dropped while the cursor
// counts on.
void draw_cell(const Canvas& cv, uint8_t b, Cursor& c, uint8_t attr) {
  const int offset = cell_offset(c.row, c.col);
  if (offset >= 0 && offset < kVirtualBytes) {
    cv.page[offset] = b;
    cv.page[offset + 1] = attr;
  }
  c.col = wrap16(c.col + 1);
  if (c.col == kWrapColumn) line_feed(c);
}

// Draws the run of drawable bytes from index i (at least one) and returns the index after
// it. While the cursor is inside the page, the run up to column 80 is drawn in one loop
// that needs no other check, then the cursor moves once; elsewhere one byte is drawn.
// `limit` is the end of the text, at most the end of the text buffer.
int draw_run(const Canvas& cv, int i, int limit, Cursor& c, uint8_t attr) {
  const bool in_page =
      static_cast<uint16_t>(c.col) < kWrapColumn && static_cast<uint16_t>(c.row) < kVirtualRows;
  if (!in_page || i >= limit) {
    draw_cell(cv, cv.text_at(i), c, attr);
    return i + 1;
  }
  const int stop = std::min(limit, i + kWrapColumn - c.col);
  const int shift = cell_offset(c.row, c.col) - i * 2;  // cell offset less twice the index
  int k = i;
  for (uint8_t b; k < stop && kByteClass[b = cv.text[k]] == ByteClass::Draw; ++k) {
    cv.page[shift + 2 * k] = b;
    cv.page[shift + 2 * k + 1] = attr;
  }
  c.col = static_cast<int16_t>(c.col + k - i);
  if (c.col == kWrapColumn) line_feed(c);
  return k;
}

struct Sequence {
  int16_t first = 1, second = 1;  // the first two parameters; 1 where there is none
  uint8_t colours = 0;            // the attribute after the first ten parameters
  uint8_t final_byte = 0;
  int next = 0;  // index of the byte after the final byte
};

// The digits from index on: the value of the first 5 (further digits are read and ignored)
// and the byte after them in b. The first two digits, all that the usual numbers have,
// are read outside the loop, so that each has a branch of its own to predict.
int16_t read_number(const Canvas& cv, int& index, uint8_t& b) {
  if (!is_digit(b)) return 0;
  int value = b - '0';
  if (!is_digit(b = cv.text_at(++index))) return static_cast<int16_t>(value);
  value = value * 10 + (b - '0');
  for (int digits = 2; is_digit(b = cv.text_at(++index)); ++digits)
    if (digits < kMaxDigits) value = value * 10 + (b - '0');
  return wrap16(value);
}

uint8_t recolour(uint8_t attr, int16_t param) {
  if (static_cast<uint16_t>(param) >= kColourParams) return attr;
  const AttrChange& e = kColourChange[param];
  return (attr & e.keep) | e.set;
}

// The byte after ESC is skipped unexamined; a digit there starts a list of numbers
// separated by ';' (past the tenth, numbers are read and ignored); the byte that ends the
// list is the final byte. The colour changes of the numbers are applied on the way, for
// "m" to take. The first two numbers, the ones the moves and positions use, are read
// outside the loop, so that each place has branches of its own to predict.
Sequence read_sequence(const Canvas& cv, int esc_index, uint8_t attr) {
  Sequence s;
  int index = esc_index + 2;
  uint8_t b = cv.text_at(index);
  if (is_digit(b)) {
    s.first = read_number(cv, index, b);
    attr = recolour(attr, s.first);
    if (b == ';') {
      b = cv.text_at(++index);
      s.second = read_number(cv, index, b);
      attr = recolour(attr, s.second);
      for (int count = 2; b == ';'; ++count) {
        b = cv.text_at(++index);
        const int16_t param = read_number(cv, index, b);
        if (count < kMaxParams) attr = recolour(attr, param);
      }
    }
  }
  s.colours = attr;
  s.final_byte = b;
  s.next = index + 1;
  return s;
}

void erase_to_end_of_row(const Canvas& cv, const Cursor& c) {
  const int row_start = c.row * kRowBytes;
  const int from = std::max(row_start + c.col * 2, 0);
  const int to = std::min(row_start + kRowBytes, kVirtualBytes);
  for (int offset = from; offset < to; offset += 2) cv.page[offset] = 0;
}

// Rows count from the top of the 25-row screen that ends at the cursor's row; a missing
// parameter counts as 1, so ESC[H is the top row, column 0.
void set_position(const Sequence& s, Cursor& c) {
  const int base = c.row < kScreenRows ? 0 : c.row - (kScreenRows - 1);
  c.row = wrap16(base + s.first - 1);
  c.col = wrap16(s.second - 1);
}

// The steps run in this order for every sequence: A, B, C, the hold at 79, D, the hold at
// 0, then s, u, J, K, H/F and m; the holds act whatever the final byte is. Only one
// lettered step acts, so each command below is its letter's place in that order. The usual
// sequence, "m", takes a way of its own: besides the holds it only sets the attribute
// (ESC[m without parameters keeps it), and as the row stays, so does max_row, which is
// never below the row. Returns the index after the sequence.
int run_sequence(const Canvas& cv, int esc_index, Cursor& c, uint8_t& attr, TextCursor& saved) {
  const Sequence s = read_sequence(cv, esc_index, attr);
  const FinalByte& f = kFinalByte[s.final_byte];
  if (f.command == Command::Colour) {  // the usual sequence: only the holds act besides
    attr = s.colours;
    c.col = std::clamp<int16_t>(c.col, 0, kLastColumn);
    return s.next;
  }
  c.row = wrap16(c.row + f.down * s.first);
  c.col = std::min<int16_t>(wrap16(c.col + f.forward * s.first), kLastColumn);
  c.col = std::max<int16_t>(wrap16(c.col - f.back * s.first), 0);
  switch (f.command) {
    case Command::None: case Command::Colour: break;
    case Command::Save: saved = {c.col, c.row}; break;
    case Command::Restore: c.col = saved.col, c.row = saved.row; break;
    case Command::Home: c.col = 0, c.row = 0; break;
    case Command::Erase: erase_to_end_of_row(cv, c); break;
    case Command::Position: set_position(s, c); break;
  }
  raise_max_row(c);
  return s.next;
}

}  // namespace

// Everything the pass calls is inlined into it, so that the cursor, the attribute and the
// saved cursor stay in registers.
[[gnu::flatten]] RenderResult render_ansi(const TextBuffer& text, uint16_t length,
                                          VirtualScreen& page, TextCursor& saved) {
  // Bytes past the text buffer (a length above 60000) are zeros, drawn one at a time.
  const Canvas cv{text.data(), page.data()};
  TextCursor kept = saved;
  Cursor c;
  uint8_t attr = kStartAttr;
  const int end = length;
  const int limit = std::min(end, kTextBytes);
  for (int i = 0; i < end;) {
    const ByteClass k = kByteClass[cv.text_at(i)];
    if (k == ByteClass::Draw) {
      i = draw_run(cv, i, limit, c, attr);
    } else if (k == ByteClass::Escape) {
      i = run_sequence(cv, i, c, attr, kept);
    } else {
      if (k == ByteClass::LineFeed) line_feed(c);
      if (k == ByteClass::Backspace) c.col = wrap16(c.col - 2);
      ++i;  // a skipped byte does nothing else
    }
  }
  saved = kept;
  return {c.max_row, {c.col, c.row}};
}
