// The pixel presenter's three protocols, each a frame to bytes.
#include "console/pixel_presenter.h"

#include <algorithm>
#include <cstring>

#include "console/iterm_image.h"
#include "console/kitty_graphics.h"
#include "console/sixel.h"
#include "pc/pc.h"

namespace {

constexpr int kScreenRows = 25;  // the scale is chosen for the 25-line mode
// kitty image ids: the status line, a whole frame, then the tiles of the pictures.
constexpr uint32_t kIdBase = 0x5A590000;
constexpr uint32_t kStatusId = kIdBase + 1;
// The bands of a frame that is no window of a picture: ids rising from the last time the
// frame was sent whole. kitty draws the image uploaded later over the earlier, and a band
// is uploaded as it comes, so a later band lies over an earlier one.
constexpr uint32_t kBandId = kIdBase + 0x10000;
constexpr uint32_t kBandIds = 0xFFFF;
// Bands on the screen at most before the frame is sent whole again: each moves with a
// placement when the rows scroll.
constexpr size_t kMaxBands = 12;
constexpr uint32_t kTileId = kIdBase + 16;
constexpr uint32_t kTileIds = 0xFF00;
// The height of a tile: well inside what kitty takes, and quick to make for a first frame.
constexpr int kTilePixels = 2048;
constexpr uint32_t kFramePlacement = 1, kWindowPlacement = 10;
constexpr char kHideCursor[] = "\x1b[?25l";
// The screen erased in black: the picture stands on the colour around it on a monitor.
constexpr char kErase[] = "\x1b[0;40m\x1b[H\x1b[2J";

void move_to(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
}

}  // namespace

bool PixelPresenter::fit(TermSize size, CellPixels cell, int max_width, int max_height,
                         int registers) {
  cell_ = cell;
  registers_ = registers > 0 ? std::min(registers, kSixelRegisters) : kSixelRegisters;
  scale_ = rows_ = 0;
  valid_ = false;
  if (cell.width <= 0 || cell.height <= 0 || !painter_) return false;
  int room_w = size.cols * cell.width;
  // An image down to the last row would scroll the screen under sixel and iTerm2.
  int room_h = (protocol_ == PixelProtocol::Kitty ? size.rows : size.rows - 1) * cell.height;
  if (max_width > 0) room_w = std::min(room_w, max_width);
  if (max_height > 0) room_h = std::min(room_h, max_height);
  const int w = kCols * painter_->cell_width(), h = painter_->cell_height();
  scale_ = whole_scale(w, kScreenRows * h, room_w, room_h);
  if (scale_ == 0) scale_ = whole_scale(w, h, room_w, room_h);  // fewer rows, still whole
  if (scale_ == 0) return false;
  rows_ = std::clamp(room_h / (h * scale_), 1, kMaxRows);
  return true;
}

void PixelPresenter::set_painter(std::shared_ptr<const RowPainter> painter) {
  painter_ = std::move(painter);
  valid_ = false;
}

void PixelPresenter::show_window(const PixelWindow& w) {
  if (w.picture != window_.picture) drop_tiles();
  window_ = w;
}

void PixelPresenter::next(std::string& out, const Frame& frame) {
  if (scale_ == 0) return;
  if (!valid_) {
    out += kHideCursor;
    out += kErase;
    forget_shown();
  }
  const int rows = std::min(frame.rows, rows_);
  if (protocol_ == PixelProtocol::Kitty) kitty_frame(out, frame, rows);
  else if (protocol_ == PixelProtocol::Sixel) sixel_frame(out, frame, rows);
  else if (protocol_ == PixelProtocol::Iterm) iterm_frame(out, frame, rows);
  valid_ = true;
}

void PixelPresenter::clear(std::string& out) {
  if (protocol_ == PixelProtocol::Kitty) {
    append_kitty_delete(out, kStatusId);
    drop_bands();
    drop_tiles();
    delete_stale(out);
  }
  out += kErase;
  forget_shown();
  valid_ = false;
}

int PixelPresenter::row_pixels() const { return painter_->cell_height() * scale_; }
// At least the rows shown, so that a window spans two tiles at most.
int PixelPresenter::tile_rows() const { return std::max({1, rows_, kTilePixels / row_pixels()}); }

void PixelPresenter::forget_shown() {
  status_shown_ = false;
  for (uint32_t& id : slots_) id = 0;
  drop_bands();
  drop_tiles();
  shown_ = IndexedImage{};
  shown_cells_.clear();
  status_.clear();
}

// The colours of frame row r (0 on) past the sixteen; null for the attributes'.
const CellColour* row_colours(const std::vector<CellColour>& colours, int r) {
  return colours.empty() ? nullptr : colours.data() + size_t(r) * kCols;
}

