// Draws a loaded picture in its shape: the classic page or a page of its own.
#include "picture/draw.h"

#include <algorithm>

#include "pc/pc.h"
#include "picture/cell_formats.h"

namespace {

// The rows a long picture fills: those the cursor stood on and those a cell was drawn in.
int own_rows(const AnsiStream& s, int width) {
  const int drawn_rows = (s.drawn_end + width * 2 - 1) / (width * 2);
  const int64_t reached = int64_t(s.max_row) + 1;
  return int(std::clamp<int64_t>(std::max<int64_t>(reached, drawn_rows), kVirtualRows, kLongRows));
}

CellLoad load_cells(const Picture& pic, const PictureShape& shape, PageStore& store) {
  const std::span<const uint8_t> bytes = pic.content();
  switch (pic.format.format) {
    case PictureFormat::Bin: return load_bin(bytes, shape.width, store);
    case PictureFormat::XBin: return load_xbin(bytes, store);
    case PictureFormat::Adf: return load_adf(bytes, store);
    case PictureFormat::IceDraw: return load_idf(bytes, store);
    default: return load_tundra(bytes, shape.width, store);
  }
}

DrawnPage draw_cells(const Picture& pic, PictureShape shape, PageStore& store) {
  const CellLoad load = load_cells(pic, shape, store);
  PageView page = store.view();
  if (!load.refused.empty()) page.rows = 0;
  shape.width = page.width;
  return {page, page.rows, shape, load.missing, load.refused};
}

// The classic page cleared as far as the picture before drew, drawn, and how far this
// one drew: past it the page is blank, as erasing only ever clears.
DrawnPage measure_classic(std::span<const uint8_t> text, const PictureShape& shape,
                          VirtualScreen& classic, PageCursor& saved, int32_t& drawn) {
  std::fill_n(classic.begin(), std::clamp(drawn, 0, kVirtualBytes), uint8_t{0});
  const RenderResult r = render_ansi_reach(text, classic, saved, drawn);
  const int32_t rows = (drawn + kCols * kCellBytes - 1) / (kCols * kCellBytes);
  return {classic_view(classic), r.max_row, shape, {}, {}, rows};
}

}  // namespace

DrawnPage draw_picture(const Picture& pic, const PictureShape& shape, VirtualScreen& classic,
                       PageStore& store, PageCursor& saved, int32_t* classic_drawn) {
  if (is_cell_format(pic.format.format)) return draw_cells(pic, shape, store);
  const std::span<const uint8_t> text = pic.ansi_text();
  const bool board = pic.format.format == PictureFormat::PcBoard ||
                     pic.format.format == PictureFormat::Avatar;
  const bool own_colours = shape.extended &&
                           may_hold_extended_colours(text.data(), int(text.size())) &&
                           has_extended_colours(text.data(), int(text.size()));
  const bool extended = board || own_colours;  // a board's clear needs the extended reading
  if (shape.classic() && !extended) {
    if (classic_drawn) return measure_classic(text, shape, classic, saved, *classic_drawn);
    classic.fill(0);
    const RenderResult drawn = render_ansi(text, classic, saved);
    return {classic_view(classic), drawn.max_row, shape, {}, {}};
  }
  store.reset(shape.width, shape.long_rows ? kLongRows : kVirtualRows);
  AnsiStream s;
  s.wide_cursor = shape.long_rows;
  s.extended = extended;
  s.clears = board;
  s.avatar = pic.format.format == PictureFormat::Avatar;
  if (own_colours) store.add_colours();
  // The saved cursor goes on from picture to picture in the classic page's 16 bits.
  ansi_finish(s, text.data(), int(text.size()), store.view(), saved);
  saved = {int16_t(saved.col), int16_t(saved.row)};
  PageView page = store.view();
  if (shape.long_rows) page.rows = std::min(page.rows, own_rows(s, shape.width));
  return {page, s.max_row, shape, {}, {}};
}

DrawnPage load_and_draw(PictureSource& src, const ShapeOptions& opt, Picture& pic,
                        VirtualScreen& classic, PageStore& store, PageCursor& saved,
                        std::string_view name, int32_t* classic_drawn) {
  load_picture(src, pic, text_cap(opt), reads_raw_bytes({}, name, opt.format));
  choose_picture_format(pic, name, opt.format, opt.dos);
  return draw_picture(pic, shape_of(opt, pic), classic, store, saved, classic_drawn);
}
