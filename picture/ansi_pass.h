// The interpreter's pass, written once for every shape of page. A shape (a "geometry")
// says how wide the rows are, how many there are, how wide the cursor's numbers are and
// where the text and the cells lie. The classic page (80 columns, 400 rows, 16-bit cursor)
// has all of that fixed at compile time, so its pass compiles as if written for it alone;
// wide, long and played pictures take their sizes at run time.
//
// Only the interpreter's own files include this; everything here is internal to it.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "pc/page_look.h"
#include "pc/palette.h"
#include "pc/pc.h"
#include "picture/ansi_stream.h"
#include "picture/pcboard.h"
#include "picture/stream_formats.h"

namespace ansi_pass {

inline constexpr int kScreenRows = 25;  // the screen that "H" counts its rows in
inline constexpr int kMaxParams = 10;
inline constexpr int kMaxDigits = 5;
inline constexpr uint8_t kStartAttr = 7;

// What a byte of the text does outside an escape sequence. In a PCBoard text an '@' may
// start one of its codes; in an Avatar file read as it is, five bytes are its codes.
enum class ByteClass : uint8_t { Draw, Backspace, Skip, LineFeed, Escape, BoardCode, AvatarCode };

namespace avatar_code {
inline constexpr uint8_t kClear = 0x0C, kRepeat = 0x19, kCommand = 0x16, kReturn = 0x0D, kEnd = 0x1A;
inline constexpr uint8_t kEscape = 27;
}

constexpr std::array<ByteClass, 256> make_byte_classes(bool pcboard, bool avatar = false) {
  std::array<ByteClass, 256> t{};  // every byte is drawn but these
  t[8] = ByteClass::Backspace;
  t[9] = ByteClass::Skip;  // tab
  t[10] = ByteClass::LineFeed;
  t[27] = ByteClass::Escape;
  t[28] = ByteClass::Skip;
  if (pcboard) t['@'] = ByteClass::BoardCode;
  if (avatar) {
    using namespace avatar_code;
    for (uint8_t c : {kClear, kRepeat, kCommand, kReturn, kEnd}) t[c] = ByteClass::AvatarCode;
  }
  return t;
}
inline constexpr std::array<ByteClass, 256> kByteClass = make_byte_classes(false);
inline constexpr std::array<ByteClass, 256> kPcBoardByteClass = make_byte_classes(true);
inline constexpr std::array<ByteClass, 256> kAvatarByteClass = make_byte_classes(false, true);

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
inline constexpr std::array<FinalByte, 256> kFinalByte = make_final_bytes();

// The attribute byte holds the whole rendition: foreground bits 0-2, bold bit 3,
// background bits 4-6, blink bit 7. Each colour parameter 0-47 keeps some bits and sets
// others; parameters outside the table change nothing.
struct AttrChange {
  uint8_t keep, set;
};
inline constexpr int kColourParams = 48;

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
inline constexpr std::array<AttrChange, kColourParams> kColourChange = make_colour_changes();

// The colour changes again, with what a number of an "m" means to the colours past the
// sixteen: 0 and 30-37 drop the foreground's, 0 and 40-47 the background's; 38 and 48
// may start one (the numbers after them are read in full).
inline constexpr uint8_t kDropsFg = 1, kDropsBg = 2, kMeetsMore = 4;
inline constexpr int kMeetParams = 49;
struct UsualChange {
  uint8_t keep, set, meets;
};
constexpr std::array<UsualChange, kMeetParams> make_usual_changes() {
  std::array<UsualChange, kMeetParams> t{};
  for (int k = 0; k < kColourParams; ++k) t[k] = {kColourChange[k].keep, kColourChange[k].set, 0};
  t[48] = {0xFF, 0x00, 0};
  t[0].meets = kDropsFg | kDropsBg;
  for (int k = 0; k < 8; ++k) t[30 + k].meets = kDropsFg, t[40 + k].meets = kDropsBg;
  t[38].meets = t[48].meets = kMeetsMore;
  return t;
}
inline constexpr std::array<UsualChange, kMeetParams> kUsualChange = make_usual_changes();
inline uint8_t param_meets(int16_t v) {
  return static_cast<uint16_t>(v) < kMeetParams ? kUsualChange[v].meets : 0;
}
// A colour number's change of the attribute, and its meaning to the colours past 16.
inline uint8_t recolour_meeting(uint8_t attr, int16_t v, uint8_t& met) {
  if (static_cast<uint16_t>(v) >= kMeetParams) return attr;
  const UsualChange& e = kUsualChange[v];
  met |= e.meets;
  return (attr & e.keep) | e.set;
}

// Parameters are 16-bit whatever the page: a value above 32767 wraps to a negative one.
inline int16_t wrap16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

inline bool is_digit(uint8_t b) { return static_cast<uint8_t>(b - '0') <= 9; }

// The cursor as the pass keeps it. Its numbers are the geometry's Coord, and sums are
// taken in the wider Sum and wrap into Coord (16 bits on the classic page).
template <class Coord>
struct Cursor {
  Coord col = 0, row = 0;
  Coord max_row = 0;
};

// The pass over one geometry G. G provides:
//   using Coord, Sum;                      the cursor's integer and the one sums are taken in
//   bool stops_at_cut() const;             a sequence cut off by `end` waits for more text
//   int width() const, rows() const;       the wrap column and the rows of the page
//   int page_bytes() const;                rows() * width() * 2
//   uint8_t* cells() const;                the page
//   int text_size() const;                 bytes readable at text(); beyond them reads 0
//   const uint8_t* text() const;
//   Coord& saved_col(), saved_row();      the saved cursor
//   void note_drawn(Sum end);              a cell was drawn before byte offset `end`
//   static constexpr bool kExtended;       the reading past the PC's sixteen colours, with
//     uint32_t fg, bg;                     the colours past the attribute (CellColour's)
//     uint8_t fg_near, bg_near;            their nearest of the 16 (fg) and 8 (bg)
//     CellColour* colours() const;         a colour a cell, or none
//     bool clears() const;                 ESC[2J clears the page (a board's screen)
//     Sum drawn_until() const;             the byte offset after the furthest cell drawn
//   static constexpr bool kAvatar;         Avatar's own sequences act (avatar_seq), and then
//     bool& inserting();                   Avatar's insert mode
//   static constexpr bool kPcBoard;        PCBoard's codes act (only with kExtended), and then
//     int whole() const;                   the bytes of the whole text, at least text_size():
//                                          a code is known whole before all of it has come
//   static constexpr bool kAvatarFile;     Avatar's codes act, read from a file without ESC
//     (only with kExtended; with whole() and inserting()), and then
//     AvatarReading& av() const;           what the reading keeps between its codes
// The text a board sent for an Avatar file's codes, read as the pass reads a board's
// text with Avatar's own sequences: the page, the cursor saved and the reading's colours
// are G's; the text is `size` bytes at `bytes`, and a sequence it cuts off waits when more
// may follow (`waits`).
template <class G>
struct SentText {
  using Coord = typename G::Coord;
  using Sum = typename G::Sum;
  static constexpr bool kExtended = true, kAvatar = true, kPcBoard = false, kAvatarFile = false;
  G& g;
  const uint8_t* bytes;
  int size;
  bool waits;
  uint32_t& fg;
  uint32_t& bg;
  uint8_t& fg_near;
  uint8_t& bg_near;

