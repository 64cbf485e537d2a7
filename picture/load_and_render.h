// A picture loaded and drawn on the classic page in one call, as the tests and
// benchmarks take it; the programs draw a picture in its shape through draw.h.
#pragma once
#include "picture/ansi.h"
#include "picture/page_store.h"
#include "picture/picture.h"

// Loads the picture and draws its text into `page`, made afresh as the classic page (80
// columns of 400 rows), with the saved cursor `saved`.
RenderResult load_and_render(PictureSource& src, Picture& pic, PageStore& page,
                             PageCursor& saved);
