// Frames as pixels. kitty graphics: each picture is uploaded once, in tiles, and every
// scroll is a placement of a part of it; the status line and any other frame are images
// of their own. Sixel: the rows from the first terminal row that changed, the palette as
// the colour registers. iTerm2: a PNG of the frame whenever it changes.
#include "console/pixel_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "console/iterm_image.h"
#include "console/kitty_graphics.h"
#include "console/pixel_replies.h"
#include "console/sixel.h"
#include "console/terminal.h"
#include "pc/pc.h"

namespace {

constexpr int kAnswerWaitMs = 200;  // a terminal that has not answered by then never will
constexpr int kScreenRows = 25;     // the scale is chosen for the 25-line mode
// kitty image ids: the status line, a whole frame, then the tiles of the picture.
constexpr uint32_t kIdBase = 0x5A590000;
constexpr uint32_t kStatusId = kIdBase + 1;
constexpr uint32_t kFrameId = kIdBase + 2;
constexpr uint32_t kTileId = kIdBase + 16;
constexpr int kTilePixels = 4000;  // the height of a tile, well inside what kitty takes
constexpr int kWindowSlots = 2;    // a window spans at most two tiles
constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kErase[] = "\x1b[H\x1b[2J";
constexpr char kKittyTeardown[] = "\x1b_Ga=d,d=A,q=2\x1b\\";
constexpr char kSyncOn[] = "\x1b[?2026h";
constexpr char kSyncOff[] = "\x1b[?2026l";

void move_to(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
}

class PixelBackend final : public ConsoleBackend {
 public:
  PixelBackend(std::unique_ptr<ConsoleBackend> glyphs, PixelBackendOptions o)
      : glyphs_(std::move(glyphs)), opt_(std::move(o)), painter_(opt_.painter) {}

  bool take_over() override {
    if (!glyphs_->take_over()) return false;
    if (opt_.ruled_out.empty()) opt_.ruled_out = pixels_ruled_out(std::getenv("TERM"), std::getenv("TMUX"));
    if (opt_.ruled_out.empty()) ask_terminal();
    if (protocol_ != PixelProtocol::None) switch_to_pixels(true);
    return true;
  }

  void start_keys() override { glyphs_->start_keys(); }
  int esc_delay_ms() override { return glyphs_->esc_delay_ms(); }
  void keyboard_protocol_answered() override { glyphs_->keyboard_protocol_answered(); }
  void beep() override { glyphs_->beep(); }
  bool redirected() override { return glyphs_->redirected(); }
  bool eight_bit_keys() override { return glyphs_->eight_bit_keys(); }
  const uint8_t* high_keys() override { return glyphs_->high_keys(); }
  bool write_stdout(std::string_view text, bool page_shown) override {
    return glyphs_->write_stdout(text, page_shown);
  }

  int read_keys(uint8_t* buf, int cap, int timeout_ms) override {
    if (keys_.empty()) return glyphs_->read_keys(buf, cap, timeout_ms);
    const int n = std::min(cap, int(keys_.size()));
    std::memcpy(buf, keys_.data(), size_t(n));
    keys_.erase(0, size_t(n));
    return n;
  }

  int display_rows() override { return on_ && scale_ > 0 ? fit_rows_ : glyphs_->display_rows(); }

  void invalidate() override {
    glyphs_->invalidate();
    valid_ = false;
  }

  void set_painter(std::shared_ptr<const RowPainter> painter) override {
    painter_ = painter ? std::move(painter) : opt_.painter;
    valid_ = false;
    measure();
  }

  void show_window(const PixelWindow& w) override {
    if (w.picture != window_.picture) drop_tiles();
    window_ = w;
  }

  bool toggle_pixels() override {
    if (protocol_ == PixelProtocol::None) return false;
    switch_to_pixels(!on_);
    return true;
  }

  void present(const Frame& frame, bool ice_colours) override {
    last_ = frame;
    ice_ = ice_colours;
    too_small_ = too_small_ || (on_ && scale_ == 0);
    if (!on_ || scale_ == 0) return glyphs_->present(frame, ice_colours);
    if (term_take_repaint()) {
      valid_ = false;
      measure();
      if (scale_ == 0) return glyphs_->present(frame, ice_colours);
    }
    std::string out;
    if (!valid_) {
      out += kHideCursor;
      out += kErase;
      forget_shown();
    }
    const int rows = std::min(frame.rows, fit_rows_);
    if (protocol_ == PixelProtocol::Kitty) kitty_frame(out, frame, rows);
    else if (protocol_ == PixelProtocol::Sixel) sixel_frame(out, frame, rows);
    else iterm_frame(out, frame, rows);
    valid_ = true;
    if (out.empty()) return;
    term_write(kSyncOn, sizeof kSyncOn - 1);
    out += kSyncOff;
    term_write(out.data(), out.size());
  }

