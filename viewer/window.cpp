// The window of a picture page on the display: which page rows and columns show.
#include "viewer/window.h"

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "pc/pc.h"

int window_rows() { return std::max(1, shown_rows() - 1); }

namespace {

// Every page row below the status line, shown or clipped by a small display.
int page_window_rows() { return screen_rows() - 1; }

}  // namespace

namespace {

// The window's rows as the display shows them (see shown_attributes).
void show_own_colours(const PageView& page, uint8_t* screen, int rows) {
  const std::optional<std::array<uint8_t, 256>> shown = shown_attributes(page);
  if (!shown) return;
  for (int k = 1; k < rows * kRowBytes; k += kCellBytes) screen[k] = (*shown)[screen[k]];
}

// The window's colours of their own: the page's, and with a palette of the picture's own
// each side in its colour there (the attributes keep the nearest of the VGA's, for a
// display of the sixteen). Row 1 and the rows below the page show their attributes'.
void copy_colours(const Window& w, const PageView& page, int shown) {
  const PageLook* look = page.look;
  const bool palette = look && look->palette;
  use_screen_colours((page.colours || palette) && shown > 0);
  CellColour* screen = screen_colours();
  if (!screen) return;
  std::fill_n(screen, kPageCells, CellColour{});
  const int cols = std::min(kCols, page.width - w.left_col);
  for (int r = 0; r < shown; ++r) {
    const size_t at = size_t(w.top_row + r) * size_t(page.width) + size_t(w.left_col);
    CellColour* to = screen + (r + 1) * kCols;
    if (page.colours) std::copy_n(page.colours + at, cols, to);
    if (!palette) continue;
    const uint8_t* cells = page.cells + at * kCellBytes;
    for (int c = 0; c < cols; ++c) {
      const uint8_t attr = cells[c * kCellBytes + 1];
      const int fg = look->wide_font() ? attr & 7 : attr & 15;
      const int bg = look->ice ? attr >> 4 : (attr >> 4) & 7;
      if (!to[c].fg) to[c].fg = own_colour(look_rgb(look, fg));
      if (!to[c].bg) to[c].bg = own_colour(look_rgb(look, bg));
    }
  }
}

}  // namespace

std::optional<std::array<uint8_t, 256>> shown_attributes(const PageView& page) {
  const PageLook* look = page.look;
  if (!look || (!look->palette && !look->wide_font())) return std::nullopt;
  // The background: bits 4-6 and blink, or with iCE colours bits 4-7 (bit 7 the bright half).
  uint8_t fg[16], bg[16];
  for (int i = 0; i < 16; ++i) {
    const int colour = look->wide_font() ? i & 7 : i;
    fg[i] = uint8_t(nearest_vga(look_rgb(look, colour)));
    const int b = look->ice ? nearest_vga(look_rgb(look, i)) : nearest_vga(look_rgb(look, i & 7), 8) | (i & 8);
    bg[i] = uint8_t((b & 7) << 4 | (b & 8) << 4);
  }
  std::array<uint8_t, 256> shown{};
  for (int a = 0; a < 256; ++a) shown[size_t(a)] = uint8_t(fg[a & 15] | bg[a >> 4]);
  return shown;
}

void hold_window(Window& w, const PageView& page) {
  w.top_row = std::clamp(w.top_row, 0, std::max(page.rows - window_rows(), 0));
  w.left_col = std::clamp(w.left_col, 0, std::max(page.width - kCols, 0));
}

void copy_window(const Window& w, const PageView& page) {
  for (int row = 2; row <= kMaxRows; ++row) set_row_code_page(row, w.code_page);
  uint8_t* screen = screen_cells() + kRowBytes;
  const int row_bytes = page.width * kCellBytes;
  const int shown = std::min(page_window_rows(), page.rows - w.top_row);
  const uint8_t* from = page.cells + w.top_row * row_bytes + w.left_col * kCellBytes;
  if (shown <= 0) {
    // Nothing of the page in the window (a page that could not be had has no rows).
  } else if (row_bytes == kRowBytes) {  // the usual page: one copy
    std::memcpy(screen, from, static_cast<size_t>(shown) * kRowBytes);
  } else {
    const int cols = std::min(kCols, page.width - w.left_col) * kCellBytes;
    for (int r = 0; r < shown; ++r)
      std::memcpy(screen + r * kRowBytes, from + r * row_bytes, static_cast<size_t>(cols));
  }
  if (shown > 0) show_own_colours(page, screen, shown);
  copy_colours(w, page, shown);
  // A page shorter than the window leaves the rest blank.
  const int blank_from = std::max(shown, 0) * kRowBytes;
  std::memset(screen + blank_from, 0,
              static_cast<size_t>(page_window_rows() * kRowBytes - blank_from));
}

void follow_row(Window& w, int cursor_row) {
  w.top_row = std::max(w.top_row, cursor_row - (window_rows() - 1));
}
