// --baud=N in the viewer: a picture drawn as a caller's modem brought it in.
#include "viewer/playback.h"

#include <algorithm>

#include "console/console.h"
#include "output/pace.h"

PlayClock steady_play_clock() {
  return {monotonic_us, [](int ms) {
            // shows the frame, then sleeps; the session's end stops the playing too
            if (wait_for_key(ms)) return true;
            const OrEnd<std::optional<PcKey>> key = poll_key();
            return !key || key->has_value();
          }};
}

bool play_picture(const Playback& p, PageView frame, Window& w, const PlayClock& clock) {
  AnsiStream stream;
  stream.wide_cursor = p.wide_cursor;
  stream.extended = p.extended;
  stream.clears = p.clears;
  PageCursor saved = p.saved;
  const int length = static_cast<int>(p.text.size());
  const int64_t start = clock.now_us();
  while (true) {
    const int64_t now = clock.now_us() - start;
    const int fed = static_cast<int>(std::min<int64_t>(length, chars_carried(p.baud, now)));
    ansi_feed(stream, p.text.data(), fed, frame, saved);
    follow_row(w, stream.cursor.row);
    hold_window(w, frame);
    copy_window(w, frame);
    if (fed >= length) return false;
    const int64_t due = next_frame_us(p.baud, fed, now);
    if (clock.wait(wait_ms(clock.now_us() - start, due))) return true;
  }
}

bool play_rows(const PageView& page, int baud, Window& w, const PlayClock& clock) {
  const int64_t cells = int64_t(page.width) * page.rows;
  const int64_t start = clock.now_us();
  while (true) {
    const int64_t now = clock.now_us() - start;
    const int64_t fed = std::min<int64_t>(cells, chars_carried(baud, now));
    PageView arrived = page;
    arrived.rows = int((fed + page.width - 1) / page.width);
    follow_row(w, arrived.rows - 1);
    hold_window(w, arrived);
    copy_window(w, arrived);
    if (fed >= cells) return false;
    const int64_t due = next_frame_us(baud, int(std::min<int64_t>(fed, INT32_MAX)), now);
    if (clock.wait(wait_ms(clock.now_us() - start, due))) return true;
  }
}
