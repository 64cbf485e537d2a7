#include "console/door_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A clock with a 10 ms minute, started at 1000.
DoorClock clock(int idle, int time) {
  DoorClock c;
  c.minute_ms = 10;
  c.idle_minutes = idle;
  c.time_minutes = time;
  door_clock_start(c, 1000);
  return c;
}

struct Step {
  int64_t at;
  bool key;          // a key at `at` (checked after it)
  DoorEvent want;
};

void run(DoorClock c, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    SCOPED_TRACE("at " + std::to_string(s.at));
    if (s.key) door_clock_key(c, s.at);
    EXPECT_EQ(door_clock_check(c, s.at), s.want);
  }
}

TEST(DoorClock, IdleWarnsOneMinuteAheadThenEnds) {
  run(clock(5, -1), {{1039, false, DoorEvent::None},
                     {1040, false, DoorEvent::IdleWarning},
                     {1045, false, DoorEvent::None},  // warned once
                     {1049, false, DoorEvent::None},
                     {1050, false, DoorEvent::IdleEnd}});
}

TEST(DoorClock, KeyStartsTheIdleLimitAgainAndRearmsItsWarning) {
  run(clock(5, -1), {{1040, false, DoorEvent::IdleWarning},
                     {1045, true, DoorEvent::None},
                     {1084, false, DoorEvent::None},
                     {1085, false, DoorEvent::IdleWarning},
                     {1094, false, DoorEvent::None},
                     {1095, false, DoorEvent::IdleEnd}});
}

TEST(DoorClock, TimeLeftWarnsAtTwoMinutesAndEndsAtZero) {
  run(clock(0, 5), {{1029, true, DoorEvent::None},
                    {1030, true, DoorEvent::TimeWarning},
                    {1049, true, DoorEvent::None},  // keys do not add time
                    {1050, true, DoorEvent::TimeEnd}});
}

TEST(DoorClock, ShortLimitsWarnAtOnceAndZeroEndsAtOnce) {
  run(clock(1, -1), {{1000, false, DoorEvent::IdleWarning}, {1010, false, DoorEvent::IdleEnd}});
  run(clock(0, 1), {{1000, false, DoorEvent::TimeWarning}, {1010, false, DoorEvent::TimeEnd}});
  run(clock(0, 0), {{1000, false, DoorEvent::TimeEnd}});
}

TEST(DoorClock, EndComesBeforeAWarningDueAtTheSameTime) {
  run(clock(3, 3), {{1020, false, DoorEvent::TimeWarning},
                    {1020, false, DoorEvent::IdleWarning},
                    {1030, false, DoorEvent::TimeEnd}});
}

// Held (a show that plays), the idle limit neither warns nor ends, however long; let go,
// it counts from then. The time left runs on meanwhile.
TEST(DoorClock, HeldIdleLimitIsNotCountedAndCountsAgainFromItsRelease) {
  DoorClock c = clock(2, 10);
  door_clock_hold(c, true, 1005);
  EXPECT_EQ(door_clock_wait(c, 1005), 75);  // only the time warning at 1080
  run(c, {{1010, false, DoorEvent::None}, {1079, false, DoorEvent::None}});
  door_clock_hold(c, true, 1079);  // held again: nothing changes
  door_clock_hold(c, false, 1085);
  run(c, {{1086, false, DoorEvent::TimeWarning},
          {1094, false, DoorEvent::None},
          {1095, false, DoorEvent::IdleWarning},
          {1099, false, DoorEvent::None},
          {1100, false, DoorEvent::TimeEnd}});
  DoorClock d = clock(2, -1);
  door_clock_hold(d, true, 1000);
  EXPECT_EQ(door_clock_check(d, 5000), DoorEvent::None);
  door_clock_hold(d, false, 5000);
  run(d, {{5009, false, DoorEvent::None}, {5010, false, DoorEvent::IdleWarning},
          {5020, false, DoorEvent::IdleEnd}});
}

TEST(DoorClock, WaitIsTheTimeToTheNextEvent) {
  DoorClock none = clock(0, -1);
  EXPECT_EQ(door_clock_wait(none, 1000), -1);
  DoorClock c = clock(5, 10);
  EXPECT_EQ(door_clock_wait(c, 1000), 40);  // the idle warning
  EXPECT_EQ(door_clock_check(c, 1040), DoorEvent::IdleWarning);
  EXPECT_EQ(door_clock_wait(c, 1040), 10);  // the idle end
  door_clock_key(c, 1049);
  EXPECT_EQ(door_clock_wait(c, 1049), 31);  // the time warning at 1080
  EXPECT_EQ(door_clock_wait(c, 2000), 0);
}

}  // namespace
