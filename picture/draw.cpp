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

}  // namespace

DrawnPage draw_picture(const Picture& pic, const PictureShape& shape, PageStore& page,
                       PageCursor& saved) {
  if (is_cell_format(pic.format.format)) return draw_cells(pic, shape, page);
  const std::span<const uint8_t> text = pic.ansi_text();
  const bool pcboard = pic.format.format == PictureFormat::PcBoard;
  const bool board = pcboard || pic.format.format == PictureFormat::Avatar;
  // An Avatar file has them where the text sent for it does.
  const bool avatar = pic.format.format == PictureFormat::Avatar;
  const bool own_colours =
      shape.extended && (avatar ? avatar_has_extended_colours(text)
                                : may_hold_extended_colours(text.data(), int(text.size())) &&
                                      has_extended_colours(text.data(), int(text.size())));
  const bool extended = board || own_colours;  // a board's clear needs the extended reading
  page.clear(shape.width, shape.long_rows ? kLongRows : kVirtualRows);
  AnsiStream s;
  s.wide_cursor = shape.long_rows;
  s.extended = extended;
  s.clears = board;
  s.avatar_file = avatar;
  s.pcboard = pcboard;
  if (own_colours) page.add_colours();
  // The saved cursor goes on from picture to picture in the classic page's 16 bits.
  ansi_finish(s, text.data(), int(text.size()), page.view(), saved);
  saved = {int16_t(saved.col), int16_t(saved.row)};
  // Past the furthest cell drawn the page is still clear: erasing only ever clears.
  page.written_to(size_t(s.drawn_end));
  PageView drawn = page.view();
  if (shape.long_rows) drawn.rows = std::min(drawn.rows, own_rows(s, shape.width));
  const int32_t row_bytes = shape.width * kCellBytes;
  const std::string missing =
      s.avatar_reading.cut_at < 0 ? std::string() : avatar_cut_note(s.avatar_reading.cut_at);
  return {drawn, s.max_row, shape, missing, {},
          (s.drawn_end + row_bytes - 1) / row_bytes, s.avatar_reading.end_at};
}

DrawnPage load_and_draw(PictureSource& src, const ShapeOptions& opt, Picture& pic,
                        PageStore& page, PageCursor& saved, std::string_view name) {
  load_picture(src, pic, text_cap(opt), reads_raw_bytes({}, name, opt.format));
  choose_picture_format(pic, name, opt.format, opt.dos);
  return draw_picture(pic, shape_of(opt, pic), page, saved);
}
