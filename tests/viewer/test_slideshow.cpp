// The slideshow: its clock alone, then whole shows on the headless console with a short
// second (100 ms, a row of scrolling 10 ms) through its time seam: the order, the scroll
// and the hold, the keys, and a pause, each step read from the page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/backend.h"
#include "tests/support/headless_console.h"
#include "tests/support/in_temp_dir.h"
#include "tests/support/page_rows.h"
#include "tests/support/temp_dir.h"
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

  // Runs the show over a, b, c with a second of 100 ms and a hold of 2 seconds; each
  // chunk is what the keyboard sent during one wait. Stops after `most` waits.
  std::vector<Snapshot> run(std::vector<std::string> chunks, size_t most = 100) {
    console_init_headless(Flavor::Viewer, std::move(chunks));
    auto st = std::make_unique<ViewerState>();
    std::vector<Target> targets;
    for (const char* n : {"a.ans", "b.ans", "c.ans"}) targets.push_back({n, "", {}});
    SlideshowOptions opt;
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
      run_slideshow(*st, targets, opt, clock);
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

}  // namespace
