// Standard output on the page: a line feed is CR LF, ESC [ starts a control sequence of
// up to 16 numbers, and its final letter picks the command from a table.
#include "console/stdout_ansi.h"

#include <cstdint>

#include "pc/pc.h"

namespace {

constexpr int kMaxParams = 16;
constexpr int kMaxValue = 10000;  // a number stops growing past this

struct Csi {
  int params[kMaxParams] = {};
  int count = 0;  // numbers given; "" is none, ";" two

  // Parameter k, or `fallback` when it is missing or 0.
  int at(int k, int fallback = 1) const {
    return k < count && params[k] > 0 ? params[k] : fallback;
  }
};

void cursor_up(TextPage& p, const Csi& c) { page_move(p, p.row - c.at(0), p.col); }
void cursor_down(TextPage& p, const Csi& c) { page_move(p, p.row + c.at(0), p.col); }
void cursor_right(TextPage& p, const Csi& c) { page_move(p, p.row, p.col + c.at(0)); }
void cursor_left(TextPage& p, const Csi& c) { page_move(p, p.row, p.col - c.at(0)); }
void cursor_place(TextPage& p, const Csi& c) { page_move(p, c.at(0), c.at(1)); }
void erase_display(TextPage& p, const Csi&) { page_clear(p); }

// The colour being built by one SGR sequence.
struct Colours {
  uint8_t fg, bg, blink;
};

void sgr_reset(Colours& k, int) { k = Colours{7, 0, 0}; }
void sgr_bright(Colours& k, int) { k.fg |= kBrightBit; }
void sgr_blink(Colours& k, int) { k.blink = kBlinkBit; }
void sgr_fg(Colours& k, int v) {
  k.fg = static_cast<uint8_t>((k.fg & kBrightBit) | pc_of_ansi(v - 30));
}
void sgr_bg(Colours& k, int v) { k.bg = pc_of_ansi(v - 40); }

struct SgrRule {
  int first, last;
  void (*apply)(Colours&, int);
};
constexpr SgrRule kSgrRules[] = {
    {0, 0, sgr_reset}, {1, 1, sgr_bright}, {5, 5, sgr_blink},
    {30, 37, sgr_fg},  {40, 47, sgr_bg},
};

void select_graphic(TextPage& p, const Csi& c) {
  Colours k{static_cast<uint8_t>(p.colour & 15), static_cast<uint8_t>((p.colour >> 4) & 7),
            static_cast<uint8_t>(p.colour & kBlinkBit)};
  const int count = c.count == 0 ? 1 : c.count;  // ESC[m is ESC[0m
  for (int i = 0; i < count; ++i) {
    for (const SgrRule& rule : kSgrRules)
      if (c.params[i] >= rule.first && c.params[i] <= rule.last) rule.apply(k, c.params[i]);
  }
  p.colour = static_cast<uint8_t>(k.fg | k.bg << 4 | k.blink);
}

struct Command {
  char final;
  void (*run)(TextPage&, const Csi&);
};
constexpr Command kCommands[] = {
    {'A', cursor_up},    {'B', cursor_down},  {'C', cursor_right},  {'D', cursor_left},
    {'H', cursor_place}, {'f', cursor_place}, {'J', erase_display}, {'m', select_graphic},
};

// Reads the numbers of a sequence from text[i] on; i ends at the final byte. More
// than 16 numbers: the last place takes the rest.
Csi read_params(std::string_view text, size_t& i) {
  Csi c;
  int slot = 0;
  bool any = false;
  for (; i < text.size(); ++i) {
    char ch = text[i];
    if (ch >= '0' && ch <= '9') {
      if (c.params[slot] < kMaxValue) c.params[slot] = c.params[slot] * 10 + (ch - '0');
      any = true;
    } else if (ch == ';') {
      if (slot < kMaxParams - 1) ++slot;
      any = true;
    } else {
      break;
    }
  }
  c.count = any ? slot + 1 : 0;
  return c;
}

void run_command(TextPage& p, char final, const Csi& c) {
  for (const Command& cmd : kCommands)
    if (cmd.final == final) return cmd.run(p, c);
}

}  // namespace

void interpret_stdout_ansi(TextPage& p, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const char b = text[i++];
    if (b == '\n') {
      page_newline(p);
    } else if (b == '\r') {
      p.col = 1;
      p.pending = false;
    } else if (b == '\x1b' && i < text.size() && text[i] == '[') {
      Csi c = read_params(text, ++i);
      if (i >= text.size()) return;  // cut off before its final byte
      run_command(p, text[i++], c);
    } else {
      page_write(p, std::string_view(&b, 1));
    }
  }
}
