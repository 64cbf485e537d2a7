// A drawn page as UTF-8 text with SGR colours, one line per row.
#include "output/print.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "pc/code_pages.h"
#include "console/text_page.h"
#include "picture/ansi.h"

namespace {

constexpr char kLineEnd[] = "\x1b[0m\n";

bool row_is_zero(const uint8_t* row, int width) {
  const size_t n = size_t(width) * kCellBytes;
  return row[0] == 0 && std::memcmp(row, row + 1, n - 1) == 0;
}

// A cell that a line may leave out at its end: a blank on the terminal's own background.
bool droppable(const uint8_t* cell, ColorMode mode) {
  if (!is_blank(cell[0])) return false;
  // Bits 4-7: background 0-7 and blink, or with iCE background 0-15. Either way 0 is
  // black without blink.
  return mode == ColorMode::None || (cell[1] & 0xF0) == 0;
}

// Colours of the picture's own, sent as SGR: a key (the CellColour form, kOwnColour with
// the RGB) a side, and what the terminal shows so far.
struct OwnSgr {
  uint32_t fg = 0, bg = 0;  // 0: the defaults after a reset
  int blink = 0;
};

void add_colour(std::string& p, uint32_t key, int base, ColorMode mode) {
  if (!p.empty()) p += ';';
  p += colour_sgr_params(rgb_of(key), base, mode);
}

void append_own_sgr(std::string& out, OwnSgr& state, uint32_t fg, uint32_t bg, int blink,
                    ColorMode mode) {
  std::string p;
  if (blink != state.blink) p = blink ? "5" : "25";
  if (mode != ColorMode::None) {
    if (fg != state.fg) add_colour(p, fg, 30, mode);
    if (bg != state.bg) add_colour(p, bg, 40, mode);
    state.fg = fg, state.bg = bg;
  }
  state.blink = blink;
  if (!p.empty()) out += "\x1b[" + p + "m";
}

// A row of a page with a look or colours of its own.
void append_own_row(std::string& out, const PageView& page, int64_t r, ColorMode mode, bool ice,
                    CodePage code_page) {
  const uint8_t* row = page.cells + r * page.width * kCellBytes;
  const CellColour* colours = page.colours ? page.colours + r * page.width : nullptr;
  const bool wide_font = page.look && page.look->wide_font();
  auto sides = [&](int c, uint32_t& fg, uint32_t& bg, int& blink) {
    const uint8_t attr = row[2 * c + 1];
    const int fg_index = wide_font ? attr & 7 : attr & 15;
    const int bg_index = ice ? attr >> 4 : (attr >> 4) & 7;
    blink = !ice && (attr & kBlinkBit) ? 1 : 0;
    fg = colours && colours[c].fg ? colours[c].fg : own_colour(look_rgb(page.look, fg_index));
    bg = colours && colours[c].bg ? colours[c].bg : own_colour(look_rgb(page.look, bg_index));
  };
  int end = page.width;
  for (; end > 0; --end) {
    uint32_t fg, bg;
    int blink;
    sides(end - 1, fg, bg, blink);
    const bool dark = mode == ColorMode::None || (rgb_of(bg) == Rgb{0, 0, 0} && !blink);
    if (!is_blank(row[2 * (end - 1)]) || !dark) break;
  }
  OwnSgr state;  // after the reset: no colour of the picture's is shown yet
  for (int c = 0; c < end; ++c) {
    uint32_t fg, bg;
    int blink;
    sides(c, fg, bg, blink);
    append_own_sgr(out, state, fg, bg, blink, mode);
    out += code_page_glyph(code_page, row[2 * c]);
  }
  out += mode != ColorMode::None ? kLineEnd : "\n";
}

bool has_own_look(const PageView& page) {
  return page.colours || (page.look && !page.look->plain());
}

// The UTF-8 of each byte of each code page in four bytes of its own, so that a row copies a
// glyph in one move.
struct Glyph {
  char bytes[4];
  uint32_t len;
};
using GlyphTable = std::array<Glyph, 256>;

// Each code page's table is made when a row first asks for it.
const GlyphTable& glyph_table(CodePage page) {
  static std::array<GlyphTable, kCodePageCount> tables;
  static std::array<std::once_flag, kCodePageCount> made;
  GlyphTable& t = tables[size_t(page)];
  std::call_once(made[size_t(page)], [&] {
    for (int b = 0; b < 256; ++b) {
      const std::string_view g = code_page_glyph(page, uint8_t(b));
      Glyph& out = t[size_t(b)];
      out.len = uint32_t(std::min(g.size(), sizeof out.bytes));  // one code point: 4 at most
      std::memcpy(out.bytes, g.data(), out.len);
    }
  });
  return t;
}

// The sequences between attributes on a line, each made once a run: what write_sgr gives
// depends on nothing but the attribute before (or the line's start), the next one, the
// colour mode and iCE, so a row copies it instead of working it out at every change.
class SgrMemo {
 public:
  struct Seq {
    char bytes[kMaxSgrBytes];
    uint8_t len;
  };
  SgrMemo(ColorMode mode, bool ice)
      : mode_(mode), ice_(ice), index_(static_cast<uint32_t*>(std::malloc(kPairs * 4))) {}
  bool usable() const { return index_ != nullptr; }
  // From attribute `from` (-1 at the line's start) to `to`.
  const Seq& get(int from, uint8_t to) {
    uint16_t& block = block_of_[size_t(from + 1)];
    uint32_t* const slots = index_.get() + size_t(block == 0 ? blocks_ : block - 1) * 256;
    // A block is cleared when an attribute is given it, so that its page is first met by
    // a write: a read first would map the system's zero page and the write fault again.
    if (block == 0) {
      block = ++blocks_;
      std::fill_n(slots, 256, 0u);
    }
    uint32_t& slot = slots[to];
    if (slot == 0) {
      SgrState state{-1, -1, 0};  // what follows a reset
      char skipped[kMaxSgrBytes];
      if (from >= 0) write_sgr(skipped, state, uint8_t(from), mode_, ice_);
      Seq seq{};
      seq.len = uint8_t(write_sgr(seq.bytes, state, to, mode_, ice_) - seq.bytes);
      seqs_.push_back(seq);
      slot = uint32_t(seqs_.size());
    }
    return seqs_[slot - 1];
  }