  bool stops_at_cut() const { return waits; }
  int width() const { return g.width(); }
  int rows() const { return g.rows(); }
  int page_bytes() const { return g.page_bytes(); }
  uint8_t* cells() const { return g.cells(); }
  int text_size() const { return size; }
  int whole() const { return size; }
  const uint8_t* text() const { return bytes; }
  Coord& saved_col() { return g.saved_col(); }
  Coord& saved_row() { return g.saved_row(); }
  void note_drawn(Sum end) { g.note_drawn(end); }
  CellColour* colours() const { return g.colours(); }
  bool clears() const { return g.clears(); }
  Sum drawn_until() const { return g.drawn_until(); }
  bool& inserting() { return g.inserting(); }
  AvatarReading& av() const { return g.av(); }
};

template <class G>
struct Pass {
  using Coord = typename G::Coord;
  using Sum = typename G::Sum;
  using UCoord = std::make_unsigned_t<Coord>;
  using C = Cursor<Coord>;

  static constexpr const std::array<ByteClass, 256>& kClass =
      G::kPcBoard ? kPcBoardByteClass : G::kAvatarFile ? kAvatarByteClass : kByteClass;

  G& g;

  static Coord wrap(Sum value) { return static_cast<Coord>(static_cast<UCoord>(value)); }

  uint8_t text_at(int index) const { return index < g.text_size() ? g.text()[index] : 0; }

  // Byte offset of a cell, in the wide sum so that a far cursor cannot overflow it.
  Sum offset_of(const C& c) const {
    return static_cast<Sum>(c.row) * (g.width() * kCellBytes) +
           static_cast<Sum>(c.col) * kCellBytes;
  }

  static void raise_max_row(C& c) { c.max_row = std::max(c.max_row, c.row); }

  // The attribute a cell is drawn with: the current one, or in the extended reading with
  // the nearest of the PC's colours to those past them.
  uint8_t shown(uint8_t attr) const {
    if constexpr (G::kExtended) {
      if (g.fg) attr = static_cast<uint8_t>((attr & 0xF0) | g.fg_near);
      if (g.bg) attr = static_cast<uint8_t>((attr & 0x8F) | g.bg_near << 4);
    }
    return attr;
  }

  void colour_cells(Sum from, Sum to) const {
    if constexpr (G::kExtended) {
      if (CellColour* colours = g.colours())
        for (Sum o = from; o < to; o += kCellBytes) colours[o / kCellBytes] = {g.fg, g.bg};
    }
  }

  void line_feed(C& c) const {
    c.col = 0;
    c.row = wrap(static_cast<Sum>(c.row) + 1);
    raise_max_row(c);
  }

  // Draws one character at the cursor. Cells are addressed linearly, so a column outside
  // the row lands in a neighbouring row; a cell outside the page is dropped while the
  // cursor counts on.
  void draw_cell(uint8_t b, C& c, uint8_t attr) const {
    const Sum offset = offset_of(c);
    if (offset >= 0 && offset < g.page_bytes()) {
      g.cells()[offset] = b;
      g.cells()[offset + 1] = attr;
      colour_cells(offset, offset + kCellBytes);
      g.note_drawn(offset + kCellBytes);
    }
    c.col = wrap(static_cast<Sum>(c.col) + 1);
    if (c.col == g.width()) line_feed(c);
  }

  // Draws the run of drawable bytes from index i (at least one) and returns the index
  // after it. While the cursor is inside the page, the run up to the wrap column is drawn
  // in one loop that needs no other check, then the cursor moves once; elsewhere one byte
  // is drawn. `limit` is the end of the text, at most text_size().
  int draw_run(int i, int limit, C& c, uint8_t attr) const {
    const bool in_page = static_cast<UCoord>(c.col) < static_cast<UCoord>(g.width()) &&
                         static_cast<UCoord>(c.row) < static_cast<UCoord>(g.rows());
    if (!in_page || i >= limit) {
      draw_cell(text_at(i), c, attr);
      return i + 1;
    }
    const int stop = std::min(limit, i + g.width() - static_cast<int>(c.col));
    // The cell offset less twice the index; the cursor is inside the page, so it fits.
    const int shift = static_cast<int>(offset_of(c)) - i * 2;
    const uint8_t* __restrict text = g.text();
    uint8_t* __restrict cells = g.cells();
    int k = i;
    for (uint8_t b; k < stop && kClass[b = text[k]] == ByteClass::Draw; ++k) {
      cells[shift + 2 * k] = b;
      cells[shift + 2 * k + 1] = attr;
    }
    colour_cells(shift + 2 * i, shift + 2 * k);
    g.note_drawn(shift + 2 * k);  // the run drew at least its first byte
    c.col = static_cast<Coord>(c.col + k - i);
    if (c.col == g.width()) line_feed(c);
    return k;
  }

  struct Sequence {
    int16_t first = 1, second = 1;  // the first two parameters; 1 where there is none
    uint8_t colours = 0;            // the attribute after the first ten parameters
    uint8_t final_byte = 0;
    int next = 0;  // index of the byte after the final byte
  };

