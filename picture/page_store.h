// The picture page, of any shape, on the heap: the classic page of 80 columns and 400
// rows, and wide, long and cell-format pictures' pages. Its cells come zeroed from the
// system and are touched only where a picture draws, so a page of 400 rows or 100000
// costs what its picture fills. It holds the picture's own colours, palette and font when it
// has them.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "pc/pc.h"
#include "picture/ansi_stream.h"
#include "picture/zeroed_room.h"

// --long: the bounds of a picture's own size.
inline constexpr int kLongRows = 100000;
inline constexpr size_t kLongTextBytes = size_t(16) << 20;  // 16 MiB of text

class PageStore {
 public:

  // A cleared page of `rows` rows of `width` cells, without colours of its own and with
  // the PC's look (false when memory is short; the page is then empty). The room of an
  // earlier page is used again when it is large enough: only what may have been written
  // in it is cleared, the rest of it is clear still.
  bool reset(int width, int rows) {
    look_ = {};
    const size_t bytes = size_t(width) * size_t(rows) * kCellBytes;
    bool made = true;
    if (cells_.data() && bytes <= cells_.size())
      std::fill_n(cells_.data(), written_, uint8_t{0});
    else
      made = cells_.make(bytes);
    view_ = made ? PageView{cells_.data(), width, rows} : PageView{nullptr, width, 0};
    written_ = size_t(view_.bytes());
    return made;
  }
  // The same, for a page of any shape made clear again.
  bool clear(int width, int rows) { return reset(width, rows); }
  // Nothing past the first `bytes` of the cells was written since the page was made
  // clear; until this is said, any cell may have been.
  void written_to(size_t bytes) { written_ = std::min(written_, bytes); }
  // Gives every cell a colour of its own (cleared: the attribute's); false when memory
  // is short, and the page keeps attribute colours.
  // The room of an earlier page's colours is used again when it is large enough.
  bool add_colours() {
    const size_t cells = size_t(view_.width) * size_t(view_.rows);
    if (colours_ && colour_room_ >= cells) {
      std::fill_n(colours_.get(), cells, CellColour{});
    } else {
      colours_.reset(static_cast<CellColour*>(std::calloc(cells, sizeof(CellColour))));
      colour_room_ = colours_ ? cells : 0;
    }
    view_.colours = colours_.get();
    return colours_ != nullptr;
  }
  // Gives the page `rows` rows in place of fewer, keeping what its cells and colours hold;
  // the rows added are clear. False when memory is short: the page stays as it was.
  bool grow_rows(int rows) {
    if (rows <= view_.rows) return true;
    const size_t had = size_t(view_.width) * size_t(view_.rows);
    const size_t cells = size_t(view_.width) * size_t(rows), bytes = cells * kCellBytes;
    if (view_.colours && colour_room_ < cells) {
      void* more = std::realloc(colours_.get(), cells * sizeof(CellColour));
      if (!more) return false;
      (void)colours_.release();
      colours_.reset(static_cast<CellColour*>(more));
      colour_room_ = cells;
    }
    // Past the rows shown, cells written before the page was trimmed are cleared; the rest
    // of the room is clear, and what it grows by comes zeroed.
    const size_t shown = had * kCellBytes, written = std::min(written_, bytes);
    if (written > shown) std::memset(cells_.data() + shown, 0, written - shown);
    if (cells_.size() < bytes && !cells_.grow(bytes)) return false;
    view_.cells = cells_.data();
    if (view_.colours) {
      std::memset(static_cast<void*>(colours_.get() + had), 0, (cells - had) * sizeof(CellColour));
      view_.colours = colours_.get();
    }
    view_.rows = rows;
    written_ = std::max(written_, bytes);
    return true;
  }
  // Shows only the first `rows` rows (fewer than it has), as far as a picture reached.
  void trim_rows(int rows) { view_.rows = std::clamp(rows, 0, view_.rows); }
  PageLook& look() { return look_; }
  PageView view() const {
    PageView v = view_;
    v.look = &look_;
    return v;
  }

 private:
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  ZeroedRoom cells_;  // its size: the bytes the cells' room holds
  std::unique_ptr<CellColour, Free> colours_;
  size_t colour_room_ = 0;  // cells the colours' room holds
  size_t written_ = 0;  // the bytes of the room that may have been written; the rest is 0
  PageLook look_;
  PageView view_;
};
