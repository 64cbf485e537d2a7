// The backend for terminals that show images: asks the terminal once, then hands every
// frame to the pixel presenter and writes what it gives in one write; the glyph backend
// behind it keeps the keys, standard output and the terminal's modes.
#include "console/pixel_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "console/pixel_presenter.h"
#include "console/pixel_replies.h"
#include "console/terminal.h"

namespace {

constexpr int kAnswerWaitMs = 200;  // a terminal that has not answered by then never will
constexpr char kKittyTeardown[] = "\x1b_Ga=d,d=A,q=2\x1b\\";
constexpr char kEraseTeardown[] = "\x1b[H\x1b[2J";
constexpr char kSyncOn[] = "\x1b[?2026h";
constexpr char kSyncOff[] = "\x1b[?2026l";

class PixelBackend final : public ConsoleBackend {
 public:
  PixelBackend(std::unique_ptr<ConsoleBackend> glyphs, PixelBackendOptions o)
      : glyphs_(std::move(glyphs)), opt_(std::move(o)) {}

  std::optional<ConsoleFault> take_over() override {
    if (const std::optional<ConsoleFault> fault = glyphs_->take_over()) return fault;
    if (opt_.ruled_out.empty())
      opt_.ruled_out = pixels_ruled_out(std::getenv("TERM"), std::getenv("TMUX"));
    if (opt_.ruled_out.empty()) ask_terminal();
    if (pixels_) switch_to_pixels(true);
    return std::nullopt;
  }

  void start_keys() override { glyphs_->start_keys(); }
  int esc_delay_ms() override { return glyphs_->esc_delay_ms(); }
  int64_t now_ms() override { return glyphs_->now_ms(); }
  void keyboard_protocol_answered() override { glyphs_->keyboard_protocol_answered(); }
  void beep() override { glyphs_->beep(); }
  bool redirected() override { return glyphs_->redirected(); }
  bool eight_bit_keys() override { return glyphs_->eight_bit_keys(); }
  int closing_wait_ms() override { return glyphs_->closing_wait_ms(); }
  const uint8_t* high_keys() override { return glyphs_->high_keys(); }
  bool write_stdout(std::string_view text, bool page_shown) override {
    return glyphs_->write_stdout(text, page_shown);
  }

  int read_keys(uint8_t* buf, int cap, int timeout_ms) override {
    if (keys_.empty()) {
      const int n = glyphs_->read_keys(buf, cap, timeout_ms);
      if (n <= 0 || !asking_) return n;
      // Answers that come after the wait are no keys: they go on through the reader
      // until the last of them came. A lone Esc, or Esc and one byte (Alt+P, Alt+[), at
      // the end of a read is a key.
      for (int i = 0; i < n; ++i) reply_feed(reader_, buf[i], keys_);
      if (reader_.seq.size() <= 2) reply_flush(reader_, keys_);
      asking_ = !reader_.got.answered;
      if (keys_.empty()) return 0;
    }
    const int n = std::min(cap, int(keys_.size()));
    std::memcpy(buf, keys_.data(), size_t(n));
    keys_.erase(0, size_t(n));
    return n;
  }

  int display_rows() override { return shown() ? pixels_->rows() : glyphs_->display_rows(); }

  void invalidate() override {
    glyphs_->invalidate();
    if (pixels_) pixels_->invalidate();
  }

  void set_painter(std::shared_ptr<const RowPainter> painter) override {
    if (!pixels_) return;
    pixels_->set_painter(painter ? std::move(painter) : opt_.painter);
    fit();
  }

  void show_window(const PixelWindow& w) override {
    if (pixels_) pixels_->show_window(w);
  }

  bool toggle_pixels() override {
    if (!pixels_) return false;
    switch_to_pixels(!on_);
    return true;
  }

  void present(const Frame& frame, bool ice_colours) override {
    last_ = frame;
    ice_ = ice_colours;
    if (on_ && term_take_repaint()) {  // resized or resumed
      glyphs_->invalidate();
      ask_image_bound();
      fit();
    }
    too_small_ = too_small_ || (on_ && !shown());
    if (!shown()) return glyphs_->present(frame, ice_colours);
    std::string out = kSyncOn;
    pixels_->next(out, frame);
    if (out.size() == sizeof kSyncOn - 1) return;
    out += kSyncOff;
    term_write(out.data(), out.size());
  }

  bool lost() override { return glyphs_->lost(); }
  bool stop_for_shell() override { return glyphs_->stop_for_shell(); }

  void end() override { end_with_note({}); }