  // The digits from index on: the value of the first 5 (further digits are read and
  // ignored) and the byte after them in b. The first two digits, all that the usual
  // numbers have, are read outside the loop, so that each has a branch of its own to
  // predict.
  int16_t read_number(int& index, uint8_t& b) const {
    if (!is_digit(b)) return 0;
    int value = b - '0';
    if (!is_digit(b = text_at(++index))) return static_cast<int16_t>(value);
    value = value * 10 + (b - '0');
    for (int digits = 2; is_digit(b = text_at(++index)); ++digits)
      if (digits < kMaxDigits) value = value * 10 + (b - '0');
    return wrap16(value);
  }

  static uint8_t recolour(uint8_t attr, int16_t param) {
    if (static_cast<uint16_t>(param) >= kColourParams) return attr;
    const AttrChange& e = kColourChange[param];
    return (attr & e.keep) | e.set;
  }

  // The byte after ESC is skipped unexamined; a digit there starts a list of numbers
  // separated by ';' (past the tenth, numbers are read and ignored); the byte that ends
  // the list is the final byte. The colour changes of the numbers are applied on the way,
  // for "m" to take. The first two numbers, the ones the moves and positions use, are
  // read outside the loop, so that each place has branches of its own to predict.
  Sequence read_sequence(int esc_index, uint8_t attr) const {
    Sequence s;
    int index = esc_index + 2;
    uint8_t b = text_at(index);
    if (is_digit(b)) {
      s.first = read_number(index, b);
      attr = recolour(attr, s.first);
      if (b == ';') {
        b = text_at(++index);
        s.second = read_number(index, b);
        attr = recolour(attr, s.second);
        for (int count = 2; b == ';'; ++count) {
          b = text_at(++index);
          const int16_t param = read_number(index, b);
          if (count < kMaxParams) attr = recolour(attr, param);
        }
      }
    }
    s.colours = attr;
    s.final_byte = b;
    s.next = index + 1;
    return s;
  }

  // The extended reading: numbers separated by ';' or ':' (at most kExtParams kept), and
  // in "m" the colours past the sixteen: 38;5;N and 48;5;N (the xterm table), 38;2;R;G;B
  // and 48;2;R;G;B, also with colons (38:2::R:G:B); everything else as the 1994 reading.
  static constexpr int kExtParams = 16;
  struct Numbers {
    int16_t value[kExtParams];
    bool colon[kExtParams];  // the number came after a ':'
    int count = 0;
  };

  // The colour of xterm entry n as the sides of a cell take it: 0-15 are the PC's own
  // (an attribute change), the others colours past them.
  void set_indexed(bool fg, int n, uint8_t& attr) {
    if (n < 0 || n > 255) return;
    if (n >= 16) return set_rgb(fg, xterm_rgb(n));
    if (fg) {
      attr = static_cast<uint8_t>((attr & 0xF0) | pc_of_ansi(n) | (n & 8));
      g.fg = 0;
    } else {
      attr = static_cast<uint8_t>((attr & 0x8F) | pc_of_ansi(n) << 4);
      g.bg = 0;
    }
  }

  void set_rgb(bool fg, Rgb c) {
    const int near = nearest_vga(c, fg ? 16 : 8);
    if (fg) g.fg = own_colour(c), g.fg_near = static_cast<uint8_t>(near);
    else g.bg = own_colour(c), g.bg_near = static_cast<uint8_t>(near);
  }

  static uint8_t channel(int16_t v) { return static_cast<uint8_t>(std::clamp<int>(v, 0, 255)); }

  // Applies the numbers of an "m" in order; returns the attribute.
  uint8_t extended_colours(const Numbers& n, uint8_t attr) {
    for (int i = 0; i < n.count;) {
      const int16_t v = n.value[i];
      if ((v == 38 || v == 48) && i + 1 < n.count) {
        const bool fg = v == 38;
        if (n.value[i + 1] == 5 && i + 2 < n.count) {
          set_indexed(fg, n.value[i + 2], attr);
          i += 3;
          continue;
        }
        if (n.value[i + 1] == 2) {
          int joined = 0;  // the numbers after the 2 that hang on it by colons
          while (i + 2 + joined < n.count && n.colon[i + 2 + joined]) ++joined;
          const int at = i + 2 + (n.colon[i + 1] && joined >= 4 ? 1 : 0);  // a colour space id
          if (at + 2 < n.count) {
            set_rgb(fg, {channel(n.value[at]), channel(n.value[at + 1]), channel(n.value[at + 2])});
            i = at + 3;
            continue;
          }
        }
      }
      if (v == 0) g.fg = g.bg = 0;
      if (v >= 30 && v <= 37) g.fg = 0;
      if (v >= 40 && v <= 47) g.bg = 0;
      if (i < kMaxParams) attr = recolour(attr, v);
      ++i;
    }
    return attr;
  }

  // The usual sequence of the extended reading: numbers separated by ';' alone, none of
  // the first kExtParams 38 or 48, and a final byte other than 't'. It means what the 1994
  // reading makes of it, and an "m" also drops the colours past the sixteen that its 0,
  // 30-37 and 40-47 replace; it is read in one go, without keeping the numbers. False
  // (and nothing changed) for any other sequence, which read_extended then reads whole.
  bool read_usual(int esc_index, uint8_t attr, Sequence& s) {
    int index = esc_index + 2;
    uint8_t b = text_at(index);
    uint8_t met = 0;  // what the first kExtParams numbers mean (kUsualChange)
    const uint8_t before = attr;
    if (is_digit(b)) {  // the first two numbers outside the loop, as read_sequence reads them
      s.first = read_number(index, b);
      attr = recolour_meeting(attr, s.first, met);
      if (b == ';') {
        b = text_at(++index);
        s.second = read_number(index, b);
        attr = recolour_meeting(attr, s.second, met);
        for (int count = 2; b == ';'; ++count) {
          b = text_at(++index);
          const int16_t v = read_number(index, b);
          if (count < kMaxParams) attr = recolour_meeting(attr, v, met);
          else if (count < kExtParams) met |= param_meets(v);
        }
      }
    }
    if ((met & kMeetsMore) || b == ':' || b == 't') return false;
    s.final_byte = b;
    s.next = index + 1;
    if (g.stops_at_cut() && s.next > g.text_size()) return true;  // waits: change nothing yet
    s.colours = before;
    if (b == 'm') {
      s.colours = attr;
      if (met & kDropsFg) g.fg = 0;
      if (met & kDropsBg) g.bg = 0;
    }
    return true;
  }