  [[noreturn]] void end(int status) override { end_with_note(status, {}); }

  [[noreturn]] void end_with_note(int status, std::string_view note) override {
    // The last screen stays, in glyphs, with the images taken away.
    if (on_) {
      switch_to_pixels(false);
      glyphs_->present(last_, ice_);
    }
    term_set_teardown_bytes({});
    std::string all(note);
    if (opt_.ruled_out.empty() && too_small_)
      opt_.ruled_out = "the terminal was too small for 80 columns of pixels";
    if (!opt_.ruled_out.empty() && !opt_.program.empty())
      all += opt_.program + ": no pixels here (" + opt_.ruled_out + "); the glyphs were shown\n";
    glyphs_->end_with_note(status, all);
    std::abort();  // end_with_note() does not return; this says so to the compiler
  }

 private:
  // Sends the queries and reads the answers for at most kAnswerWaitMs; keys typed
  // meanwhile are kept for read_keys.
  void ask_terminal() {
    if (!term_stdin_is_tty()) {
      opt_.ruled_out = "the keys come from no terminal that could answer";
      return;
    }
    term_write(kPixelQueries.data(), kPixelQueries.size());
    ReplyReader reader;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
    uint8_t buf[256];
    while (!reader.got.answered) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      const int n = glyphs_->read_keys(buf, sizeof buf, int(left.count()));
      if (n < 0) break;
      for (int i = 0; i < n; ++i) reply_feed(reader, buf[i], keys_);
    }
    reply_flush(reader, keys_);
    replies_ = reader.got;
    protocol_ = pixel_protocol_of(opt_.wish, replies_, std::getenv("TERM_PROGRAM"));
    if (protocol_ == PixelProtocol::None) {
      opt_.ruled_out = replies_.answered ? "the terminal shows no kitty graphics, sixel or iTerm2 images"
                                         : "the terminal did not answer";
      return;
    }
    measure();
    if (cell_.width == 0) {
      protocol_ = PixelProtocol::None;
      opt_.ruled_out = "the terminal did not tell the size of its cells";
    }
  }

  // The cell's pixels, the whole scale and the rows that fit, for the terminal's size now.
  void measure() {
    if (protocol_ == PixelProtocol::None || !painter_) return;
    const TermSize size = term_size();
    const TermPixels px = term_pixels();
    // The answer holds until a resize brings pixels of the window's own.
    const CellPixels window_cell = cell_pixels_of({}, px.width, px.height, size.rows, size.cols);
    cell_ = window_cell.width > 0 ? window_cell
                                  : cell_pixels_of(replies_, px.width, px.height, size.rows, size.cols);
    if (cell_.width == 0) return;
    int room_w = size.cols * cell_.width;
    // An image down to the last row would scroll the screen under sixel and iTerm2.
    int room_h = (protocol_ == PixelProtocol::Kitty ? size.rows : size.rows - 1) * cell_.height;
    if (replies_.max_width > 0) room_w = std::min(room_w, replies_.max_width);
    if (replies_.max_height > 0) room_h = std::min(room_h, replies_.max_height);
    const int w = kCols * painter_->cell_width(), h = painter_->cell_height();
    scale_ = whole_scale(w, kScreenRows * h, room_w, room_h);
    if (scale_ == 0) scale_ = whole_scale(w, h, room_w, room_h);  // fewer rows, still whole
    fit_rows_ = scale_ > 0 ? std::clamp(room_h / (h * scale_), 1, kMaxRows) : 0;
  }

  void switch_to_pixels(bool on) {
    if (on == on_) return;
    std::string out;
    if (on_) {
      if (protocol_ == PixelProtocol::Kitty) delete_kitty_images(out);
      out += kErase;
      term_write(out.data(), out.size());
      term_set_teardown_bytes({});
      glyphs_->invalidate();
    } else {
      term_set_teardown_bytes(protocol_ == PixelProtocol::Kitty ? kKittyTeardown : kErase);
      measure();
    }
    on_ = on;
    valid_ = false;
  }