  void end_with_note(std::string_view note) override {
    // The last screen stays, in glyphs, with the images taken away.
    if (on_) {
      switch_to_pixels(false);
      glyphs_->present(last_, ice_);
    }
    std::string all(note);
    if (opt_.ruled_out.empty() && too_small_)
      opt_.ruled_out = "the terminal was too small for 80 columns of pixels";
    if (!opt_.ruled_out.empty() && !opt_.program.empty())
      all += opt_.program + ": no pixels here (" + opt_.ruled_out + "); the glyphs were shown\n";
    glyphs_->end_with_note(all);
  }

 private:
  bool shown() const { return on_ && pixels_ && pixels_->scale() > 0; }

  // Sends the queries and reads the answers for at most kAnswerWaitMs; keys typed
  // meanwhile are kept for read_keys.
  void ask_terminal() {
    if (!term_stdin_is_tty()) {
      opt_.ruled_out = "the keys come from no terminal that could answer";
      return;
    }
    term_write(kPixelQueries.data(), kPixelQueries.size());
    wait_answers();
    replies_ = reader_.got;
    const PixelProtocol protocol =
        pixel_protocol_of(opt_.wish, replies_, std::getenv("TERM_PROGRAM"));
    if (protocol == PixelProtocol::None) {
      opt_.ruled_out = replies_.answered
                           ? "the terminal shows no kitty graphics, sixel or iTerm2 images"
                           : "the terminal did not answer";
      return;
    }
    pixels_.emplace(protocol, opt_.painter);
    teardown_ = protocol == PixelProtocol::Kitty ? kKittyTeardown : kEraseTeardown;
    if (cell().width == 0) {
      pixels_.reset();
      opt_.ruled_out = "the terminal did not tell the size of its cells";
    }
  }

  // Reads answers until the device attributes come, for at most kAnswerWaitMs; keys
  // typed meanwhile are kept for read_keys, later answers taken by it.
  void wait_answers() {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
    uint8_t buf[256];
    while (!reader_.got.answered) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      const int n = glyphs_->read_keys(buf, sizeof buf, int(left.count()));
      if (n < 0) break;
      for (int i = 0; i < n; ++i) reply_feed(reader_, buf[i], keys_);
    }
    reply_flush(reader_, keys_);
    asking_ = !reader_.got.answered;
  }

  // The largest image the terminal takes now, asked again after a resize; the one known
  // stays when no new one comes.
  void ask_image_bound() {
    if (asking_) return;  // the last answers are still on their way
    reader_.got.answered = false;
    term_write(kImageBoundQuery.data(), kImageBoundQuery.size());
    wait_answers();
    replies_.max_width = reader_.got.max_width;
    replies_.max_height = reader_.got.max_height;
  }

  // A cell's pixels: the window's own (TIOCGWINSZ) once it has them, as after a resize,
  // else the terminal's answer.
  CellPixels cell() const {
    const TermSize size = term_size();
    const TermPixels px = term_pixels();
    const CellPixels own = cell_pixels_of({}, px.width, px.height, size.rows, size.cols);
    return own.width > 0 ? own : cell_pixels_of(replies_, px.width, px.height, size.rows, size.cols);
  }

  void fit() {
    if (pixels_)
      pixels_->fit(term_size(), cell(), replies_.max_width, replies_.max_height, replies_.registers);
  }

  void switch_to_pixels(bool on) {
    if (on == on_) return;
    if (on_) {
      std::string out;
      pixels_->clear(out);
      term_write(out.data(), out.size());
      term_set_teardown_bytes({});
      glyphs_->invalidate();
    } else {
      term_set_teardown_bytes(teardown_);
      fit();
    }
    on_ = on;
  }

  std::unique_ptr<ConsoleBackend> glyphs_;
  PixelBackendOptions opt_;
  std::string keys_;  // typed while the terminal was asked
  ReplyReader reader_;  // the answers to the queries
  bool asking_ = false;  // the last answer has not come yet
  PixelReplies replies_;
  std::optional<PixelPresenter> pixels_;  // none: the terminal shows no pixels
  std::string_view teardown_;             // what takes the images away on a way out
  bool on_ = false;                       // pixels shown (else glyphs)
  bool too_small_ = false;                // glyphs shown since the pixels did not fit
  Frame last_;
  bool ice_ = false;
};

}  // namespace

std::unique_ptr<ConsoleBackend> make_pixel_backend(std::unique_ptr<ConsoleBackend> glyphs,
                                                   PixelBackendOptions options) {
  return std::make_unique<PixelBackend>(std::move(glyphs), std::move(options));
}
