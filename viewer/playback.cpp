// --baud=N in the viewer: a picture drawn as a caller's modem brought it in.
#include "viewer/playback.h"

#include <algorithm>

#include "console/console.h"
#include "output/pace.h"
#include "picture/cell_formats.h"

PlayClock steady_play_clock() {
  return {monotonic_us, [](int ms) {
            // shows the frame, then sleeps; the session's end stops the playing too
            if (wait_for_key(ms)) return true;
            const OrEnd<std::optional<PcKey>> key = poll_key();
            return !key || key->has_value();
          }};
}

namespace {

// What a frame shows: the page drawn so far and the row the drawing has reached.
struct Arrived {
  PageView page;
  int64_t row;
};

// The playback's loop over `length` characters: at each frame `arrive` draws what has come
// of them, the window follows and the frame shows; between frames the clock waits.
bool play_arriving(int64_t length, int baud, Window& w, const PlayClock& clock,
                   const std::function<Arrived(int64_t fed)>& arrive) {
  const int64_t start = clock.now_us();
  while (true) {
    const int64_t now = clock.now_us() - start;
    const int64_t fed = std::min<int64_t>(length, chars_carried(baud, now));
    const Arrived a = arrive(fed);
    follow_row(w, int(std::clamp<int64_t>(a.row, INT32_MIN, INT32_MAX)));
    hold_window(w, a.page);
    copy_window(w, a.page);
    if (fed >= length) return false;
    const int64_t due = next_frame_us(baud, int(std::min<int64_t>(fed, INT32_MAX)), now);
    if (clock.wait(wait_ms(clock.now_us() - start, due))) return true;
  }
}

}  // namespace

bool play_picture(const Playback& p, PageView frame, Window& w, const PlayClock& clock) {
  AnsiStream stream;
  stream.wide_cursor = p.wide_cursor;
  stream.extended = p.extended;
  stream.clears = p.clears;
  stream.pcboard = p.pcboard;
  stream.avatar_file = p.avatar_file;
  stream.whole = int(p.text.size());
  PageCursor saved = p.saved;
  const int64_t length = p.length >= 0 ? p.length : int64_t(p.text.size());
  return play_arriving(length, p.baud, w, clock, [&](int64_t fed) {
    ansi_feed(stream, p.text.data(), int(fed), frame, saved);
    return Arrived{frame, stream.cursor.row};
  });
}

bool play_tundra(std::span<const uint8_t> bytes, int baud, PageStore& frames, Window& w,
                 const PlayClock& clock) {
  TundraStream stream;
  return play_arriving(int64_t(bytes.size()), baud, w, clock, [&](int64_t fed) {
    tundra_feed(stream, bytes, size_t(fed), frames);
    return Arrived{frames.view(), stream.row};
  });
}

bool play_rows(const PageView& page, int baud, Window& w, const PlayClock& clock) {
  const int64_t cells = int64_t(page.width) * page.rows;
  return play_arriving(cells, baud, w, clock, [&](int64_t fed) {
    PageView arrived = page;
    arrived.rows = int((fed + page.width - 1) / page.width);
    return Arrived{arrived, arrived.rows - 1};
  });
}
