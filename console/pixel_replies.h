// What a terminal says about showing pixels: the queries sent once when the display is
// taken over, and the reader of their answers, which hands every other byte on as keys.
// The device attributes query goes last: every terminal answers it, so its answer ends
// the wait.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// kitty graphics, XTVERSION, the cell size, the window's pixels, the text size, the
// sixel registers and largest image (XTSMGRAPHICS), then the device attributes (DA1).
inline constexpr std::string_view kPixelQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[>0q\x1b[16t\x1b[14t\x1b[18t\x1b[?1;1;0S\x1b[?2;1;0S\x1b[c";

// The largest image again, then the device attributes: xterm and foot answer with their
// window's pixels (up to a limit of their own), which a resize changes.
inline constexpr std::string_view kImageBoundQuery = "\x1b[?2;1;0S\x1b[c";

struct PixelReplies {
  bool answered = false;  // the device attributes came back: the terminal is done
  bool kitty = false;     // the kitty graphics query was answered OK
  bool sixel = false;     // the device attributes list 4, sixel graphics
  std::string version;    // XTVERSION's text ("XTerm(379)", "WezTerm 2024...")
  int cell_width = 0, cell_height = 0;     // CSI 6 ; h ; w t
  int window_width = 0, window_height = 0;  // CSI 4 ; h ; w t
  int text_rows = 0, text_cols = 0;         // CSI 8 ; rows ; cols t
  int registers = 0;                        // CSI ? 1 ; 0 ; N S
  int max_width = 0, max_height = 0;        // CSI ? 2 ; 0 ; W ; H S
};

struct ReplyReader {
  enum class State : uint8_t { Ground, Escape, Csi, String, StringEscape };
  State state = State::Ground;
  std::string seq;  // the sequence read so far, from its ESC
  PixelReplies got;
};

// Reads one byte: answers fill `r.got`; bytes of no answer (keys typed meanwhile, the
// answers of other queries) are appended to `keys` as they came.
void reply_feed(ReplyReader& r, uint8_t b, std::string& keys);

// The wait is over: a sequence begun and not ended goes on to `keys`.
void reply_flush(ReplyReader& r, std::string& keys);
