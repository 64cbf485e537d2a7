// The limits of a door session, as a pure clock over milliseconds that the caller reads:
// an idle limit (a warning one minute before it ends the session, again after every
// key) and the caller's time left from the drop file (a warning two minutes before the
// end). The minute is a parameter, so that tests can shorten it.
#pragma once
#include <cstdint>

enum class DoorEvent : uint8_t { None, IdleWarning, IdleEnd, TimeWarning, TimeEnd };

struct DoorClock {
  int64_t minute_ms = 60000;
  int idle_minutes = 0;   // 0: no idle limit
  int time_minutes = -1;  // -1: no time limit
  int64_t start = 0, last_key = 0;
  bool idle_warned = false, time_warned = false;
  bool idle_held = false;  // the idle limit is not counted (door_clock_hold)
};

// Starts the clock at `now`.
void door_clock_start(DoorClock& c, int64_t now);

// A key came at `now`: the idle limit starts again.
void door_clock_key(DoorClock& c, int64_t now);

// From `now` the idle limit is not counted (`held`), or counted again from `now` on.
void door_clock_hold(DoorClock& c, bool held, int64_t now);

// What is due at `now`: an end first, then a warning not yet given (each given once).
DoorEvent door_clock_check(DoorClock& c, int64_t now);

// Milliseconds from `now` until the next event is due (0: one is due), -1: none ever.
int64_t door_clock_wait(const DoorClock& c, int64_t now);
