// What every page of the form uses: the title line, the line field, yes/no prompts.
#include "appform/form_io.h"

#include <cstdint>
#include <optional>

#include "console/console.h"

namespace {

// Draws the pieces the form's pages share and turns typed input into stored answers. Lines from
// the console pass through parse_answer until one is accepted, while yes/no prompts poll for a
// single key. Both kinds of prompt hand back the session's end as soon as the console reports it.
constexpr uint8_t kGrey = 7, kDarkGrey = 8, kWhite = 15;
constexpr int kBlinkingWhite = 31;  // foreground 15 with the blink bit
// How long a key prompt sleeps between polls while no key comes.
constexpr int kPromptIdleMs = 500;

bool only_blanks(std::string_view s) { return s.find_first_not_of(' ') == s.npos; }

}  // namespace

void write_banner(std::string_view lead_in, std::string_view first, std::string_view second) {
  set_colour(kDarkGrey);
  write_text(lead_in);
  set_colour(kGrey);
  write_text(first);
  set_colour(kWhite);
  write_text(second);
  set_colour(kGrey);
  write_text("ation");
  set_colour(kDarkGrey);
  write_line("]-");
}

bool parse_answer(std::string_view line, std::string& answer) {
  const size_t start = line.find_first_not_of(' ');
  if (start == line.npos) {
    answer.clear();
    return true;
  }
  std::string_view rest = line.substr(start);
  if (rest.front() == '"') {
    rest.remove_prefix(1);
    const size_t close = rest.find('"');
    if (close != rest.npos && !only_blanks(rest.substr(close + 1))) return false;
    // Without a closing quote, close is npos and substr takes the whole rest, trailing blanks
    // included. A comma is allowed here: "a,b" in quotes answers a,b.
    answer.assign(rest.substr(0, close));
    return true;
  }
  if (rest.find(',') != rest.npos) return false;
  // rest starts with a non-blank, so a last one is always found: for ab and two blanks it is at
  // index 1, and 2 characters are kept.
  answer.assign(rest.substr(0, rest.find_last_not_of(' ') + 1));
  return true;
}

Ended read_field(int row, int col, std::string& field, bool masked) {
  move_cursor(row, col);
  set_colour(kWhite);
  OrEnd<std::string> line = read_line(masked);
  // The end of the session is tested first, since line holds no text then.
  while (line && !parse_answer(*line, field)) {
    write_line("");
    write_line("Redo from start");
    line = read_line(masked);
  }
  if (!line) return line.end();
  return std::nullopt;
}

OrEnd<bool> ask_yes_no(int row, int col, std::string& key) {
  uint8_t ch = 0;
  while (true) {
    move_cursor(row, col);
    set_colour_fg(kBlinkingWhite);
    write_line("_");
    // write_line has ended the row, so the cursor goes back for the answer word to overwrite the
    // mark.
    move_cursor(row, col);
    const OrEnd<std::optional<PcKey>> polled = poll_key();
    if (!polled) return polled.end();
    const std::optional<PcKey>& pressed = *polled;
    ch = pressed ? pressed->ch : 0;  // a key without a character is never an answer
    if (ch == 'Y' || ch == 'y' || ch == 'N' || ch == 'n') break;
    if (!pressed) {
      // Waits only when no key was pending; a wrong key is dropped and the next one polled at
      // once.
      if (Ended end = wait_for_key(kPromptIdleMs)) return *end;
    }
  }
  key = std::string(1, static_cast<char>(ch));
  const bool yes = ch == 'Y' || ch == 'y';
  set_colour_fg_bg(kWhite, 0);
  write_line(yes ? "Yeah" : "Nope");
  return yes;
}