  void forget_shown() {
    status_shown_ = frame_shown_ = false;
    for (uint32_t& id : slots_) id = 0;
    drop_tiles();
    shown_ = IndexedImage{};
    shown_cells_valid_ = false;
  }

  // --- kitty graphics ---
  // The tiles of a picture no longer shown: deleted with the next frame's bytes.
  void drop_tiles() {
    for (const auto& [tile, id] : tiles_) stale_.push_back(id);
    tiles_.clear();
  }

  void delete_stale(std::string& out) {
    for (uint32_t id : stale_) {
      append_kitty_delete(out, id);
      for (uint32_t& slot : slots_)
        if (slot == id) slot = 0;
    }
    stale_.clear();
  }

  void delete_kitty_images(std::string& out) {
    append_kitty_delete(out, kStatusId);
    append_kitty_delete(out, kFrameId);
    drop_tiles();
    delete_stale(out);
  }

  // The frame's rows 2 on are the window of the picture shown (show_window).
  bool rows_are_window(const Frame& f, int rows) const {
    const PixelWindow& w = window_;
    if (!w.cells || w.left_col < 0 || w.top_row < 0 || w.left_col + kCols > w.columns) return false;
    for (int r = 1; r < rows; ++r) {
      const int page_row = w.top_row + r - 1;
      if (page_row >= w.rows) return false;
      const uint8_t* want = w.cells + (size_t(page_row) * size_t(w.columns) + size_t(w.left_col)) * kCellBytes;
      if (std::memcmp(f.cells + size_t(r) * kRowBytes, want, kRowBytes) != 0) return false;
    }
    return true;
  }

  int row_pixels() const { return painter_->cell_height() * scale_; }
  int tile_rows() const { return std::max(1, kTilePixels / row_pixels()); }

  // Places image `id`'s part at pixel row `y` of the screen.
  void place_at(std::string& out, int y, const KittyPlacement& p) {
    move_to(out, y / cell_.height + 1, 1);
    KittyPlacement at = p;
    at.offset_y = y % cell_.height;
    append_kitty_place(out, at);
  }

  void kitty_frame(std::string& out, const Frame& f, int rows) {
    delete_stale(out);
    const int width = kCols * painter_->cell_width() * scale_;
    if (rows > 1 && rows_are_window(f, rows)) {
      if (frame_shown_) append_kitty_unplace(out, kFrameId, 1), frame_shown_ = false;
      if (!status_shown_ || std::memcmp(status_, f.cells, kRowBytes) != 0) {
        std::memcpy(status_, f.cells, kRowBytes);
        append_kitty_upload(out, kStatusId, painter_->png(f.cells, 1, kCols, scale_));
        place_at(out, 0, {.id = kStatusId, .placement = 1, .w = width, .h = row_pixels()});
        status_shown_ = true;
      }
      kitty_window(out, rows - 1, width);
      return;
    }
    if (shown_cells_valid_ && frame_shown_ && shown_rows_ == rows &&
        std::memcmp(shown_cells_, f.cells, size_t(rows) * kRowBytes) == 0)
      return;
    if (status_shown_) append_kitty_unplace(out, kStatusId, 1), status_shown_ = false;
    unplace_slots(out, 0);
    append_kitty_upload(out, kFrameId, painter_->png(f.cells, rows, kCols, scale_));
    place_at(out, 0, {.id = kFrameId, .placement = 1, .w = width, .h = rows * row_pixels()});
    frame_shown_ = true;
    std::memcpy(shown_cells_, f.cells, size_t(rows) * kRowBytes);
    shown_rows_ = rows;
    shown_cells_valid_ = true;
  }

  // The window's rows as placements of the picture's tiles, uploaded when first needed.
  void kitty_window(std::string& out, int rows, int width) {
    shown_cells_valid_ = false;
    const int rp = row_pixels(), tile_px = tile_rows() * rp;
    int y = window_.top_row * rp;
    const int end = y + rows * rp;
    int screen_y = rp, slot = 0;
    for (; y < end && slot < kWindowSlots; ++slot) {
      const int tile = y / tile_px;
      const int h = std::min(end, (tile + 1) * tile_px) - y;
      const uint32_t id = tile_id(out, tile);
      if (slots_[slot] != 0 && slots_[slot] != id) append_kitty_unplace(out, slots_[slot], 10 + slot);
      slots_[slot] = id;
      place_at(out, screen_y, {.id = id, .placement = uint32_t(10 + slot),
                               .x = window_.left_col * painter_->cell_width() * scale_,
                               .y = y - tile * tile_px, .w = width, .h = h});
      y += h;
      screen_y += h;
    }
    unplace_slots(out, slot);
  }