  Sequence read_extended(int esc_index, uint8_t attr, Numbers& n) {
    const bool avatar_own = G::kAvatar && text_at(esc_index + 1) == avatar_seq::kMark;
    if (Sequence usual; !avatar_own && read_usual(esc_index, attr, usual)) return usual;
    Sequence s;
    int index = esc_index + 2;
    uint8_t b = text_at(index);
    bool colon = false;
    if (is_digit(b)) {
      while (true) {
        const int16_t v = read_number(index, b);
        if (n.count < kExtParams) n.value[n.count] = v, n.colon[n.count++] = colon;
        if (b != ';' && b != ':') break;
        colon = b == ':';
        b = text_at(++index);
      }
    }
    if (n.count > 0) s.first = n.value[0];
    if (n.count > 1) s.second = n.value[1];
    s.final_byte = b;
    s.next = index + 1;
    if (g.stops_at_cut() && s.next > g.text_size()) return s;  // waits: change nothing yet
    s.colours = attr;
    if (b == 'm') s.colours = extended_colours(n, attr);
    // PabloDraw's true colour: ESC[0;R;G;Bt the background, ESC[1;R;G;Bt the foreground.
    if (b == 't' && n.count == 4 && (n.value[0] == 0 || n.value[0] == 1))
      set_rgb(n.value[0] == 1, {channel(n.value[1]), channel(n.value[2]), channel(n.value[3])});
    return s;
  }

  // Avatar's own commands (avatar_seq). The blanks they leave are spaces in the current
  // attribute and colours; what moves takes its colours along.
  uint8_t* cell_at(Sum row, Sum col) const {
    return g.cells() + (row * g.width() + col) * kCellBytes;
  }
  void move_cells(Sum to_row, Sum to_col, Sum from_row, Sum from_col, Sum count) const {
    std::memmove(cell_at(to_row, to_col), cell_at(from_row, from_col),
                 static_cast<size_t>(count) * kCellBytes);
    if (CellColour* colours = g.colours())
      std::memmove(colours + to_row * g.width() + to_col, colours + from_row * g.width() + from_col,
                   static_cast<size_t>(count) * sizeof(CellColour));
    g.note_drawn((to_row * g.width() + to_col + count) * kCellBytes);
  }
  void blank_cells(Sum row, Sum col, Sum count, uint8_t attr) const {
    const Sum from = (row * g.width() + col) * kCellBytes, to = from + count * kCellBytes;
    for (Sum o = from; o < to; o += kCellBytes) g.cells()[o] = ' ', g.cells()[o + 1] = shown(attr);
    colour_cells(from, to);
    g.note_drawn(to);
  }
  bool in_page(const C& c) const {
    return static_cast<UCoord>(c.col) < static_cast<UCoord>(g.width()) &&
           static_cast<UCoord>(c.row) < static_cast<UCoord>(g.rows());
  }

  // Insert mode: the cells from the cursor on move right, the last one falls off the row.
  void insert_cell(uint8_t b, C& c, uint8_t attr) const {
    if (in_page(c)) move_cells(c.row, c.col + 1, c.row, c.col, g.width() - 1 - c.col);
    draw_cell(b, c, attr);
  }

  void delete_cell(const C& c, uint8_t attr) const {
    if (!in_page(c)) return;
    move_cells(c.row, c.col, c.row, c.col + 1, g.width() - 1 - c.col);
    blank_cells(c.row, g.width() - 1, 1, attr);
  }

  // Rows of the area (corners 1-based on the screen that "H" counts in, cut to the page)
  // move `lines` up or down; the rows they leave are blanked.
  void scroll_area(bool up, const Numbers& n, const C& c, uint8_t attr) const {
    if (n.count != 5) return;
    const Sum base = c.row < kScreenRows ? 0 : static_cast<Sum>(c.row) - (kScreenRows - 1);
    const Sum top = std::max<Sum>(base + n.value[1] - 1, 0);
    const Sum left = std::max<Sum>(n.value[2] - 1, 0);
    const Sum bottom = std::min<Sum>(base + n.value[3] - 1, g.rows() - 1);
    const Sum right = std::min<Sum>(n.value[4] - 1, g.width() - 1);
    if (top > bottom || left > right || n.value[0] <= 0) return;
    const Sum lines = std::min<Sum>(n.value[0], bottom - top + 1), cols = right - left + 1;
    if (up) {
      for (Sum r = top; r + lines <= bottom; ++r) move_cells(r, left, r + lines, left, cols);
      for (Sum r = bottom - lines + 1; r <= bottom; ++r) blank_cells(r, left, cols, attr);
    } else {
      for (Sum r = bottom; r - lines >= top; --r) move_cells(r, left, r - lines, left, cols);
      for (Sum r = top; r < top + lines; ++r) blank_cells(r, left, cols, attr);
    }
  }

  void avatar_command(uint8_t final_byte, const Numbers& n, const C& c, uint8_t attr) {
    switch (final_byte) {
      case avatar_seq::kInsertOn: g.inserting() = true; break;
      case avatar_seq::kInsertOff: g.inserting() = false; break;
      case avatar_seq::kDelete: delete_cell(c, attr); break;
      case avatar_seq::kScrollUp: scroll_area(true, n, c, attr); break;
      case avatar_seq::kScrollDown: scroll_area(false, n, c, attr); break;
      default: break;
    }
  }

  // Clears the page as far as anything was drawn; past that it is still clear.
  void clear_page() const {
    const Sum end = std::min<Sum>(g.drawn_until(), g.page_bytes());
    std::fill(g.cells(), g.cells() + end, uint8_t{0});
    if (CellColour* colours = g.colours()) std::fill(colours, colours + end / kCellBytes, CellColour{});
  }

  // PCBoard's codes. A colour code sets the attribute whole (no colours past the sixteen)
  // with the holds of a sequence, as ESC[0;...m does; @CLS@ clears the page and homes the
  // cursor, as ESC[2J does on a board's screen.
  void board_code(const pcboard::Code& code, C& c, uint8_t& attr) {
    if (code.kind == pcboard::Kind::Colour) {
      attr = code.attr;
      g.fg = g.bg = 0;
      c.col = std::clamp<Coord>(c.col, 0, static_cast<Coord>(g.width() - 1));
    } else {
      clear_page();
      c.col = 0, c.row = 0;
    }
  }

