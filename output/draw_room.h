// What drawing one picture after another keeps: the classic page, the loaded picture,
// the page of another shape and the saved cursor. One for every thread that draws.
#pragma once
#include "picture/ansi.h"
#include "picture/page_store.h"
#include "picture/picture.h"

struct DrawRoom {
  VirtualScreen page{};
  Picture picture;
  PageStore store;
  PageCursor saved;
};