bool PixelPresenter::same_cells(const Frame& f, int rows) const {
  if (shown_cells_.size() != size_t(rows) * kRowBytes) return false;
  for (int r = 0; r < rows; ++r)
    if (!same_row(f, r, r)) return false;
  return true;
}

// Frame row r shows what row shown_r of the frame shown did: cells and colours.
bool PixelPresenter::same_row(const Frame& f, int r, int shown_r) const {
  if (std::memcmp(f.cells + size_t(r) * kRowBytes, shown_cells_.data() + size_t(shown_r) * kRowBytes,
                  kRowBytes) != 0)
    return false;
  const CellColour *a = row_colours(f.colours, r), *b = row_colours(shown_colours_, shown_r);
  if (!a || !b) return a == b || std::all_of(a ? a : b, (a ? a : b) + kCols,
                                              [](CellColour c) { return c == CellColour{}; });
  return std::equal(a, a + kCols, b);
}

void PixelPresenter::keep_cells(const Frame& f, int rows) {
  shown_cells_.assign(f.cells, f.cells + size_t(rows) * kRowBytes);
  if (f.colours.empty()) shown_colours_.clear();
  else shown_colours_.assign(f.colours.begin(), f.colours.begin() + long(rows) * kCols);
}

// How the composed rows from `first` on are drawn: their looks and colours.
RowOptions PixelPresenter::rows_from(int first) const {
  return {.looks = looks_ + first,
          .colours = colours_.empty() ? nullptr : colours_.data() + size_t(first) * kCols,
          .max_colours = registers_};
}

// --- kitty graphics ---

// The tiles of a picture no longer shown: deleted with the next frame's bytes.
void PixelPresenter::drop_tiles() {
  for (const auto& [tile, id] : tiles_) stale_.push_back(id);
  tiles_.clear();
}

void PixelPresenter::delete_stale(std::string& out) {
  for (uint32_t id : stale_) {
    append_kitty_delete(out, id);
    for (uint32_t& slot : slots_)
      if (slot == id) slot = 0;
  }
  stale_.clear();
}

// The page's cells that frame row `r` (1 on) shows, when it shows the window's row as
// the display holds it; else null (a box over the picture, a frame of something else).
const uint8_t* PixelPresenter::window_row(const Frame& f, int r) const {
  const PixelWindow& w = window_;
  if (!w.cells || r < 1 || w.left_col < 0 || w.top_row < 0 || w.left_col + kCols > w.columns)
    return nullptr;
  const int page_row = w.top_row + r - 1;
  if (page_row >= w.rows) return nullptr;
  const uint8_t* want =
      w.cells + (size_t(page_row) * size_t(w.columns) + size_t(w.left_col)) * kCellBytes;
  const uint8_t* got = f.cells + size_t(r) * kRowBytes;
  if (!w.attributes) return std::memcmp(got, want, kRowBytes) == 0 ? want : nullptr;
  for (int k = 0; k < kRowBytes; k += kCellBytes)
    if (got[k] != want[k] || got[k + 1] != (*w.attributes)[want[k + 1]]) return nullptr;
  return want;
}

// The frame's rows 2 on are the window of the picture shown (show_window).
bool PixelPresenter::rows_are_window(const Frame& f, int rows) const {
  for (int r = 1; r < rows; ++r)
    if (!window_row(f, r)) return false;
  return true;
}

// The cells and looks a frame's image is drawn from. With a picture on show, its window's
// rows come from the page, in its own look; the status line and any other row are the
// display's own. Without one, every row is the frame's in the painter's look.
void PixelPresenter::compose(const Frame& f, int rows) {
  cells_.assign(f.cells, f.cells + size_t(rows) * kRowBytes);
  if (f.colours.empty()) colours_.clear();
  else colours_.assign(f.colours.begin(), f.colours.begin() + long(rows) * kCols);
  for (int r = 0; r < rows; ++r) {
    const uint8_t* page = window_row(f, r);
    if (page) std::memcpy(cells_.data() + size_t(r) * kRowBytes, page, kRowBytes);
    looks_[r] = {f.row_pages[r], window_.cells != nullptr && !page};
  }
}

// Places a part of an image at pixel row `y` of the screen.
void PixelPresenter::place_at(std::string& out, int y, KittyPlacement p) const {
  move_to(out, y / cell_.height + 1, 1);
  p.offset_y = y % cell_.height;
  append_kitty_place(out, p);
}