  pcboard::Code board_code_at(int index) const {
    return pcboard::code_at(g.text(), static_cast<size_t>(index), static_cast<size_t>(g.whole()));
  }

  // An '@' of a PCBoard text: a code acts once all of it has come (until then, when the
  // geometry stops at a cut, i is returned); any other '@' is drawn.
  int run_board_code(int i, int end, C& c, uint8_t& attr) {
    const pcboard::Code code = board_code_at(i);
    if (code.kind == pcboard::Kind::None) {
      draw_cell('@', c, shown(attr));
      return i + 1;
    }
    if (g.stops_at_cut() && i + code.size > end) return i;
    board_code(code, c, attr);
    return i + code.size;
  }

  // A code that an escape sequence of the picture runs into is what a board sent for it,
  // its ANSI sequence: the first `taken` bytes of that went to the picture's sequence, the
  // rest shows as characters.
  void draw_board_text(const pcboard::Code& code, int taken, C& c, uint8_t attr) const {
    uint8_t text[pcboard::kMostSequenceBytes];
    const int size = pcboard::sequence_of(code, text);
    for (int k = taken; k < size; ++k) draw_cell(text[k], c, shown(attr));
  }

  // Avatar read from its file. Away from the file's own sequences, the sequences a board
  // sent for its codes (avatar_code_text) are nobody else's, and what they do is done here
  // directly: the page, the cursor, the bound of 16 MiB on what the text sent draws and
  // where that cuts it all come out as reading that text gives them (read_sent, where a
  // code meets a sequence of the file's own, reads the text itself).
  static int digits(int v) { return 1 + (v >= 10) + (v >= 100); }

  // A byte of a code's text outside a sequence (a repeat's, an area's; no ESC).
  void plain_byte(uint8_t b, C& c, uint8_t attr) {
    switch (kByteClass[b]) {
      case ByteClass::Draw:
        if (g.inserting()) insert_cell(b, c, shown(attr));
        else draw_cell(b, c, shown(attr));
        break;
      case ByteClass::LineFeed: line_feed(c); break;
      case ByteClass::Backspace: c.col = wrap(static_cast<Sum>(c.col) - 2); break;
      default: break;
    }
  }
  void avatar_colour(uint8_t a, C& c, uint8_t& attr) {  // the attribute sequence
    g.av().attr = a;
    attr = a;
    g.fg = g.bg = 0;
    c.col = std::clamp<Coord>(c.col, 0, static_cast<Coord>(g.width() - 1));
  }
  // The moves are rare in Avatar art: out of line, they leave the loop of the text as it was.
  [[gnu::noinline]] void avatar_csi(uint8_t final_byte, int first, int second, C& c) {
    Sequence s;
    s.first = static_cast<int16_t>(first), s.second = static_cast<int16_t>(second);
    act(s, kFinalByte[final_byte], c);
  }
  // `lines` rows of `cols` times `ch` in `a` from the cursor, which goes back where it was,
  // and the colour of the file's own commands again.
  void avatar_area(uint8_t a, uint8_t ch, int lines, int cols, C& c, uint8_t& attr) {
    if (lines <= 0 || cols <= 0) return;
    const uint8_t kept = g.av().attr;
    avatar_colour(a, c, attr);
    for (int l = 0; l < lines; ++l) {
      for (int k = 0; k < cols; ++k) plain_byte(ch, c, attr);
      avatar_csi('D', cols, 1, c);
      if (l + 1 < lines) avatar_csi('B', 1, 1, c);
    }
    if (lines > 1) avatar_csi('A', lines - 1, 1, c);
    avatar_colour(kept, c, attr);
  }
  static int64_t area_drawing(int lines, int cols) {
    if (lines <= 0 || cols <= 0) return 0;
    return 10 + int64_t(lines) * (cols + 3 + digits(cols)) + int64_t(lines - 1) * 4 +
           (lines > 1 ? 3 + digits(lines - 1) : 0);
  }
  // The bytes a command after 0x16 takes besides its own, or -1 for one that is unknown.
  static int command_args(uint8_t command) {
    switch (command) {
      case 0x01: return 1;
      case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0x09: case 0x0E: return 0;
      case 0x08: return 2;
      case 0x0A: case 0x0B: return 5;
      case 0x0C: return 3;
      case 0x0D: return 4;
      default: return -1;
    }
  }
  // The bytes sent for command `cmd` with arguments `a` (insert mode aside), where no ESC
  // of the file's own comes right before.
  static int64_t command_drawing(uint8_t cmd, const uint8_t* a) {
    switch (cmd) {
      case 0x01: case 0x02: return 5;
      case 0x08: return 4 + digits(a[0]) + digits(a[1]);
      case 0x0A: case 0x0B:
        return 7 + digits(a[0]) + digits(a[1]) + digits(a[2]) + digits(a[3]) + digits(a[4]);
      case 0x0C: return area_drawing(a[1], a[2]);
      case 0x0D: return area_drawing(a[2], a[3]);
      default: return 3;
    }
  }
  // The text sent stops before what it holds (and the cells the areas move) passes the
  // bound, leaving out the code or run of text that passed it, unless that came last.
  bool within_bound(int64_t drawing, int64_t moved) const {
    return drawing + moved <= static_cast<int64_t>(kMostAvatarDrawing);
  }
  // The bytes sent before index p.
  int64_t drawing_at(int p) const { return g.av().code_drawing + (p - g.av().code_bytes); }
  // The run of text from p fits within the bound, or comes last.
  bool run_fits(int p) const {
    const int n = g.whole();
    const int64_t at = drawing_at(p);
    if (within_bound(at + (n - p), g.av().moved)) return true;
    int e = p;
    while (e < n && kClass[g.text()[e]] != ByteClass::AvatarCode) ++e;
    return e >= n || within_bound(at + (e - p), g.av().moved);
  }
  // The reading ends at byte p, before the text does: once a text, out of the loop.
  [[gnu::cold, gnu::noinline]] int end_avatar(int p) {
    g.av().end_at = p;
    return g.whole();
  }
  int cut_avatar(int p) {
    g.av().cut_at = p;
    return end_avatar(p);
  }

