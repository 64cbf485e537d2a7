// TundraDraw: a stream of characters in 24-bit colours, with commands that set the
// position and the colours, over rows of a fixed width.
#include <algorithm>
#include <array>

#include "picture/cell_formats.h"

namespace {

constexpr size_t kHeaderBytes = 9;
constexpr uint8_t kPosition = 0x01, kForeground = 0x02, kBackground = 0x04, kBoth = 0x06;

uint32_t u32_be(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
// A colour of 4 bytes (0, R, G, B) as a cell's own colour.
uint32_t colour_at(const uint8_t* p) { return own_colour({p[1], p[2], p[3]}); }

// The bytes each command takes after it; 0 for a character.
constexpr std::array<uint8_t, 256> kArgs = [] {
  std::array<uint8_t, 256> t{};
  t[kPosition] = 8;
  t[kForeground] = t[kBackground] = 5;
  t[kBoth] = 9;
  return t;
}();

// The rows the characters of the stream reach (at most kLongRows; `below` says whether
// any lies further down, `cut` whether a command is cut off by the end), a run of plain
// characters at a time. Any other byte is a character; a row wraps at `width`.
int64_t rows_reached(std::span<const uint8_t> bytes, int width, bool& below, bool& cut) {
  int64_t row = 0, col = 0, rows = 0;
  const uint8_t* b = bytes.data();
  const size_t n = bytes.size();
  auto reach = [&](int64_t count) {  // `count` characters from the cursor on
    if (col >= width) col = 0, ++row, --count;  // the first lies past the row: dropped
    if (count <= 0) return;
    if (col + count < width) {  // the usual run, inside the row: no division needed
      if (row < kLongRows) rows = std::max(rows, row + 1);
      else below = true;
      col += count;
      return;
    }
    const int64_t last = row + (col + count - 1) / width;
    if (row < kLongRows) rows = std::max(rows, std::min<int64_t>(last, kLongRows - 1) + 1);
    if (last >= kLongRows) below = true;
    row += (col + count) / width;
    col = (col + count) % width;
  };
  for (size_t i = kHeaderBytes; i < n;) {
    const size_t args = kArgs[b[i]];
    if (args == 0) {
      size_t k = i + 1;
      while (k < n && kArgs[b[k]] == 0) ++k;
      reach(int64_t(k - i));
      i = k;
      continue;
    }
    if (i + 1 + args > n) {
      cut = true;
      break;
    }
    if (b[i] == kPosition) row = u32_be(b + i + 1), col = u32_be(b + i + 5);
    else reach(1);
    i += 1 + args;
  }
  return rows;
}

}  // namespace

CellLoad load_tundra(std::span<const uint8_t> b, int width, PageStore& page) {
  CellLoad load;
  width = std::clamp(width, 1, kMaxPageColumns);
  bool below = false, cut = false;  // characters past the last row a page may have
  const int64_t rows = rows_reached(b, width, below, cut);
  if (b.size() < kHeaderBytes) note_missing(load, "its header");
  if (cut) note_missing(load, "the rest of its last command");
  if (below) note_missing(load, "its characters past row " + std::to_string(kLongRows));
  if (!make_cell_page(page, width, rows, load)) return load;
  TundraStream stream;
  tundra_feed(stream, b, b.size(), page);
  return load;
}

// The nearest of the PC's colours to each colour met, remembered by a hash of the colour:
// art uses few colours and changes them often. A slot holds the colour and its nearest,
// with kOwn set where the colour is not the VGA's colour of its nearest.
class NearestMemo {
 public:
  static constexpr uint8_t kOwn = 0x80;
  explicit NearestMemo(int count) : count_(count) {}
  uint8_t operator()(uint32_t colour) {
    const size_t slot = (colour * 0x9E3779B1u) >> 26;  // the top 6 bits of a golden-ratio hash
    if (key_[slot] != colour) {
      const int near = nearest_vga(rgb_of(colour), count_);
      key_[slot] = colour;
      value_[slot] = uint8_t(near | (own_colour(vga_rgb(near)) == colour ? 0 : kOwn));
    }
    return value_[slot];
  }

 private:
  static constexpr size_t kSlots = 64;
  int count_;
  std::array<uint32_t, kSlots> key_{};  // 0 is no colour: a cell's colour has kOwnColour set
  std::array<uint8_t, kSlots> value_{};
};

// The stream drawn in one loop whose state stays in locals. The colours change far less
// often than the cells: their nearest of the PC's is worked out again only when they do,
// and looked up when they were met before. A colour that is the VGA's colour of its
// nearest is the attribute's own and needs no colour of the cell's; the page gets its
// colours with the first that does. A run of characters inside a row is drawn in one loop.
void tundra_feed(TundraStream& s, std::span<const uint8_t> b, size_t fed, PageStore& page) {
  const PageView view = page.view();
  uint8_t* const cells = view.cells;
  CellColour* colours = view.colours;
  const int64_t width = view.width, shown_rows = view.rows;
  const uint8_t* p = b.data();
  const size_t n = std::min(fed, b.size());
  size_t i = std::max(s.next, kHeaderBytes);
  int64_t row = s.row, col = s.col;
  uint32_t fg = s.fg, bg = s.bg;
  uint8_t attr = s.attr;
  CellColour own = s.own;
  NearestMemo near_fg(16), near_bg(8);
  auto has_colours = [&] {
    return colours || (page.add_colours() && (colours = page.view().colours));
  };
  while (i < n) {
    uint8_t ch = p[i];
    const size_t args = kArgs[ch];
    if (args == 0) {
      if (row < shown_rows && col < width && (!(own.fg | own.bg) || has_colours())) {
        const size_t cell = size_t(row) * size_t(width) + size_t(col);
        const size_t stop = std::min(n, i + size_t(width - col));
        uint8_t* out = cells + 2 * cell;
        size_t k = i;
        for (uint8_t c; k < stop && kArgs[c = p[k]] == 0; ++k, out += 2) out[0] = c, out[1] = attr;
        if (own.fg | own.bg) std::fill(colours + cell, colours + cell + (k - i), own);
        col += int64_t(k - i);
        i = k;
        if (col >= width) col = 0, ++row;
        continue;
      }
      ++i;
    } else {
      if (i + 1 + args > n) break;  // the rest of the command has not come
      const uint8_t* a = p + i + 1;
      const uint8_t command = ch;
      i += 1 + args;
      if (command == kPosition) {
        row = u32_be(a), col = u32_be(a + 4);
        continue;
      }
      if (command == kForeground || command == kBoth) fg = colour_at(a + 1);
      if (command == kBackground) bg = colour_at(a + 1);
      if (command == kBoth) bg = colour_at(a + 5);
      const uint8_t f = near_fg(fg), k = near_bg(bg);
      attr = uint8_t((f & 15) | (k & 7) << 4);
      own = {f & NearestMemo::kOwn ? fg : 0, k & NearestMemo::kOwn ? bg : 0};
      ch = a[0];
    }
    if (row < shown_rows && col < width) {
      const size_t cell = size_t(row) * size_t(width) + size_t(col);
      cells[2 * cell] = ch;
      cells[2 * cell + 1] = attr;
      if ((own.fg | own.bg) && has_colours()) colours[cell] = own;
    }
    if (++col >= width) col = 0, ++row;
  }
  s.next = i;
  s.row = row, s.col = col;
  s.fg = fg, s.bg = bg, s.attr = attr, s.own = own;
}
