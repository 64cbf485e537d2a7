// --slideshow: the pictures one after another on the clock of a SlidePlan.
#include "viewer/slideshow.h"

#include "pc/visible_text.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "output/print.h"
#include "pc/pc_keys.h"
#include "pc/visible_text.h"
#include "viewer/slide_plan.h"
#include "viewer/view.h"
#include "viewer/window.h"

namespace {

constexpr uint8_t kStatusColour = 113;  // blue on light grey, as the viewer's

// What each key code does (PcKey::code: the character, else the scan code); the letter P
// shares its code with Down, which the show has no other use for.
struct SlideRule {
  uint8_t code;
  SlideKey key;
};
constexpr SlideRule kSlideRules[] = {
    {' ', SlideKey::Next},
    {pckey::scan_of(pckey::Right), SlideKey::Next},
    {pckey::scan_of(pckey::Left), SlideKey::Previous},
    {'P', SlideKey::Pause},
    {'p', SlideKey::Pause},
    {pckey::kEsc, SlideKey::Leave},
};

// Row 1: "NUMBER/COUNT NAME", and "(paused)" while it is.
void write_slide_status(size_t number, size_t count, const std::string& name, bool paused) {
  std::string text =
      " " + std::to_string(number) + "/" + std::to_string(count) + "  " + page_name(name);
  if (paused) text += "  (paused)";
  uint8_t* row = screen_cells();
  for (int i = 0; i < kCols; ++i) {
    row[2 * i] = size_t(i) < text.size() ? uint8_t(text[size_t(i)]) : ' ';
    row[2 * i + 1] = kStatusColour;
  }
}

class Show {
 public:
  Show(ViewerState& st, const std::vector<Target>& targets, const SlideshowOptions& opt,
       const SlideClock& clock)
      : st_(st), targets_(targets), clock_(clock),
        order_(slide_order(targets.size(), opt.shuffle, opt.seed)),
        plan_(targets.size(),
              {opt.second_ms / kSlideRowsPerSecond, int64_t(opt.seconds) * opt.second_ms},
              clock.now()) {}

  // Nothing when Esc ended the show, else the session's end.
  Ended run() {
    while (!plan_.ended()) {
      const int64_t now = clock_.now();
      if (plan_.advance(now)) {
        if (Ended end = put_on(now)) return end;
      }
      st_.window.top_row = plan_.top_row(clock_.now());
      draw();
      console_keep_awake(!plan_.paused());
      clock_.wait(plan_.wait(clock_.now()));
      while (true) {
        const OrEnd<std::optional<PcKey>> k = poll_key();
        if (!k) return k.end();
        if (!*k) break;
        take(**k);
      }
    }
    console_keep_awake(false);  // what comes after the show counts as idle again
    return std::nullopt;
  }

 private:
  void take(PcKey k) {
    for (const SlideRule& r : kSlideRules)
      if (r.code == k.code()) plan_.key(r.key, clock_.now());
  }

  // The next picture of the plan drawn and started; the session's end where it came
  // while the picture played.
  Ended put_on(int64_t now) {
    look_.reset();
    const Target& t = targets_[order_[plan_.current()]];
    std::string problem;
    std::unique_ptr<PictureSource> source =
        open_target(t, problem, member_budget(text_cap(st_.shape)), &st_.packs);
    PageCursor before;
    drawn_ = draw_target(st_, t, std::move(source), problem, before);
    look_ = std::make_unique<PixelLook>(st_, drawn_.page);
    picture_ = ++st_.pictures;
    write_slide_status(plan_.current() + 1, targets_.size(), t.name, false);
    const int rows = print_last_row(drawn_.page, drawn_.max_row) + 1;
    int scroll = std::max(0, rows - window_rows());
    if (st_.baud != 0) {
      if (Ended end = play_drawn(st_, drawn_, before)) return end;
      scroll = 0;
      now = clock_.now();
    }
    plan_.start(scroll, now);
    return std::nullopt;
  }

  void draw() {
    const Target& t = targets_[order_[plan_.current()]];
    write_slide_status(plan_.current() + 1, targets_.size(), t.name, plan_.paused());
    show_drawn(st_, drawn_.page, picture_);
  }

  ViewerState& st_;
  const std::vector<Target>& targets_;
  const SlideClock& clock_;
  std::vector<size_t> order_;
  SlidePlan plan_;
  DrawnPage drawn_;
  std::unique_ptr<PixelLook> look_;
  uint64_t picture_ = 0;
};

}  // namespace

Ended run_slideshow(ViewerState& st, const std::vector<Target>& targets, const SlideshowOptions& opt,
                   const SlideClock& clock) {
  if (targets.empty()) return std::nullopt;
  return Show(st, targets, opt, clock).run();
}