  // An Avatar code at i: returns the index after it, i while the rest of it has not come
  // (the geometry stopping at a cut), or whole() where the text ends: a Ctrl-Z, a code cut
  // off by the end, the bound.
  int run_avatar_code(int i, int end, C& c, uint8_t& attr) {
    using namespace avatar_code;
    const uint8_t* b = g.text();
    const int n = g.whole();
    AvatarReading& av = g.av();
    const uint8_t code = b[i];
    const int ends_insert = av.insert_sent ? 3 : 0;
    if (code == kCommand && i + 2 < n && b[i + 1] == 0x01) {  // the colour, the most usual code
      if (g.stops_at_cut() && i + 3 > end) return i;
      if (i + 3 < n && !within_bound(drawing_at(i) + ends_insert + 5, av.moved)) return cut_avatar(i);
      av.code_bytes += 3, av.code_drawing += ends_insert + 5;
      end_insert();
      avatar_colour(b[i + 2], c, attr);
      if (i + 3 < n && kClass[b[i + 3]] != ByteClass::AvatarCode && !run_fits(i + 3)) return cut_avatar(i + 3);
      return i + 3;
    }
    if (code == kEnd) return end_avatar(i);
    int size = 1;
    int64_t drawing = 0, moved = 0;
    uint8_t cmd = 0;  // a command after 0x16, or 0
    if (code == kClear) {
      drawing = ends_insert + 4;
    } else if (code == kRepeat) {
      if (i + 2 >= n) return end_avatar(i);
      if (b[i + 1] == kEscape) return read_sent(i, end, c, attr);  // a repeat of ESC: sequences
      size = 3, drawing = b[i + 2];
    } else if (code == kCommand) {
      if (i + 1 >= n) return end_avatar(i);
      cmd = b[i + 1];
      if (cmd == kRepeat) {  // a pattern: its length, its bytes, how many times
        if (i + 2 >= n) return end_avatar(i);
        const int len = b[i + 2];
        if (i + 3 + len >= n) return end_avatar(i);
        if (std::memchr(b + i + 3, kEscape, static_cast<size_t>(len))) return read_sent(i, end, c, attr);
        size = 4 + len, drawing = int64_t(len) * b[i + 3 + len];
      } else if (const int args = command_args(cmd); args < 0) {
        cmd = 0, drawing = 1;  // not a command: the 0x16 shows as it stands
      } else {
        if (i + 2 + args > n) return end_avatar(i);
        if (cmd == 0x0D && b[i + 3] == kEscape) return read_sent(i, end, c, attr);  // an area of ESC
        size = 2 + args;
        const uint8_t* a = b + i + 2;
        drawing = cmd == 0x09 ? (av.insert_sent ? 0 : 3) : ends_insert + command_drawing(cmd, a);
        if (cmd == 0x0A || cmd == 0x0B)
          moved = int64_t(std::abs(a[3] - a[1]) + 1) * (std::abs(a[4] - a[2]) + 1);
      }
    }
    if (g.stops_at_cut() && i + size > end) return i;
    if (i + size < n && !within_bound(drawing_at(i) + drawing, av.moved + moved)) return cut_avatar(i);
    av.code_bytes += size, av.code_drawing += drawing, av.moved += moved;
    const uint8_t* a = b + i + 2;
    if (code == kClear) {
      end_insert();
      avatar_csi('J', 2, 1, c);
    } else if (code == kRepeat) {
      for (int k = 0; k < b[i + 2]; ++k) plain_byte(b[i + 1], c, attr);
    } else if (code == kCommand && cmd == kRepeat) {
      for (int k = 0; k < b[i + 3 + b[i + 2]]; ++k)
        for (int p = i + 3; p < i + 3 + b[i + 2]; ++p) plain_byte(b[p], c, attr);
    } else if (code == kCommand && cmd == 0) {
      plain_byte(kCommand, c, attr);
    } else if (code == kCommand) {
      if (cmd != 0x09) end_insert();
      switch (cmd) {
        case 0x01: avatar_colour(a[0], c, attr); break;
        case 0x02: avatar_colour(static_cast<uint8_t>(av.attr | 0x80), c, attr); break;
        case 0x03: avatar_csi('A', 1, 1, c); break;
        case 0x04: avatar_csi('B', 1, 1, c); break;
        case 0x05: avatar_csi('D', 1, 1, c); break;
        case 0x06: avatar_csi('C', 1, 1, c); break;
        case 0x07: avatar_csi('K', 1, 1, c); break;
        case 0x08: avatar_csi('H', a[0], a[1], c); break;
        case 0x09:
          if (!av.insert_sent) g.inserting() = true;
          av.insert_sent = true;
          break;
        case 0x0C: avatar_area(a[0], ' ', a[1], a[2], c, attr); break;
        case 0x0D: avatar_area(a[0], a[1], a[2], a[3], c, attr); break;
        case 0x0E: delete_cell(c, attr); break;
        default: {  // 0x0A, 0x0B: the scrolled areas
          Numbers numbers;
          numbers.count = 5;
          for (int k = 0; k < 5; ++k) numbers.value[k] = a[k], numbers.colon[k] = false;
          scroll_area(cmd == 0x0A, numbers, c, attr);
          break;
        }
      }
    }
    const int next = i + size;
    if (next < n && kClass[b[next]] != ByteClass::AvatarCode && !run_fits(next)) return cut_avatar(next);
    return next;
  }

  // A command other than insert mode and the repeats ends insert mode: its sequence, sent
  // where insert mode was sent, ends it on the page too.
  void end_insert() {
    if (g.av().insert_sent) g.inserting() = false;
    g.av().insert_sent = false;
  }

