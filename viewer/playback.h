// --baud=N in the viewer: a picture drawn as a caller's screen received it, N/10
// characters a second, the window following the drawing cursor down as a terminal
// scrolls. Each frame is one step of the interpreter over the characters that have
// arrived since the last; between frames the program sleeps in the wait for a key.
#pragma once
#include <cstdint>

#include "picture/ansi_stream.h"
#include "viewer/window.h"

struct Playback {
  const uint8_t* text = nullptr;
  int length = 0;
  int baud = 0;
  bool wide_cursor = false;  // the long pictures' 32-bit cursor
  PageCursor saved;        // the saved cursor as the picture starts
  bool extended = false;     // the interpreter's extended reading (see AnsiStream)
  bool clears = false;       // ESC[2J clears (a board's text)
};

// Plays the text into `frame` (a cleared page of the picture's shape), copying the
// window onto the display at every frame. Returns when the whole text has been shown,
// or at once when a key is pressed (the key is taken: it only ends the playback).
// `w` is left where the playback moved it. True when a key ended it.
bool play_picture(const Playback& p, PageView frame, Window& w);

// Plays a drawn page of a format of cells row by row at `baud`, each cell a character:
// the rows that have arrived show, the window following them down. Returns as
// play_picture does.
bool play_rows(const PageView& page, int baud, Window& w);
