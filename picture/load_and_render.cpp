// A picture loaded and drawn on the classic page in one call.
#include "picture/load_and_render.h"

#include "pc/pc.h"

RenderResult load_and_render(PictureSource& src, Picture& pic, PageStore& page,
                             PageCursor& saved) {
  load_picture(src, pic);
  page.reset(kCols, kVirtualRows);
  return render_ansi(pic.text, page.view(), saved);
}
