// What the viewer keeps while it runs, in one record that main owns and hands on: the
// picture page and the loaded picture, the window, the display mode, the interpreter's
// saved cursor (kept from file to file) and the iCE choice of --ice.
#pragma once
#include "console/console.h"
#include "viewer/ansi.h"
#include "viewer/picture.h"

struct ViewerState {
  VirtualScreen page{};
  Picture picture;
  TextCursor saved;  // the interpreter's saved cursor, kept across files
  int top_row = 0;   // the page row shown on display row 2
  DisplayMode mode = DisplayMode::Text80x25;
  bool ice = false;  // --ice: the blink bit of every picture shows as a bright background
};
