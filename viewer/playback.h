// --baud=N in the viewer: a picture drawn as a caller's screen received it, N/10
// characters a second, the window following the drawing cursor down as a terminal
// scrolls. Each frame is one step of the interpreter over the characters that have
// arrived since the last; between frames the program sleeps in the wait for a key.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "picture/ansi_stream.h"
#include "picture/page_store.h"
#include "picture/stream_formats.h"
#include "viewer/window.h"

// The playback's clock: microseconds since any fixed start, and the wait of `ms` that
// shows the frame drawn so far (true when a key pressed meanwhile ends the playback).
// The viewer's runs on the steady clock and the console's key wait; the session's end
// ends the playback there too, and console_ended() tells it.
struct PlayClock {
  std::function<int64_t()> now_us;
  std::function<bool(int ms)> wait;
};
PlayClock steady_play_clock();

struct Playback {
  std::span<const uint8_t> text;
  int baud = 0;
  bool wide_cursor = false;  // the long pictures' 32-bit cursor
  PageCursor saved;        // the saved cursor as the picture starts
  bool extended = false;     // the interpreter's extended reading (see AnsiStream)
  bool clears = false;       // ESC[2J clears (a board's text)
  bool pcboard = false;      // PCBoard's codes act (see AnsiStream)
  bool avatar_file = false;  // Avatar's codes act, read from its file (see AnsiStream)
  // The text's bytes paced when the reading stops before its end (-1: all of them).
  int64_t length = -1;
};

// Plays the text into `frame` (a cleared page of the picture's shape), copying the
// window onto the display at every frame. Returns when the whole text has been shown,
// or at once when a key is pressed (the key is taken: it only ends the playback).
// `w` is left where the playback moved it. True when a key ended it.
bool play_picture(const Playback& p, PageView frame, Window& w, const PlayClock& clock);

// Plays a drawn page of a format of cells row by row at `baud`, each cell a character:
// the rows that have arrived show, the window following them down. Returns as
// play_picture does.
bool play_rows(const PageView& page, int baud, Window& w, const PlayClock& clock);

// Plays a TundraDraw picture's bytes (those before its record) into `frames`, a cleared
// page of the shape load_tundra gave it, in file order at `baud`: its characters as they
// come, its position commands moving the drawing on; the window follows the drawing's row.
// Returns as play_picture does.
bool play_tundra(std::span<const uint8_t> bytes, int baud, PageStore& frames, Window& w,
                 const PlayClock& clock);
