// The slideshow: its clock alone, then whole shows on the headless console with a short
// second (100 ms, a row of scrolling 10 ms) through its time seam: the order, the scroll
// and the hold, the keys, and a pause, each step read from the page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/backend.h"
#include "tests/support/headless_console.h"
#include "tests/support/in_temp_dir.h"
#include "tests/support/page_rows.h"
#include "tests/support/temp_dir.h"
#include "sources/collection.h"
#include "viewer/slide_plan.h"
#include "viewer/slideshow.h"

namespace {

using test_support::page_row;
using test_support::trim_end;
using test_support::write_file;

TEST(SlidePlan, ScrollsHoldsThenTheNextAndRoundAgain) {
  SlidePlan plan(2, {10, 200}, 1000);
  EXPECT_TRUE(plan.advance(1000));  // the first must be put on
  plan.start(3, 1000);
  const struct {
    int64_t at;
    bool next;
    size_t current;
    int top;
    int64_t wait;
  } kSteps[] = {
      {1000, false, 0, 0, 10}, {1005, false, 0, 0, 5},    {1010, false, 0, 1, 10},
      {1030, false, 0, 3, 200}, {1229, false, 0, 3, 1},   {1230, true, 1, 0, 0},
  };
  for (const auto& s : kSteps) {
    SCOPED_TRACE(s.at);
    EXPECT_EQ(plan.advance(s.at), s.next);
    EXPECT_EQ(plan.current(), s.current);
    EXPECT_EQ(plan.top_row(s.at), s.top);
    EXPECT_EQ(plan.wait(s.at), s.wait);
  }
  plan.start(0, 1230);  // it fits: held at once
  EXPECT_EQ(plan.wait(1230), 200);
  EXPECT_TRUE(plan.advance(1430));
  EXPECT_EQ(plan.current(), 0u);  // round again
}

TEST(SlidePlan, KeysAndAPause) {
  SlidePlan plan(3, {10, 200}, 0);
  plan.advance(0);
  plan.start(5, 0);
  plan.key(SlideKey::Pause, 20);
  EXPECT_TRUE(plan.paused());
  EXPECT_EQ(plan.wait(500), -1);
  EXPECT_EQ(plan.top_row(500), 2);      // stopped where it was
  EXPECT_FALSE(plan.advance(100000));   // a pause holds it
  plan.key(SlideKey::Pause, 1020);      // a second gone by in the pause
  EXPECT_EQ(plan.top_row(1030), 3);
  plan.key(SlideKey::Previous, 1030);
  EXPECT_EQ(plan.current(), 2u);        // back from the first is the last
  plan.key(SlideKey::Next, 1031);
  EXPECT_EQ(plan.current(), 0u);
  EXPECT_FALSE(plan.ended());
  plan.key(SlideKey::Leave, 1032);
  EXPECT_TRUE(plan.ended());
}

TEST(SlidePlan, OrderAsFoundOrShuffled) {
  EXPECT_EQ(slide_order(4, false, 7), (std::vector<size_t>{0, 1, 2, 3}));
  std::vector<size_t> shuffled = slide_order(50, true, 7);
  EXPECT_NE(shuffled, slide_order(50, false, 7));
  EXPECT_EQ(shuffled, slide_order(50, true, 7));  // the same seed, the same order
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, slide_order(50, false, 7));  // every picture once
}

// What the page showed when the show began a wait: the virtual time, row 1 and the
// start of row 2.
struct Snapshot {
  int64_t at;
  std::string status, top;
  bool operator==(const Snapshot&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Snapshot& s) {
  return o << s.at << " [" << s.status << "] [" << s.top << "]";
}

struct Stop {};

class SlideshowRun : public test_support::InTempDir {
 protected:
  SlideshowRun() : InTempDir("zrx-slides") {}

  void SetUp() override {
    InTempDir::SetUp();
    std::string tall;
    for (int r = 0; r < 30; ++r) tall += "A" + std::string(r < 10 ? "0" : "") + std::to_string(r) + "\r\n";
    ASSERT_TRUE(write_file("a.ans", tall));  // 30 rows: 6 to scroll past the 24 shown
    ASSERT_TRUE(write_file("b.ans", "B\r\n"));
    ASSERT_TRUE(write_file("c.ans", "C\r\n"));
  }

