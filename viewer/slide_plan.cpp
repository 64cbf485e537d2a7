// The slideshow's course as a pure clock.
#include "viewer/slide_plan.h"

#include <algorithm>
#include <numeric>
#include <random>

SlidePlan::SlidePlan(size_t count, SlideTiming timing, int64_t now)
    : count_(std::max<size_t>(count, 1)), timing_(timing), start_(now) {
  // Both top_row() and wait() divide by the row time, so it must not be 0.
  timing_.row_ms = std::max<int64_t>(timing_.row_ms, 1);
}

void SlidePlan::start(int rows, int64_t now) {
  rows_ = std::max(rows, 0);
  start_ = now;
  fresh_ = false;
}

// The modulo wraps past the last picture. With no rows known yet, the picture stays fresh until
// start() supplies them.
void SlidePlan::go_to(size_t index, int64_t now) {
  current_ = index % count_;
  fresh_ = true;
  rows_ = 0;
  start_ = now;
}

void SlidePlan::key(SlideKey k, int64_t now) {
  switch (k) {
    case SlideKey::Leave: ended_ = true; break;
    case SlideKey::Next:
      paused_ = false;
      go_to(current_ + 1, now);
      break;
    case SlideKey::Previous:
      paused_ = false;
      // Adding count - 1 steps back without going below zero: of 5 pictures, 0 leads to 4.
      go_to(current_ + count_ - 1, now);
      break;
    case SlideKey::Pause:
      // The start moves on by the length of the pause: started at 1000, paused at 3000 and resumed
      // at 7000, it becomes 5000, so 2000 ms still count as elapsed.
      if (paused_) start_ += now - paused_at_;
      else paused_at_ = now;
      paused_ = !paused_;
      break;
  }
}

bool SlidePlan::advance(int64_t now) {
  // Stays true on each call until start() is called.
  if (fresh_) return true;
  if (paused_ || now < hold_start() + timing_.hold_ms) return false;
  go_to(current_ + 1, hold_start() + timing_.hold_ms);
  return true;
}

int SlidePlan::top_row(int64_t now) const {
  const int64_t at = paused_ ? paused_at_ : now;
  if (at <= start_) return 0;
  // At 100 ms a row, 1250 ms gives row 12, held at the last row once the scroll is done.
  return int(std::min<int64_t>(rows_, (at - start_) / timing_.row_ms));
}

int64_t SlidePlan::wait(int64_t now) const {
  if (paused_) return -1;
  if (fresh_) return 0;
  // Time left of the current row: 250 ms in, at 100 ms a row, leaves 50.
  if (now < hold_start()) return timing_.row_ms - (now - start_) % timing_.row_ms;
  return std::max<int64_t>(0, hold_start() + timing_.hold_ms - now);
}

std::vector<size_t> slide_order(size_t count, bool shuffle, uint32_t seed) {
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t(0));
  if (shuffle) std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  return order;
}
