// --slideshow: the pictures of the places one after another, each scrolled from its top
// to its bottom at ten rows a second (or, with --baud, played as it arrived at that
// pace), held for SECONDS, then the next; after the last the first again. Space or Right
// shows the next picture, Left the one before, P pauses and goes on, Esc leaves. Row 1
// names the picture and its place in the show. While it plays, the idle limit of a door
// is not counted; a pause counts.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "console/console.h"
#include "sources/targets.h"
#include "viewer/viewer_state.h"

struct SlideshowOptions {
  int seconds = 5;
  bool shuffle = false;
  uint32_t seed = 0;        // the shuffle's
  int64_t second_ms = 1000;  // how long a second lasts: shorter in the tests
};

// Where the show's time comes from: the clock, and a wait of at most `ms` for a key
// (-1: until one comes). The program's are the steady clock and wait_for_key, whose
// session's end the next poll_key brings again.
struct SlideClock {
  std::function<int64_t()> now;
  std::function<void(int64_t ms)> wait;
};

inline constexpr int kSlideRowsPerSecond = 10;

// Runs the show over `targets` until Esc, and returns nothing then; or until the session
// ends, and returns that end.
[[nodiscard]] Ended run_slideshow(ViewerState& st, const std::vector<Target>& targets, const SlideshowOptions& opt,
                   const SlideClock& clock);