  // Runs the show over a, b, c (or `targets`) with a second of 100 ms and a hold of 2
  // seconds; each chunk is what the keyboard sent during one wait. Stops after `most`
  // waits.
  std::vector<Snapshot> run(std::vector<std::string> chunks, size_t most = 100,
                            SlideshowOptions opt = {}, std::vector<Target> targets = {}) {
    console_init_headless(Flavor::Viewer, std::move(chunks));
    auto st = std::make_unique<ViewerState>();
    if (targets.empty())
      for (const char* n : {"a.ans", "b.ans", "c.ans"}) targets.push_back({n, "", {}});
    opt.seconds = 2;
    opt.second_ms = 100;
    int64_t t = 0;
    std::vector<Snapshot> seen;
    const SlideClock clock{[&] { return t; },
                           [&](int64_t ms) {
                             const TextPage& p = console_page();
                             std::string top = page_row(p, 2).substr(0, 3);
                             std::replace(top.begin(), top.end(), '\0', ' ');  // a cell never written
                             seen.push_back({t, trim_end(page_row(p, 1)), top});
                             if (seen.size() >= most) throw Stop{};
                             t += ms < 0 ? 1000 : ms;  // a pause lasts a second
                           }};
    try {
      EXPECT_FALSE(run_slideshow(*st, targets, opt, clock)) << "Esc leaves the show alone";
    } catch (const Stop&) {
    }
    return seen;
  }
};

TEST_F(SlideshowRun, EachScrollsAtTenRowsASecondIsHeldThenTheNext) {
  const std::vector<Snapshot> want = {
      {0, " 1/3  a.ans", "A00"},   {10, " 1/3  a.ans", "A01"},  {20, " 1/3  a.ans", "A02"},
      {30, " 1/3  a.ans", "A03"},  {40, " 1/3  a.ans", "A04"},  {50, " 1/3  a.ans", "A05"},
      {60, " 1/3  a.ans", "A06"},  {260, " 2/3  b.ans", "B  "}, {460, " 3/3  c.ans", "C  "},
      {660, " 1/3  a.ans", "A00"}, {670, " 1/3  a.ans", "A01"},
  };
  EXPECT_EQ(run(std::vector<std::string>(40, ""), want.size()), want);
}

TEST_F(SlideshowRun, SpaceRightLeftPauseAndEsc) {
  // A chunk with a key is followed by one more read in the same wait.
  const std::vector<Snapshot> want = {
      {0, " 1/3  a.ans", "A00"},
      {10, " 1/3  a.ans", "A01"},             // Space
      {20, " 2/3  b.ans", "B  "},             // Left
      {220, " 1/3  a.ans", "A00"},            // P
      {230, " 1/3  a.ans  (paused)", "A01"},  // P again, a second later
      {1230, " 1/3  a.ans", "A01"},           // Right: the scroll went on from where it was
      {1240, " 2/3  b.ans", "B  "},           // Esc
  };
  EXPECT_EQ(run({"", " ", "", "\x1B[D", "", "p", "", "P", "", "\x1B[C", "", "\x1B", ""}), want);
}

// --shuffle over a folder of six as the walk finds it, with a fixed seed: each round
// shows every picture once, numbered 1 to 6, in an order that is not the walk's; the
// second round keeps the first one's order.
TEST_F(SlideshowRun, ShuffledEachRoundShowsEveryPictureOnceInAnotherOrder) {
  ASSERT_EQ(mkdir("six", 0700), 0);
  const std::vector<std::string> sorted = {"six/p1.ans", "six/p2.ans", "six/p3.ans",
                                           "six/p4.ans", "six/p5.ans", "six/p6.ans"};
  for (const std::string& n : sorted) ASSERT_TRUE(write_file(n, n + "\r\n"));
  const std::vector<Target> targets = collection_targets({"six"}, [](const std::string&) {});
  ASSERT_EQ(targets.size(), 6u);
  SlideshowOptions opt;
  opt.shuffle = true;
  opt.seed = 7;
  const std::vector<Snapshot> seen = run(std::vector<std::string>(20, ""), 12, opt, targets);
  ASSERT_EQ(seen.size(), 12u) << "each picture fits: one wait, its hold";
  std::vector<std::string> rounds[2];
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(seen[i]);
    const std::string figure = " " + std::to_string(i % 6 + 1) + "/6  ";
    ASSERT_TRUE(seen[i].status.starts_with(figure));
    const std::string name = seen[i].status.substr(figure.size());
    EXPECT_EQ(seen[i].top, name.substr(0, 3)) << "the picture shown is the one named";
    rounds[i / 6].push_back(name);
  }
  for (const std::vector<std::string>& round : rounds) {
    EXPECT_EQ(std::set<std::string>(round.begin(), round.end()),
              std::set<std::string>(sorted.begin(), sorted.end()));
  }
  EXPECT_NE(rounds[0], sorted);
  EXPECT_EQ(rounds[1], rounds[0]);
}

// In a door (a two-minute idle limit, here of 1-second minutes) the show plays on past
// the limit, as a key would keep it; paused, the limit counts from the pause's key: the
// warning a minute later, the end a minute after that. The show's clock and waits are
// the console's, as the program's are.
TEST_F(SlideshowRun, InADoorPlaysPastTheIdleLimitAndAPauseCountsAsIdle) {
  std::vector<std::string> keys(40, "");  // forty waits: scroll steps and holds
  keys.push_back("p");
  keys.insert(keys.end(), 10, "");
  console_init_headless(Flavor::Viewer, keys);
  console_set_limits(2, -1, 1000);
  auto st = std::make_unique<ViewerState>();
  std::vector<Target> targets;
  for (const char* n : {"a.ans", "b.ans", "c.ans"}) targets.push_back({n, "", {}});
  SlideshowOptions opt;
  opt.seconds = 1;
  const SlideClock clock{[] { return console_headless_now(); },
                         // its end the show's next poll brings again
                         [](int64_t ms) { static_cast<void>(wait_for_key(int(ms))); }};
  const Ended ended = run_slideshow(*st, targets, opt, clock);
  ASSERT_TRUE(ended) << "the show went on to its end";
  EXPECT_EQ(ended->status, 0) << "the idle limit ends the session";
  const std::string warning = "No key for a while", end = "No key for too long";
  int64_t paused_at = -1, warned_at = -1, ended_at = -1;
  for (const HeadlessFrame& f : console_frames()) {
    const std::string bottom = f.row_text(f.rows);
    if (paused_at < 0 && f.row_text(1).find("(paused)") != std::string::npos) paused_at = f.at;
    if (warned_at < 0 && bottom.find(warning) != std::string::npos) warned_at = f.at;
    if (ended_at < 0 && bottom.find(end) != std::string::npos) ended_at = f.at;
  }
  EXPECT_GE(paused_at, 5000) << "played well past the two minutes of the limit";
  EXPECT_EQ(warned_at, paused_at + 1000);
  EXPECT_EQ(ended_at, paused_at + 2000);
}

}  // namespace
