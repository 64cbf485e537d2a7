// Frames through the code page 437 presenter, telnet where the line speaks it, over the
// line that console/terminal.h holds.
#include "door/cp437_backend.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/bbs_presenter.h"
#include "pc/code_pages.h"
#include "door/telnet.h"
#include "console/terminal.h"

namespace {

// SGR 0 and the cursor shown: all a code page 437 display needs back at the end.
constexpr std::string_view kRestore = "\x1b[0m\x1b[?25h";

class Cp437Backend final : public ConsoleBackend {
 public:
  explicit Cp437Backend(Cp437Line line) : line_(line) {
    shown_.display = line.display;
    term_set_restore_bytes(kRestore);
  }

  std::optional<ConsoleFault> take_over() override {
    if (!term_open_display()) return ConsoleFault::NoDisplay;
    open_line();
    term_enter_raw();
    return std::nullopt;
  }

  void start_keys() override {
    open_line();
    term_enter_raw();
  }

  void present(const Frame& frame, bool ice_colours) override {
    if (term_take_repaint()) shown_.valid = false;  // resumed: the screen is unknown
    std::string out;
    present_bbs(out, shown_, in_437(frame), ice_colours);
    out.append(static_cast<size_t>(beeps_), '\a');
    beeps_ = 0;
    send(out);
  }

  void invalidate() override { shown_.valid = false; }

  void beep() override { ++beeps_; }

  // The frame as a code page 437 display shows it: the rows of ISO-8859-1 text (the
  // Amiga's) in the nearest code page 437 glyphs; the bytes of the IBM code pages go as
  // they are, for a display set to that code page.
  const Frame& in_437(const Frame& frame) {
    const auto latin1 = [](CodePage p) { return p == CodePage::Latin1; };
    if (std::none_of(std::begin(frame.row_pages), std::end(frame.row_pages), latin1)) return frame;
    if (!translated_) translated_ = std::make_unique<Frame>();
    *translated_ = frame;
    for (int r = 0; r < kMaxRows; ++r) {
      if (!latin1(frame.row_pages[r])) continue;
      translated_->row_pages[r] = CodePage::Cp437;
      for (int c = 0; c < kCols; ++c) {
        uint8_t& ch = translated_->cells[cell_offset(r, c)];
        ch = code_page_437_byte(CodePage::Latin1, ch);
      }
    }
    return *translated_;
  }

  int read_keys(uint8_t* buf, int cap, int timeout_ms) override {
    if (!line_.telnet) return term_read(buf, cap, timeout_ms);
    uint8_t raw[256];
    int n = term_read(raw, std::min(cap, static_cast<int>(sizeof raw)), timeout_ms);
    if (n <= 0) return n;
    std::string data, reply;
    telnet_read(telnet_, raw, static_cast<size_t>(n), data, reply);
    if (!reply.empty()) term_write(reply.data(), reply.size());
    data.copy(reinterpret_cast<char*>(buf), data.size());  // never longer than n
    return static_cast<int>(data.size());
  }

  int display_rows() override { return kBbsRows; }

  int closing_wait_ms() override { return line_.closing_wait_ms; }

  bool write_stdout(std::string_view text, bool page_shown) override {
    if (page_shown) return false;
    if (!term_open_display()) return true;
    std::string s;
    for (char ch : text) {
      if (ch == '\n') s += '\r';
      s += ch;
    }
    open_line();
    send(s);
    return true;
  }

  bool redirected() override { return false; }

  bool eight_bit_keys() override { return true; }

  bool lost() override { return term_lost(); }

  // A door's line refuses (term_stop): only a local code page 437 console stops.
  bool stop_for_shell() override { return term_stop(); }

  void end() override { term_end({}); }

  void end_with_note(std::string_view note) override { term_end(note); }

 private:
  // The telnet offer goes out before anything else.
  void open_line() {
    if (opened_) return;
    opened_ = true;
    if (!line_.telnet) return;
    std::string offer;
    telnet_open(telnet_, offer);
    term_write(offer.data(), offer.size());
  }

  void send(const std::string& bytes) {
    if (bytes.empty()) return;
    if (!line_.telnet) return term_write(bytes.data(), bytes.size());
    std::string escaped;
    telnet_write(bytes, escaped);
    term_write(escaped.data(), escaped.size());
  }

  Cp437Line line_;
  bool opened_ = false;
  BbsState shown_;
  Telnet telnet_;
  int beeps_ = 0;
  std::unique_ptr<Frame> translated_;  // room for a frame shown in code page 437
};

}  // namespace

std::unique_ptr<ConsoleBackend> make_cp437_backend(Cp437Line line) {
  return std::make_unique<Cp437Backend>(line);
}
