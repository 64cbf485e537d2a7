// --baud=N in the viewer: a picture drawn as a caller's modem brought it in.
#include "viewer/playback.h"

#include <algorithm>

#include "console/console.h"
#include "output/pace.h"

bool play_picture(const Playback& p, PageView frame, Window& w) {
  AnsiStream stream;
  stream.wide_cursor = p.wide_cursor;
  StreamCursor saved = p.saved;
  const int64_t start = monotonic_us();
  while (true) {
    const int64_t now = monotonic_us() - start;
    const int fed = static_cast<int>(std::min<int64_t>(p.length, chars_carried(p.baud, now)));
    ansi_feed(stream, p.text, fed, frame, saved);
    follow_row(w, stream.row);
    hold_window(w, frame);
    copy_window(w, frame);
    if (fed >= p.length) return false;
    const int64_t due = next_frame_us(p.baud, fed, now);
    wait_for_key(wait_ms(monotonic_us() - start, due));  // shows the frame, then sleeps
    if (poll_key()) return true;
  }
}
