// A picture loaded and drawn on the classic page in one call.
#include "picture/load_and_render.h"

RenderResult load_and_render(PictureSource& src, Picture& pic, VirtualScreen& page,
                             PageCursor& saved) {
  load_picture(src, pic);
  page.fill(0);
  return render_ansi(pic.text, page, saved);
}
