// What drawing one picture after another keeps: the page, the loaded picture and the
// saved cursor. One for every thread that draws.
#pragma once
#include "picture/page_store.h"
#include "picture/picture.h"

struct DrawRoom {
  PageStore page;
  Picture picture;
  PageCursor saved;
};