 private:
  static constexpr size_t kPairs = 257 * 256;
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  ColorMode mode_;
  bool ice_;
  // 256 slots for each attribute before, in the order the attributes are first met, so
  // that the pages touched are as few as the attributes a run meets, wherever they lie.
  // Only the blocks given are cleared and touched.
  std::unique_ptr<uint32_t, Free> index_;  // 0: not made yet, else its place in seqs_ + 1
  std::array<uint16_t, 257> block_of_{};   // 0: no slots yet, else their block + 1
  uint16_t blocks_ = 0;
  std::vector<Seq> seqs_;
};

// The memo of a mode and iCE, made on first use (its index's pages touched only where
// pairs occur); none when memory is short.
SgrMemo* sgr_memo(ColorMode mode, bool ice) {
  static thread_local std::array<std::unique_ptr<SgrMemo>, 8> memos;
  std::unique_ptr<SgrMemo>& m = memos[size_t(mode) % 4 * 2 + (ice ? 1 : 0)];
  if (!m) m = std::make_unique<SgrMemo>(mode, ice);
  return m->usable() ? m.get() : nullptr;
}

// The room a row of `width` cells may take: a sequence and a glyph a cell, the line end.
size_t row_room(int width) {
  return size_t(width) * (kMaxSgrBytes + sizeof(Glyph::bytes)) + sizeof kLineEnd;
}

}  // namespace

int print_last_row(const PageView& page, int max_row) {
  return print_last_row(page, max_row, page.rows);
}

int print_last_row(const PageView& page, int max_row, int drawn_rows) {
  const int row_bytes = page.width * kCellBytes;
  int last = (drawn_rows < 0 ? page.rows : std::min(drawn_rows, page.rows)) - 1;
  while (last >= 0 && row_is_zero(page.cells + int64_t(last) * row_bytes, page.width)) --last;
  return std::min(std::max(last, max_row - 1), page.rows - 1);
}

void append_print_row(std::string& out, const uint8_t* row, ColorMode mode, bool ice) {
  append_print_row(out, row, kCols, mode, ice);
}

void append_print_row(std::string& out, const uint8_t* row, int width, ColorMode mode,
                      bool ice, CodePage page) {
  int end = width;
  while (end > 0 && droppable(row + 2 * (end - 1), mode)) --end;
  // The row is built in a buffer with the room it may need, then added to `out` at once.
  static thread_local std::vector<char> buffer;
  if (buffer.size() < row_room(end)) buffer.resize(row_room(end));
  char* const row_start = buffer.data();
  char* at = row_start;
  const GlyphTable& glyphs = glyph_table(page);
  SgrMemo* const memo = mode != ColorMode::None ? sgr_memo(mode, ice) : nullptr;
  SgrState state{-1, -1, 0};  // what follows a reset: default colours, no blink
  int shown = -1;  // the attribute the terminal has after the last sequence
  for (int c = 0; c < end; ++c) {
    const uint8_t* cell = row + 2 * c;
    if (mode != ColorMode::None && cell[1] != shown) {
      if (memo) {
        const SgrMemo::Seq& seq = memo->get(shown, cell[1]);
        std::memcpy(at, seq.bytes, sizeof seq.bytes);
        at += seq.len;
      } else {
        at = write_sgr(at, state, cell[1], mode, ice);
      }
      shown = cell[1];
    }
    const Glyph& g = glyphs[cell[0]];
    std::memcpy(at, g.bytes, sizeof g.bytes);
    at += g.len;
  }
  const std::string_view line_end = mode != ColorMode::None ? kLineEnd : "\n";
  std::memcpy(at, line_end.data(), line_end.size());
  at += line_end.size();
  out.append(row_start, size_t(at - row_start));
}

void append_print_picture(std::string& out, const PageView& page, int max_row, ColorMode mode,
                          bool ice, CodePage code_page, int drawn_rows) {
  const int last = print_last_row(page, max_row, drawn_rows);
  // Room for the rows at their longest, asked for once: growing by doubling copied the
  // text built so far and touched its pages again. Room not written is never touched.
  constexpr size_t kMostRoomAsked = size_t(16) << 20;
  out.reserve(out.size() + std::min(size_t(last + 1) * row_room(page.width), kMostRoomAsked));
  if (has_own_look(page)) {
    const bool own_ice = ice || (page.look && page.look->ice);
    for (int r = 0; r <= last; ++r) append_own_row(out, page, r, mode, own_ice, code_page);
    return;
  }
  const int row_bytes = page.width * kCellBytes;
  for (int r = 0; r <= last; ++r)
    append_print_row(out, page.cells + int64_t(r) * row_bytes, page.width, mode, ice, code_page);
}
