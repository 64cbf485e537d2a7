// The idle limit and time left of a door session, as a pure clock.
#include "console/door_clock.h"

#include <algorithm>

namespace {

// Turns the session's limits into absolute due times, worked out afresh on each call, with kNever
// for a limit that is off or a warning already given. door_clock_check compares them with `now`
// and marks warnings as given; door_clock_wait measures the distance to the nearest. Both count
// from `start` and `last_key`, so door_clock_start comes first.
constexpr int kIdleWarningMinutes = 1;
constexpr int kTimeWarningMinutes = 2;
constexpr int64_t kNever = INT64_MAX;

int64_t idle_end(const DoorClock& c) {
  return c.idle_minutes > 0 && !c.idle_held ? c.last_key + c.idle_minutes * c.minute_ms : kNever;
}
int64_t idle_warning(const DoorClock& c) {
  if (c.idle_minutes <= 0 || c.idle_warned || c.idle_held) return kNever;
  return c.last_key + std::max(0, c.idle_minutes - kIdleWarningMinutes) * c.minute_ms;
}
int64_t time_end(const DoorClock& c) {
  return c.time_minutes >= 0 ? c.start + c.time_minutes * c.minute_ms : kNever;
}
int64_t time_warning(const DoorClock& c) {
  if (c.time_minutes < 0 || c.time_warned) return kNever;
  // With 10 minutes the warning falls at minute 8; with 1 the clamp makes it due at once.
  return c.start + std::max(0, c.time_minutes - kTimeWarningMinutes) * c.minute_ms;
}

}  // namespace

void door_clock_start(DoorClock& c, int64_t now) {
  c.start = c.last_key = now;
  c.idle_warned = c.time_warned = false;
}

void door_clock_key(DoorClock& c, int64_t now) {
  c.last_key = now;
  c.idle_warned = false;
}

void door_clock_hold(DoorClock& c, bool held, int64_t now) {
  // Repeating the current state must not move last_key, or the idle count would start over.
  if (c.idle_held == held) return;
  c.idle_held = held;
  door_clock_key(c, now);
}

DoorEvent door_clock_check(DoorClock& c, int64_t now) {
  if (now >= time_end(c)) return DoorEvent::TimeEnd;
  if (now >= idle_end(c)) return DoorEvent::IdleEnd;
  if (now >= time_warning(c)) {
    c.time_warned = true;
    return DoorEvent::TimeWarning;
  }
  if (now >= idle_warning(c)) {
    c.idle_warned = true;
    return DoorEvent::IdleWarning;
  }
  return DoorEvent::None;
}

int64_t door_clock_wait(const DoorClock& c, int64_t now) {
  const int64_t next = std::min({idle_end(c), idle_warning(c), time_end(c), time_warning(c)});
  // kNever is no real time, so it must not reach the subtraction.
  if (next == kNever) return -1;
  return std::max<int64_t>(0, next - now);
}
