// What the viewer keeps while it runs, in one record that main owns and hands on: the
// picture page and the loaded picture, the window, the display mode, the interpreter's
// saved cursor (kept from file to file) and the iCE choice of --ice.
#pragma once
#include <string>
#include <vector>

#include "console/console.h"
#include "output/png_request.h"
#include "picture/page_store.h"
#include "picture/picture.h"
#include "picture/shape_options.h"
#include "sources/pack_shelf.h"
#include "sources/targets.h"
#include "viewer/playback.h"
#include "viewer/window.h"

struct ViewerState {
  PageStore page;    // the picture page, in the picture's shape
  Picture picture;
  PageCursor saved;  // the interpreter's saved cursor, kept across files
  Window window;     // the page row shown on display row 2, the column on column 1
  DisplayMode mode = DisplayMode::Text80x25;
  bool ice = false;  // --ice: the blink bit of every picture shows as a bright background
  ShapeOptions shape;  // --columns, --long, --dos
  int baud = 0;        // --baud=N: each picture drawn as it arrived at N bits a second
  PlayClock play_clock = steady_play_clock();  // the time --baud draws by
  PackShelf packs;     // the packs' listings and the walk kept open between pictures
  // The FIFOs and devices named or listed, read before the terminal was taken over and
  // shown from memory as often as they are opened.
  StreamBytes streams;
  // --pixels: the display draws each picture's pixels in the look --png gives it (its
  // font, 9-dot cells, aspect); `pictures` numbers the pictures shown.
  bool pixels = false;
  PngRequest look;
  uint64_t pictures = 0;
  // What the pictures shown lacked (a cut or damaged file of cells), for standard error
  // once the screen is left.
  std::vector<std::string> notes;
};