void PixelPresenter::kitty_frame(std::string& out, const Frame& f, int rows) {
  delete_stale(out);
  const int width = kCols * painter_->cell_width() * scale_;
  if (rows > 1 && rows_are_window(f, rows) && !window_.arriving) {
    if (!bands_.empty()) drop_bands(), delete_stale(out);
    shown_cells_.clear();
    if (!status_shown_ || std::memcmp(status_.data(), f.cells, kRowBytes) != 0) {
      status_.assign(f.cells, f.cells + kRowBytes);
      const RowLook status{f.row_pages[0], true};
      append_kitty_upload(out, kStatusId,
                          painter_->png(f.cells, 1, kCols, scale_, {.looks = &status}));
      place_at(out, 0, {.id = kStatusId, .placement = kFramePlacement, .w = width,
                        .h = row_pixels()});
      status_shown_ = true;
    }
    kitty_window(out, rows - 1, width);
    return;
  }
  if (!bands_.empty() && same_cells(f, rows)) return;
  if (status_shown_) append_kitty_unplace(out, kStatusId, kFramePlacement), status_shown_ = false;
  unplace_slots(out, 0);
  compose(f, rows);
  if (bands_.empty() || shown_cells_.size() != size_t(rows) * kRowBytes) {
    kitty_whole(out, rows);
  } else {
    const int shift = rows_moved_up(f, rows);
    if (shift > 0) move_bands_up(out, shift, rows);
    kitty_changed_rows(out, f, rows, shift);
  }
  keep_cells(f, rows);
}

// The frame as one band, every earlier band deleted.
void PixelPresenter::kitty_whole(std::string& out, int rows) {
  drop_bands();
  delete_stale(out);
  next_band_ = 0;
  add_band(out, 0, rows);
}

// Uploads rows [from, to) of the composed frame as a band over those before it.
void PixelPresenter::add_band(std::string& out, int from, int to) {
  const uint32_t id = kBandId + next_band_++;
  const uint8_t* cells = cells_.data() + size_t(from) * kRowBytes;
  append_kitty_upload(out, id, painter_->png(cells, to - from, kCols, scale_, rows_from(from)));
  bands_.push_back({id, from, from, to});
  place_band(out, bands_.back());
  for (int r = from; r < to; ++r) owner_[r] = id;
  // Bands now covered whole by this one are deleted; the others lose the rows it took.
  for (size_t k = 0; k + 1 < bands_.size();) {
    Band& b = bands_[k];
    while (b.from < b.to && owner_[b.from] != b.id) ++b.from;
    while (b.to > b.from && owner_[b.to - 1] != b.id) --b.to;
    if (b.from == b.to) {
      append_kitty_delete(out, b.id);
      bands_.erase(bands_.begin() + long(k));
    } else {
      ++k;
    }
  }
}

void PixelPresenter::place_band(std::string& out, const Band& b) const {
  const int rp = row_pixels();
  place_at(out, b.from * rp, {.id = b.id, .placement = kFramePlacement, .y = (b.from - b.top) * rp,
                              .w = kCols * painter_->cell_width() * scale_,
                              .h = (b.to - b.from) * rp});
}

// How many rows the frame's rows 2 on moved up since the one shown, as the window of a
// picture drawing down moves: the move that leaves most rows where they were shown, or 0.
int PixelPresenter::rows_moved_up(const Frame& f, int rows) const {
  int best = 0, best_kept = 0;
  for (int shift = 0; shift < rows - 1; ++shift) {
    int kept = 0;
    for (int r = 1; r + shift < rows; ++r) kept += same_row(f, r, r + shift);
    if (kept > best_kept) best = shift, best_kept = kept;
  }
  return best;
}

// The bands below the status line moved up `shift` rows, each with a placement; what
// passes row 2 is cut off, a band with nothing left deleted. The status line's row keeps
// only a band of its own: the others leave it.
void PixelPresenter::move_bands_up(std::string& out, int shift, int rows) {
  for (int r = 0; r < rows; ++r)
    owner_[r] = r == 0 ? (std::any_of(bands_.begin(), bands_.end(),
                                      [&](const Band& b) { return b.id == owner_[0] && b.to == 1; })
                              ? owner_[0] : 0)
                       : r + shift < rows ? owner_[r + shift] : 0;
  for (size_t k = 0; k < bands_.size();) {
    Band& b = bands_[k];
    if (b.to > 1) {
      b.top -= shift;
      b.from = std::max(b.from - shift, 1);
      b.to -= shift;
    }
    if (b.to <= b.from) {
      append_kitty_delete(out, b.id);
      bands_.erase(bands_.begin() + long(k));
      continue;
    }
    if (b.to > 1) place_band(out, b);
    ++k;
  }
}