  // The text sent for the code or byte of text at i is added to the text not yet read;
  // returns the index after it, i while it has not all come (before `avail`), or whole()
  // where the text ends at it (a Ctrl-Z, a code cut off by the end, the bound).
  int add_sent(int i, int avail) {
    AvatarReading& av = g.av();
    std::vector<uint8_t>& t = av.pending;
    const uint8_t* b = g.text();
    const int n = g.whole();
    if (kClass[b[i]] != ByteClass::AvatarCode) {
      t.push_back(b[i]);
      av.back = b[i];
      return i + 1;
    }
    const int size = avatar_code_size(b, n, i);
    if (size == 0) return end_avatar(i);
    if (i + size > avail) return i;
    const size_t before = t.size();
    const uint8_t back = av.back, colour = av.attr;
    const bool insert = av.insert_sent;
    int64_t moved = 0;
    avatar_code_text(b, i, av, t, moved);
    const int64_t drawing = static_cast<int64_t>(t.size() - before);
    if (i + size < n && !within_bound(drawing_at(i) + drawing, av.moved + moved)) {
      t.resize(before);
      av.back = back, av.attr = colour, av.insert_sent = insert;
      return cut_avatar(i);
    }
    av.code_bytes += size, av.code_drawing += drawing, av.moved += moved;
    const int next = i + size;
    if (next < n && kClass[b[next]] != ByteClass::AvatarCode && !run_fits(next)) return cut_avatar(next);
    return next;
  }

  // The reading waits, in steps, in the text sent for a code: a sequence there waits for
  // more, or an ESC that a sequence took waits for the code after it.
  bool waits_in_sent() const {
    return !g.av().pending.empty() || g.av().back == avatar_code::kEscape;
  }

  // Where a code meets an escape sequence of the file's own (the ESC before it, the
  // sequence it ends, a repeat of ESC), the text sent for the codes from file byte i on is
  // read as a board's text is, with the file's bytes of text among it as they stand, until
  // all of it has been read and the next code does not follow an ESC; the direct reading
  // goes on from there. Returns the file's index to go on from (whole() where the text
  // ended); in steps, waits_in_sent() tells whether it waits.
  [[gnu::noinline]] int read_sent(int i, int end, C& c, uint8_t& attr) {
    if constexpr (!G::kAvatarFile) {  // the sent text itself holds no codes
      return i;
    } else {
    AvatarReading& av = g.av();
    std::vector<uint8_t>& t = av.pending;
    const uint8_t* b = g.text();
    const int n = g.whole();
    const int avail = g.stops_at_cut() ? std::min(end, n) : n;
    size_t want = t.size() + 1;
    while (true) {
      bool stalled = false;  // the next code has not all come
      while (t.size() < want && av.end_at < 0 && i < n) {
        const int next = i < avail ? add_sent(i, avail) : i;
        if (next == i) {
          stalled = true;
          break;
        }
        i = next;
      }
      const bool ended = av.end_at >= 0 || i >= n;
      const int size = static_cast<int>(t.size());
      SentText<G> sent{g, t.data(), size, !ended || g.stops_at_cut(), g.fg, g.bg, g.fg_near, g.bg_near};
      const int read = Pass<SentText<G>>{sent}.run(0, size, c, attr);
      if (read >= size) {
        t.clear();
        if (ended) return av.end_at >= 0 ? n : i;
        if (av.back != avatar_code::kEscape || kClass[b[i]] != ByteClass::AvatarCode) {
          av.back = 0;
          return i;
        }
        if (stalled) return i;
        want = 1;
        continue;
      }
      t.erase(t.begin(), t.begin() + read);
      if (ended || stalled) return av.end_at >= 0 ? n : i;
      want = std::max<size_t>(2 * t.size(), t.size() + 64);
    }
    }
  }

  // An ESC of an Avatar file: a sequence of the file's own bytes unless a code follows the
  // ESC or ends the sequence (a code is no digit, ';' or ':'), or follows a sequence whose
  // final byte is an ESC; the text sent for those codes is read with it.
  // run_sequence says so by these: the sent text from the ESC on, or from sent_from on.
  static constexpr int kSentFromEsc = -1, kSentAfter = -2;
  int sent_from = 0;
  int avatar_escape(int i, int end, C& c, uint8_t& attr) {
    if (i + 1 < g.whole() && g.text()[i + 1] != '[' && kClass[g.text()[i + 1]] == ByteClass::AvatarCode)
      return read_sent(i, end, c, attr);
    const int next = run_sequence(i, end, c, attr);
    if (next >= 0) return next;
    if (next == kSentFromEsc) return read_sent(i, end, c, attr);
    g.av().back = avatar_code::kEscape;
    return read_sent(sent_from, end, c, attr);
  }

  void erase_to_end_of_row(const C& c) const {
    const Sum row_start = static_cast<Sum>(c.row) * (g.width() * kCellBytes);
    const Sum from = std::max<Sum>(row_start + static_cast<Sum>(c.col) * kCellBytes, 0);
    const Sum to = std::min<Sum>(row_start + g.width() * kCellBytes, g.page_bytes());
    for (Sum offset = from; offset < to; offset += kCellBytes) g.cells()[offset] = 0;
  }

  // Rows count from the top of the 25-row screen that ends at the cursor's row; a
  // missing parameter counts as 1, so ESC[H is the top row, column 0.
  static void set_position(const Sequence& s, C& c) {
    const Sum base = c.row < kScreenRows ? 0 : static_cast<Sum>(c.row) - (kScreenRows - 1);
    c.row = wrap(base + s.first - 1);
    c.col = wrap(static_cast<Sum>(s.second) - 1);
  }

  // What a sequence other than "m" does (see run_sequence); inlined, so that the classic
  // pass compiles as it did with this written out in run_sequence.
  [[gnu::always_inline]] void act(const Sequence& s, const FinalByte& f, C& c) {
    const Coord last_col = static_cast<Coord>(g.width() - 1);
    c.row = wrap(static_cast<Sum>(c.row) + f.down * s.first);
    c.col = std::min<Coord>(wrap(static_cast<Sum>(c.col) + f.forward * s.first), last_col);
    c.col = std::max<Coord>(wrap(static_cast<Sum>(c.col) - f.back * s.first), 0);
    switch (f.command) {
      case Command::None: case Command::Colour: break;
      case Command::Save: g.saved_col() = c.col, g.saved_row() = c.row; break;
      case Command::Restore: c.col = g.saved_col(), c.row = g.saved_row(); break;
      case Command::Home:
        if constexpr (G::kExtended) {
          if (g.clears() && s.first == 2) clear_page();
        }
        c.col = 0, c.row = 0;
        break;
      case Command::Erase: erase_to_end_of_row(c); break;
      case Command::Position: set_position(s, c); break;
    }
    raise_max_row(c);
  }

