// TundraDraw: a stream of characters in 24-bit colours, with commands that set the
// position and the colours, over rows of a fixed width.
#include <algorithm>
#include <array>

#include "picture/cell_formats.h"

namespace {

constexpr size_t kHeaderBytes = 9;
constexpr int64_t kFirstRows = 25;  // the loader's page before it grows
constexpr uint8_t kPosition = 0x01, kForeground = 0x02, kBackground = 0x04, kBoth = 0x06;

uint32_t u32_be(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
// A colour of 4 bytes (0, R, G, B) as a cell's own colour.
uint32_t colour_at(const uint8_t* p) { return kOwnColour | (u32_be(p) & 0xFFFFFF); }

// The bytes each command takes after it; 0 for a character.
constexpr std::array<uint8_t, 256> kArgs = [] {
  std::array<uint8_t, 256> t{};
  t[kPosition] = 8;
  t[kForeground] = t[kBackground] = 5;
  t[kBoth] = 9;
  return t;
}();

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

// How far the loader's characters reach while it draws: the page grows as they go down.
struct Reach {
  int64_t most = 0;     // the rows the page may have
  int64_t rows = 0;     // the rows holding a character, up to kLongRows
  bool below = false;   // a character lies past kLongRows
  bool beside = false;  // a character was placed right of the last column
  bool short_of_memory = false;  // the page could not grow
};

// The stream drawn in one loop whose state stays in locals. The colours change far less
// often than the cells: their nearest of the PC's is worked out again only when they do,
// and looked up when they were met before. A colour that is the VGA's colour of its
// nearest is the attribute's own and needs no colour of the cell's; the page gets its
// colours with the first that does. A run of characters inside a row is drawn in one loop.
// With `reach` (the loader) a character below the page makes the page grow to hold it,
// and the rows reached are noted; without (a stream in steps) the page stays as it is.
template <bool kLoads>
void draw_stream(TundraStream& s, std::span<const uint8_t> b, size_t fed, PageStore& page,
                 Reach* reach) {
  PageView view = page.view();
  uint8_t* cells = view.cells;
  CellColour* colours = view.colours;
  const int64_t width = view.width;
  int64_t shown_rows = view.rows;
  const uint8_t* p = b.data();
  const size_t n = std::min(fed, b.size());
  size_t i = std::max(s.next, kHeaderBytes);
  int64_t row = s.row, col = s.col;
  int64_t top = -1;  // the lowest row drawn in
  uint32_t fg = s.fg, bg = s.bg;
  uint8_t attr = s.attr;
  CellColour own = s.own;
  NearestMemo near_fg(16), near_bg(8);
  auto has_colours = [&] {
    return colours || (page.add_colours() && (colours = page.view().colours));
  };
  // The loader's page grows to hold a character of row `r`: as far as the rows would go
  // at the pace of the bytes read so far, and by a quarter at least; past a jump, to it.
  auto room_for = [&](int64_t r) {
    if constexpr (!kLoads) {
      return false;
    } else {
      if (r >= kLongRows) return reach->below = true, false;
      reach->rows = std::max(reach->rows, r + 1);
      if (r >= reach->most) return false;
      const int64_t pace = (r + 1) * int64_t(n - kHeaderBytes) / int64_t(i - kHeaderBytes + 1);
      const int64_t rows = r >= 2 * shown_rows
                               ? r + 1 + shown_rows
                               : std::max(shown_rows + shown_rows / 4, pace + pace / 8);
      if (!page.grow_rows(int(std::clamp(rows, r + 1, reach->most))))
        return reach->short_of_memory = true, false;
      view = page.view();
      cells = view.cells, colours = view.colours, shown_rows = view.rows;
      return true;
    }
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
        if (own.fg | own.bg) {
          CellColour* to = colours + cell;
          for (uint8_t c; k < stop && kArgs[c = p[k]] == 0; ++k, out += 2)
            out[0] = c, out[1] = attr, *to++ = own;
        } else {
          for (uint8_t c; k < stop && kArgs[c = p[k]] == 0; ++k, out += 2)
            out[0] = c, out[1] = attr;
        }
        if constexpr (kLoads) top = std::max(top, row);
        col += int64_t(k - i);
        i = k;
        if (col >= width) col = 0, ++row;
        continue;
      }
      if (row >= shown_rows && col < width && room_for(row)) continue;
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
    if (col < width && (row < shown_rows || room_for(row))) {
      const size_t cell = size_t(row) * size_t(width) + size_t(col);
      cells[2 * cell] = ch;
      cells[2 * cell + 1] = attr;
      if ((own.fg | own.bg) && has_colours()) colours[cell] = own;
      if constexpr (kLoads) top = std::max(top, row);
    } else if constexpr (kLoads) {
      reach->beside = reach->beside || col >= width;
    }
    if (++col >= width) col = 0, ++row;
  }
  if constexpr (kLoads) reach->rows = std::max(reach->rows, top + 1);
  s.next = i;
  s.row = row, s.col = col;
  s.fg = fg, s.bg = bg, s.attr = attr, s.own = own;
}

}  // namespace

// The page starts a screen long, or as long as the bytes can fill without a position
// command (each byte draws at most one cell) when that is less, and grows as the
// characters go further down; it shows the rows they reached.
CellLoad load_tundra(std::span<const uint8_t> b, int width, PageStore& page) {
  CellLoad load;
  width = std::clamp(width, 1, kMaxPageColumns);
  const size_t chars = b.size() > kHeaderBytes ? b.size() - kHeaderBytes : 0;
  Reach reach{most_cell_rows(width)};
  const int64_t fill = int64_t((chars + size_t(width) - 1) / size_t(width));
  if (!page.reset(width, int(std::min({reach.most, fill, kFirstRows})))) {
    load.refused = "not enough memory";
    return load;
  }
  TundraStream stream;
  draw_stream<true>(stream, b, b.size(), page, &reach);
  if (b.size() < kHeaderBytes) note_missing(load, "its header");
  if (stream.next < b.size()) note_missing(load, "the rest of its last command");
  if (reach.below) note_missing(load, "its characters past row " + std::to_string(kLongRows));
  if (reach.beside)
    note_missing(load, "its characters placed past column " + std::to_string(width));
  load.rows = int(rows_within(width, reach.rows, load));
  // Rows past those the page may have were reached: it holds as many as it may.
  if (reach.short_of_memory || !page.grow_rows(load.rows)) {
    load.refused = "not enough memory";
    return load;
  }
  page.trim_rows(load.rows);
  page.written_to(size_t(load.rows) * size_t(width) * kCellBytes);  // nothing further down
  return load;
}

void tundra_feed(TundraStream& s, std::span<const uint8_t> b, size_t fed, PageStore& page) {
  draw_stream<false>(s, b, fed, page, nullptr);
}
