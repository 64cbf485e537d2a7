// The user's terminal as the console's display. Frames go through the presenter, only
// what changed, in one write with the beeps due; standard output takes one of three
// forms: redirected, the code page 437 bytes with CR LF; on the terminal before the page
// is shown, UTF-8 at the shell's cursor; once the page is shown, onto the page.
#include "console/terminal_backend.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/frame_bytes.h"
#include "console/glyph_set.h"
#include "console/console.h"
#include "console/term_info.h"
#include "console/terminal.h"

namespace {

// Code page 437 text for a terminal: glyphs as the terminal's bytes for them, control
// bytes (the escape sequences) unchanged, line feeds as CR LF.
std::string to_terminal_text(std::string_view text, const GlyphBytes& glyphs) {
  std::string s;
  s.reserve(text.size() * 2);
  for (char ch : text) {
    uint8_t b = static_cast<uint8_t>(ch);
    if (b == '\n') {
      s += "\r\n";
    } else if (b < 32) {
      s += ch;
    } else {
      s += glyphs.at(CodePage::Cp437, b);
    }
  }
  return s;
}

// The bytes as they are, line feeds as CR LF: for a file or a pipe.
std::string with_crlf(std::string_view text) {
  std::string s;
  s.reserve(text.size() + text.size() / 16);
  for (char ch : text) {
    if (ch == '\n') s += '\r';
    s += ch;
  }
  return s;
}

class TerminalBackend final : public ConsoleBackend {
 public:
  explicit TerminalBackend(GlyphSet glyphs)
      : glyphs_(std::move(glyphs)) {}

  std::optional<ConsoleFault> take_over() override {
    if (!term_open_display()) return ConsoleFault::NoDisplay;
    // What the terminal can show is found once, here; one that cannot place its cursor
    // cannot show a page at all.
    const char* term = std::getenv("TERM");
    const TermInfo info = term_info_of(term);
    if (!term_can_place_cursor(term, info)) return ConsoleFault::NoCursor;
    TermAbilities abilities = term_abilities_from_env(std::getenv("COLORTERM"), term);
    abilities.colors = color_mode_of(std::getenv("COLORTERM"), term, info);
    abilities.glyphs = &frame_glyphs();
    frames_.set_abilities(abilities);
    term_enter_raw();
    term_query_keyboard_protocol();
    return std::nullopt;
  }

  void start_keys() override { term_enter_raw(); }

  int esc_delay_ms() override { return ::esc_delay_ms(std::getenv("ESCDELAY")); }

  void keyboard_protocol_answered() override { term_use_keyboard_protocol(); }

  void present(const Frame& frame, bool ice_colours) override {
    if (term_take_repaint()) frames_.invalidate();
    const std::string& out = frames_.next(frame, ice_colours, term_size());
    if (!out.empty()) term_write(out.data(), out.size());
  }

  void invalidate() override { frames_.invalidate(); }

  void beep() override { frames_.beep(); }


  int read_keys(uint8_t* buf, int cap, int timeout_ms) override {
    return term_read(buf, cap, timeout_ms);
  }

  int display_rows() override { return term_size().rows; }

  bool write_stdout(std::string_view text, bool page_shown) override {
    if (!term_stdout_is_tty()) {
      term_write_stdout(with_crlf(text));
      return true;
    }
    if (page_shown) return false;
    term_write_stdout(to_terminal_text(text, frame_glyphs()));
    return true;
  }

  bool redirected() override { return !term_stdin_is_tty() || !term_stdout_is_tty(); }

  bool lost() override { return term_lost(); }

  bool stop_for_shell() override { return term_stop(); }

  void end() override { term_end({}); }

  void end_with_note(std::string_view note) override { term_end(note); }

  const uint8_t* high_keys() override {
    return glyphs_.high_keys ? glyphs_.high_keys->data() : nullptr;
  }

 private:
  // The bytes the terminal is sent for each glyph, made on first use: a run that never
  // shows the terminal anything (--print, --version) does not build them.
  const GlyphBytes& frame_glyphs() {
    if (!frame_glyphs_) frame_glyphs_ = std::make_unique<GlyphBytes>(frame_glyph_bytes(glyphs_));
    return *frame_glyphs_;
  }

  GlyphSet glyphs_;  // what the terminal takes for the page's glyphs
  std::unique_ptr<GlyphBytes> frame_glyphs_;
  FrameBytes frames_;
};

}  // namespace

std::unique_ptr<ConsoleBackend> make_terminal_backend(GlyphSet glyphs) {
  return std::make_unique<TerminalBackend>(std::move(glyphs));
}