  void unplace_slots(std::string& out, int from) {
    for (int s = from; s < kWindowSlots; ++s) {
      if (slots_[s] != 0) append_kitty_unplace(out, slots_[s], 10 + s);
      slots_[s] = 0;
    }
  }

  uint32_t tile_id(std::string& out, int tile) {
    const auto it = tiles_.find(tile);
    if (it != tiles_.end()) return it->second;
    const uint32_t id = kTileId + uint32_t(next_tile_++ % 0xFF00);
    const int first = tile * tile_rows();
    const int rows = std::min(tile_rows(), window_.rows - first);
    const uint8_t* cells = window_.cells + size_t(first) * size_t(window_.columns) * kCellBytes;
    append_kitty_upload(out, id, painter_->png(cells, rows, window_.columns, scale_));
    tiles_[tile] = id;
    return id;
  }

  // --- sixel ---
  void sixel_frame(std::string& out, const Frame& f, int rows) {
    IndexedImage image;
    painter_->draw(f.cells, rows, kCols, scale_, image);
    int first = 0, last = image.height - 1;
    if (shown_.width == image.width && shown_.height == image.height) {
      const size_t row = size_t(image.width);
      while (first < image.height &&
             std::memcmp(&image.pixels[first * row], &shown_.pixels[first * row], row) == 0)
        ++first;
      if (first == image.height) return;
      while (std::memcmp(&image.pixels[last * row], &shown_.pixels[last * row], row) == 0) --last;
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
  void iterm_frame(std::string& out, const Frame& f, int rows) {
    if (shown_cells_valid_ && shown_rows_ == rows &&
        std::memcmp(shown_cells_, f.cells, size_t(rows) * kRowBytes) == 0)
      return;
    if (shown_cells_valid_ && shown_rows_ != rows) out += kErase;
    const int w = kCols * painter_->cell_width() * scale_, h = rows * row_pixels();
    move_to(out, 1, 1);
    append_iterm_image(out, painter_->png(f.cells, rows, kCols, scale_), w, h);
    std::memcpy(shown_cells_, f.cells, size_t(rows) * kRowBytes);
    shown_rows_ = rows;
    shown_cells_valid_ = true;
  }

  std::unique_ptr<ConsoleBackend> glyphs_;
  PixelBackendOptions opt_;
  std::shared_ptr<const RowPainter> painter_;
  std::string keys_;  // typed while the terminal was asked
  PixelReplies replies_;
  PixelProtocol protocol_ = PixelProtocol::None;
  bool on_ = false;     // pixels shown (else glyphs)
  bool too_small_ = false;  // glyphs shown since the pixels did not fit
  bool valid_ = false;  // the screen holds what the last frame drew
  CellPixels cell_;
  int scale_ = 0, fit_rows_ = 0;
  Frame last_;
  bool ice_ = false;
  PixelWindow window_;
  // kitty: what is on the screen
  std::map<int, uint32_t> tiles_;  // the picture's tiles uploaded, by their index
  std::vector<uint32_t> stale_;     // tiles of an earlier picture, still to delete
  uint32_t next_tile_ = 0;
  uint32_t slots_[kWindowSlots] = {};  // the tile each window placement shows, 0 none
  bool status_shown_ = false, frame_shown_ = false;
  uint8_t status_[kRowBytes] = {};
  // sixel: the pixels on the screen; kitty and iTerm2: the frame's cells as an image
  IndexedImage shown_;
  uint8_t shown_cells_[kPageBytes] = {};
  int shown_rows_ = 0;
  bool shown_cells_valid_ = false;
};

}  // namespace

std::unique_ptr<ConsoleBackend> make_pixel_backend(std::unique_ptr<ConsoleBackend> glyphs,
                                                   PixelBackendOptions options) {
  return std::make_unique<PixelBackend>(std::move(glyphs), std::move(options));
}
