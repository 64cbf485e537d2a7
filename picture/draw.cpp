// Draws a loaded picture in its shape: the classic page or a page of its own.
#include "picture/draw.h"

#include <algorithm>

#include "pc/pc.h"

namespace {

// The rows a long picture fills: those the cursor stood on and those a cell was drawn in.
int own_rows(const AnsiStream& s, int width) {
  const int drawn_rows = (s.drawn_end + width * 2 - 1) / (width * 2);
  const int64_t reached = int64_t(s.max_row) + 1;
  return int(std::clamp<int64_t>(std::max<int64_t>(reached, drawn_rows), kVirtualRows, kLongRows));
}

}  // namespace

DrawnPage draw_picture(const Picture& pic, const PictureShape& shape, VirtualScreen& classic,
                       PageStore& store, TextCursor& saved) {
  if (shape.classic() && !pic.is_long) {
    classic.fill(0);
    const RenderResult drawn = render_ansi(pic.text, pic.length, classic, saved);
    return {{classic.data(), kCols, kVirtualRows}, drawn.max_row, shape};
  }
  store.reset(shape.width, shape.long_rows ? kLongRows : kVirtualRows);
  AnsiStream s;
  s.wide_cursor = shape.long_rows;
  StreamCursor kept{saved.col, saved.row};
  const std::span<const uint8_t> text = pic.bytes();
  ansi_finish(s, text.data(), int(text.size()), store.view(), kept);
  saved = {int16_t(kept.col), int16_t(kept.row)};
  PageView page = store.view();
  if (shape.long_rows) page.rows = std::min(page.rows, own_rows(s, shape.width));
  return {page, s.max_row, shape};
}

DrawnPage load_and_draw(PictureSource& src, const ShapeOptions& opt, Picture& pic,
                        VirtualScreen& classic, PageStore& store, TextCursor& saved) {
  load_picture(src, pic, text_cap(opt));
  return draw_picture(pic, shape_of(opt, pic), classic, store, saved);
}