// The rows that differ from what the screen shows (after a move of `shift`), each run of
// them a band; the frame whole when the bands would be too many.
void PixelPresenter::kitty_changed_rows(std::string& out, const Frame& f, int rows, int shift) {
  auto shows = [&](int r) {
    if (owner_[r] == 0) return false;
    const int was = r == 0 ? 0 : r + shift;
    return was < rows && same_row(f, r, was);
  };
  std::vector<std::pair<int, int>> runs;
  for (int r = 0; r < rows; ++r) {
    if (shows(r)) continue;
    if (!runs.empty() && runs.back().second == r && r != 1) runs.back().second = r + 1;
    else runs.push_back({r, r + 1});
  }
  if (bands_.size() + runs.size() > kMaxBands || next_band_ + runs.size() > kBandIds) {
    kitty_whole(out, rows);
    return;
  }
  for (const auto& [from, to] : runs) add_band(out, from, to);
}

void PixelPresenter::drop_bands() {
  for (const Band& b : bands_) stale_.push_back(b.id);
  bands_.clear();
  std::fill(std::begin(owner_), std::end(owner_), 0u);
}

// The window's rows as placements of the picture's tiles, uploaded when first needed.
void PixelPresenter::kitty_window(std::string& out, int rows, int width) {
  const int rp = row_pixels(), tile_px = tile_rows() * rp;
  int y = window_.top_row * rp;
  const int end = y + rows * rp;
  int screen_y = rp, slot = 0;
  for (; y < end && slot < kWindowSlots; ++slot) {
    const int tile = y / tile_px;
    const int h = std::min(end, (tile + 1) * tile_px) - y;
    const uint32_t id = tile_id(out, tile);
    const uint32_t placement = kWindowPlacement + uint32_t(slot);
    if (slots_[slot] != 0 && slots_[slot] != id) append_kitty_unplace(out, slots_[slot], placement);
    slots_[slot] = id;
    place_at(out, screen_y, {.id = id, .placement = placement,
                             .x = window_.left_col * painter_->cell_width() * scale_,
                             .y = y - tile * tile_px, .w = width, .h = h});
    y += h;
    screen_y += h;
  }
  unplace_slots(out, slot);
}

void PixelPresenter::unplace_slots(std::string& out, int from) {
  for (int s = from; s < kWindowSlots; ++s) {
    if (slots_[s] != 0) append_kitty_unplace(out, slots_[s], kWindowPlacement + uint32_t(s));
    slots_[s] = 0;
  }
}

uint32_t PixelPresenter::tile_id(std::string& out, int tile) {
  const auto it = tiles_.find(tile);
  if (it != tiles_.end()) return it->second;
  const uint32_t id = kTileId + next_tile_++ % kTileIds;
  const int first = tile * tile_rows();
  const int rows = std::min(tile_rows(), window_.rows - first);
  const uint8_t* cells = window_.cells + size_t(first) * size_t(window_.columns) * kCellBytes;
  const CellColour* colours =
      window_.colours ? window_.colours + size_t(first) * size_t(window_.columns) : nullptr;
  append_kitty_upload(out, id,
                      painter_->png(cells, rows, window_.columns, scale_, {.colours = colours}));
  tiles_[tile] = id;
  return id;
}

// --- sixel ---

void PixelPresenter::sixel_frame(std::string& out, const Frame& f, int rows) {
  IndexedImage image;
  compose(f, rows);
  painter_->draw(cells_.data(), rows, kCols, scale_, image, rows_from(0));
  int first = 0, last = image.height - 1;
  if (shown_.width == image.width && shown_.height == image.height) {
    // Each image has colour registers of its own: rows compare by their colours when the
    // registers differ.
    const size_t row = size_t(image.width);
    const bool same_registers = image.palette == shown_.palette;
    auto same = [&](int y) {
      const uint8_t* a = &image.pixels[size_t(y) * row];
      const uint8_t* b = &shown_.pixels[size_t(y) * row];
      if (same_registers) return std::memcmp(a, b, row) == 0;
      for (size_t x = 0; x < row; ++x)
        if (!(image.palette[a[x]] == shown_.palette[b[x]])) return false;
      return true;
    };
    while (first < image.height && same(first)) ++first;
    if (first == image.height) return;
    while (same(last)) --last;
  } else if (shown_.height > 0) {
    out += kErase;
  }
  const int start_row = first / cell_.height;
  move_to(out, start_row + 1, 1);
  const int from = start_row * cell_.height;
  append_sixel(out, image, from, last + 1 - from);
  shown_ = std::move(image);
}

// --- iTerm2 ---

void PixelPresenter::iterm_frame(std::string& out, const Frame& f, int rows) {
  if (same_cells(f, rows)) return;
  if (!shown_cells_.empty() && shown_cells_.size() != size_t(rows) * kRowBytes) out += kErase;
  const int w = kCols * painter_->cell_width() * scale_, h = rows * row_pixels();
  move_to(out, 1, 1);
  compose(f, rows);
  append_iterm_image(out, painter_->png(cells_.data(), rows, kCols, scale_, rows_from(0)), w, h);
  keep_cells(f, rows);
}
