// The slideshow's course as a pure clock over milliseconds that the caller reads: which
// picture is on show and how far it has scrolled. Each picture scrolls from its top to
// its bottom at a steady speed, is held for the hold time, and the next comes on; after
// the last the first comes again. Keys move on, go back, pause (the clock stops for the
// picture on show) or leave.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct SlideTiming {
  int64_t row_ms = 100;    // the time of one row of scrolling
  int64_t hold_ms = 5000;  // the time a picture stays once it has scrolled to its bottom
};

enum class SlideKey : uint8_t { Next, Previous, Pause, Leave };

class SlidePlan {
 public:
  SlidePlan(size_t count, SlideTiming timing, int64_t now);

  // The picture on show (0 to count - 1) has `rows` rows to scroll through (0: it fits),
  // and starts scrolling at `now` (a picture that was played at a modem's pace starts
  // to be held at once with 0).
  void start(int rows, int64_t now);
  void key(SlideKey k, int64_t now);
  // Moves the clock to `now`; true when another picture has come on (it must be started).
  bool advance(int64_t now);

  size_t current() const { return current_; }
  // The row at the window's top at `now`.
  int top_row(int64_t now) const;
  bool paused() const { return paused_; }
  bool ended() const { return ended_; }
  // Milliseconds from `now` until the top row or the picture changes; -1 while paused.
  int64_t wait(int64_t now) const;

 private:
  void go_to(size_t index, int64_t now);
  int64_t hold_start() const { return start_ + rows_ * timing_.row_ms; }

  size_t count_;
  SlideTiming timing_;
  size_t current_ = 0;
  bool fresh_ = true;  // the picture on show has not been started
  int rows_ = 0;
  int64_t start_ = 0;  // when it started scrolling (moved on by the pauses)
  bool paused_ = false;
  int64_t paused_at_ = 0;
  bool ended_ = false;
};

// The order of the pictures: as found, or shuffled by `seed`.
std::vector<size_t> slide_order(size_t count, bool shuffle, uint32_t seed);
