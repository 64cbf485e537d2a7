// The pixel presenter: from the screen a terminal that shows images holds to the next
// frame, the bytes to send. Pure: no I/O, the caller writes the result in one write.
// kitty graphics: each picture is uploaded once, in tiles, and every scroll is a
// placement of a part of it below the status line, an image of its own; any other frame
// is kept as bands of rows, each changed row sent again as a band laid over the old and
// the rows that moved up moved with placements (playback). Sixel: the rows from the
// first terminal row that changed, the colours as registers of the image's own. iTerm2:
// a PNG of the frame whenever it changes.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/indexed_image.h"
#include "console/kitty_graphics.h"
#include "console/pixel_setup.h"
#include "console/presenter.h"
#include "console/row_painter.h"

class PixelPresenter {
 public:
  PixelPresenter(PixelProtocol protocol, std::shared_ptr<const RowPainter> painter)
      : protocol_(protocol), painter_(std::move(painter)) {}

  // Chooses the scale and the rows shown for a terminal of `size` cells of `cell` pixels,
  // whose images are at most max_width x max_height (0: no bound): the largest whole
  // scale at which 80 x 25 cells fit, else one at which a row of 80 fits. False when not
  // even that fits; the screen is then forgotten too.
  // `registers`: the sixel colour registers the terminal holds (0: not said).
  bool fit(TermSize size, CellPixels cell, int max_width = 0, int max_height = 0,
           int registers = 0);
  int scale() const { return scale_; }
  int rows() const { return rows_; }  // page rows that fit, at the scale

  // How the rows are drawn from now on: the next frame is drawn whole.
  void set_painter(std::shared_ptr<const RowPainter> painter);
  // The picture the rows below the status line show a window of (kitty keeps its tiles).
  void show_window(const PixelWindow& window);
  // What the screen shows is unknown: the next frame erases and draws everything.
  void invalidate() { valid_ = false; }

  // Appends the bytes that turn the screen into `frame` (its first rows() rows).
  void next(std::string& out, const Frame& frame);
  // Appends what takes every image of this presenter off the screen and forgets them.
  void clear(std::string& out);

 private:
  int row_pixels() const;
  int tile_rows() const;
  void forget_shown();
  void drop_tiles();
  void delete_stale(std::string& out);
  const uint8_t* window_row(const Frame& f, int r) const;
  bool rows_are_window(const Frame& f, int rows) const;
  void compose(const Frame& f, int rows);
  void place_at(std::string& out, int y, KittyPlacement p) const;
  void kitty_frame(std::string& out, const Frame& f, int rows);
  struct Band;
  void kitty_whole(std::string& out, int rows);
  void add_band(std::string& out, int from, int to);
  void place_band(std::string& out, const Band& b) const;
  int rows_moved_up(const Frame& f, int rows) const;
  void move_bands_up(std::string& out, int shift, int rows);
  void kitty_changed_rows(std::string& out, const Frame& f, int rows, int shift);
  void drop_bands();
  void kitty_window(std::string& out, int rows, int width);
  void unplace_slots(std::string& out, int from);
  uint32_t tile_id(std::string& out, int tile);
  void sixel_frame(std::string& out, const Frame& f, int rows);
  void iterm_frame(std::string& out, const Frame& f, int rows);
  bool same_cells(const Frame& f, int rows) const;
  bool same_row(const Frame& f, int r, int shown_r) const;
  RowOptions rows_from(int first) const;
  void keep_cells(const Frame& f, int rows);

  static constexpr int kWindowSlots = 2;  // a window spans at most two tiles

  PixelProtocol protocol_;
  std::shared_ptr<const RowPainter> painter_;
  CellPixels cell_;
  int scale_ = 0, rows_ = 0;
  int registers_ = 0;
  bool valid_ = false;  // the screen holds what the last frame drew
  PixelWindow window_;
  // kitty: what is on the screen
  std::map<int, uint32_t> tiles_;  // the picture's tiles uploaded, by their index
  std::vector<uint32_t> stale_;    // tiles of an earlier picture, still to delete
  uint32_t next_tile_ = 0;
  uint32_t slots_[kWindowSlots] = {};  // the tile each window placement shows, 0 none
  bool status_shown_ = false;
  // A frame that is no window: bands of its rows, each an image placed over those before
  // it (uploaded later), and the band each screen row shows (0 none).
  struct Band {
    uint32_t id;
    int top;       // the screen row of the band's first row, above the screen once moved
    int from, to;  // the screen rows it shows
  };
  std::vector<Band> bands_;
  uint32_t next_band_ = 0;
  uint32_t owner_[kMaxRows] = {};
  std::vector<uint8_t> status_;  // the status row's cells as shown
  // sixel: the pixels on the screen; kitty and iTerm2: the cells of the frame image shown
  IndexedImage shown_;
  std::vector<uint8_t> shown_cells_;
  std::vector<CellColour> shown_colours_;  // with them, the colours (none: the attributes')
  // The rows a frame is drawn from: the window's rows from the page, the others the frame's.
  std::vector<uint8_t> cells_;
  std::vector<CellColour> colours_;
  RowLook looks_[kMaxRows];
};
