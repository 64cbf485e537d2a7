// Drawing a loaded picture in its shape: the classic page through render_ansi, any other
// shape (wide, long) into a page of its own. What the viewer, --print and --png draw.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "picture/ansi.h"
#include "picture/ansi_stream.h"
#include "picture/page_store.h"
#include "picture/picture.h"
#include "picture/shape.h"

struct DrawnPage {
  PageView page;        // the cells drawn: 400 rows, or a long picture's own rows
  int32_t max_row = 0;  // the largest row the cursor stood on
  PictureShape shape;   // the shape it was drawn in
  std::string missing;  // what the bytes of a picture of cells lacked ("" when whole)
  std::string refused;  // why nothing of it is shown ("" when it is)
  int32_t drawn_rows = -1;  // the rows past which nothing was drawn; -1: any may have been
};

// Draws `pic` in `shape` with the saved cursor `saved`: the classic shape into `classic`
// (cleared first) exactly as render_ansi draws, any other into a fresh page of `store`.
// A long page has the picture's own rows (the rows the cursor reached and the cells
// drawn), at least 400 and at most kLongRows.
// `classic_drawn`, for a run that reads of each picture only its size and look (--info):
// the byte offset after the furthest cell the picture before drew on `classic`, kept
// from call to call (kVirtualBytes at first). The classic page is then cleared only that
// far, and the result's drawn_rows says how far this one drew.
DrawnPage draw_picture(const Picture& pic, const PictureShape& shape, VirtualScreen& classic,
                       PageStore& store, PageCursor& saved, int32_t* classic_drawn = nullptr);

// Loads the picture of `src` (named `name`, for its extension) into `pic` as far as the
// shape options reach, chooses its format and draws it in the shape they give it: what
// the viewer, --print and --png do with every picture.
DrawnPage load_and_draw(PictureSource& src, const ShapeOptions& opt, Picture& pic,
                        VirtualScreen& classic, PageStore& store, PageCursor& saved,
                        std::string_view name = {}, int32_t* classic_drawn = nullptr);