  // The steps run in this order for every sequence: A, B, C, the hold at the last column,
  // D, the hold at 0, then s, u, J, K, H/F and m; the holds act whatever the final byte
  // is. Only one lettered step acts, so each command below is its letter's place in that
  // order. The usual sequence, "m", takes a way of its own: besides the holds it only sets
  // the attribute (ESC[m without parameters keeps it), and as the row stays, so does
  // max_row, which is never below the row. Returns the index after the sequence, or
  // esc_index when the geometry stops at a cut and the final byte lies at or past `end`.
  int run_sequence(int esc_index, int end, C& c, uint8_t& attr) {
    Sequence s;
    if constexpr (G::kAvatar) {  // the boards' colour, the most usual sequence of their text
      if (text_at(esc_index + 1) == avatar_seq::kMark &&
          text_at(esc_index + 2) == avatar_seq::kAttribute) {
        const int next = esc_index + 5;
        if (g.stops_at_cut() && next > end) return esc_index;
        attr = static_cast<uint8_t>((text_at(esc_index + 3) & 15) << 4 | (text_at(esc_index + 4) & 15));
        g.fg = g.bg = 0;
        c.col = std::clamp<Coord>(c.col, 0, static_cast<Coord>(g.width() - 1));
        return next;
      }
    }
    if constexpr (G::kPcBoard) {  // a code right after the ESC: it skips the code's own ESC
      if (text_at(esc_index + 1) == '@') {
        if (const pcboard::Code code = board_code_at(esc_index + 1); code.kind != pcboard::Kind::None) {
          const int next = esc_index + 1 + code.size;
          if (g.stops_at_cut() && next > end) return esc_index;
          c.col = std::clamp<Coord>(c.col, 0, static_cast<Coord>(g.width() - 1));  // '[' ends it
          draw_board_text(code, 2, c, attr);
          return next;
        }
      }
    }
    [[maybe_unused]] pcboard::Code cut_in;  // a PCBoard code that the sequence ran into, taking its ESC
    if constexpr (G::kExtended) {
      Numbers n;
      s = read_extended(esc_index, attr, n);
      if (g.stops_at_cut() && s.next > end) return esc_index;
      if constexpr (G::kAvatar) {
        if (text_at(esc_index + 1) == avatar_seq::kMark) {
          avatar_command(s.final_byte, n, c, attr);
          return s.next;
        }
      }
    } else {
      s = read_sequence(esc_index, attr);
    }
    if (g.stops_at_cut() && s.next > end) return esc_index;
    if constexpr (G::kPcBoard) {
      if (s.final_byte == '@') {
        cut_in = board_code_at(s.next - 1);
        if (g.stops_at_cut() && s.next - 1 + cut_in.size > end) return esc_index;
      }
    }
    const FinalByte& f = kFinalByte[s.final_byte];
    const Coord last_col = static_cast<Coord>(g.width() - 1);
    if (f.command == Command::Colour) {  // the usual sequence: only the holds act besides
      attr = s.colours;
      c.col = std::clamp<Coord>(c.col, 0, last_col);
      return s.next;
    }
    if constexpr (G::kAvatarFile) {  // a code or an ESC as the final byte: see avatar_escape
      if (kClass[s.final_byte] != ByteClass::Draw) {
        if (kClass[s.final_byte] == ByteClass::AvatarCode) return kSentFromEsc;
        if (s.final_byte == avatar_code::kEscape && s.next < g.whole() &&
            kClass[g.text()[s.next]] == ByteClass::AvatarCode) {
          act(s, f, c);
          sent_from = s.next;
          return kSentAfter;
        }
      }
    }
    act(s, f, c);
    if constexpr (G::kPcBoard) {
      if (cut_in.kind != pcboard::Kind::None) {
        draw_board_text(cut_in, 1, c, attr);
        return s.next - 1 + cut_in.size;
      }
    }
    return s.next;
  }

  // Interprets the text from index i while i < end and returns where it stopped: `end`,
  // or (when the geometry stops at a cut) the ESC of a sequence that `end` cut off.
  // Bytes past text_size() (a length beyond the text) read as zeros, drawn one at a time.
  int run(int i, int end, C& c, uint8_t& attr) {
    const int limit = std::min(end, g.text_size());
    if constexpr (G::kAvatarFile) {  // a run of text first is held to the bound too
      if (i == 0 && end > 0 && kClass[text_at(0)] != ByteClass::AvatarCode && !run_fits(0))
        return cut_avatar(0);
      if (waits_in_sent()) {  // the last step left a sequence of the sent text waiting
        i = read_sent(i, end, c, attr);
        if (waits_in_sent()) return i;
      }
    }
    while (i < end) {
      const ByteClass k = kClass[text_at(i)];
      if (k == ByteClass::Draw) {
        if constexpr (G::kAvatar || G::kAvatarFile) {
          if (g.inserting()) {
            insert_cell(text_at(i++), c, shown(attr));
            continue;
          }
        }
        i = draw_run(i, limit, c, shown(attr));
      } else if (k == ByteClass::Escape) {
        if constexpr (G::kAvatarFile) {
          const int next = avatar_escape(i, end, c, attr);
          if (g.stops_at_cut() && (next == i || waits_in_sent())) {
            i = next;
            break;
          }
          i = next;
          continue;
        }
        const int next = run_sequence(i, end, c, attr);
        if (g.stops_at_cut() && next == i) break;
        i = next;
      } else if (G::kPcBoard && k == ByteClass::BoardCode) {
        const int next = run_board_code(i, end, c, attr);
        if (g.stops_at_cut() && next == i) break;
        i = next;
      } else if (G::kAvatarFile && k == ByteClass::AvatarCode) {
        const int next = run_avatar_code(i, end, c, attr);
        if (g.stops_at_cut() && (next == i || waits_in_sent())) {
          i = next;
          break;
        }
        i = next;
      } else {
        if (k == ByteClass::LineFeed) line_feed(c);
        if (k == ByteClass::Backspace) c.col = wrap(static_cast<Sum>(c.col) - 2);
        ++i;  // a skipped byte does nothing else
      }
    }
    return i;
  }
};

}  // namespace ansi_pass
