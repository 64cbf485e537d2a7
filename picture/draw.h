// Drawing a loaded picture in its shape, into the one page: 80 columns of 400 rows (the
// classic page), or the picture's own width and rows. What the viewer, --print and --png
// draw.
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
  std::string missing;  // what a picture of cells lacked, or an Avatar text left out ("": whole)
  std::string refused;  // why nothing of it is shown ("" when it is)
  int32_t drawn_rows = -1;  // the rows past which nothing was drawn; -1: any may have been
  // An Avatar file read itself: the byte its reading stopped at before the file's end (a
  // Ctrl-Z, a code cut off by the end, the bound), or -1.
  int32_t text_end = -1;
};

// Draws `pic` in `shape` with the saved cursor `saved` into `page`, made clear first: 400
// rows of the shape's width, or for a long picture its own rows (the rows the cursor
// reached and the cells drawn), at least 400 and at most kLongRows. A page of text is
// cleared only as far as the picture before drew on it.
DrawnPage draw_picture(const Picture& pic, const PictureShape& shape, PageStore& page,
                       PageCursor& saved);

// Loads the picture of `src` (named `name`, for its extension) into `pic` as far as the
// shape options reach, chooses its format and draws it in the shape they give it: what
// the viewer, --print and --png do with every picture.
DrawnPage load_and_draw(PictureSource& src, const ShapeOptions& opt, Picture& pic,
                        PageStore& page, PageCursor& saved, std::string_view name = {});
