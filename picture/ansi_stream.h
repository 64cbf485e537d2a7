// The interpreter over a page of any shape (80 to 255 columns, any number of rows) and
// in steps: fed a longer prefix of the text at each step, it goes on from where it
// stopped, so a picture can be shown as it arrives at one incremental render per frame.
// Its rules are those of the classic page, with the wrap and the holds at the page's
// width; render_ansi (ansi.h) is one render of a text from its start.
#pragma once
#include <cstdint>
#include <vector>

#include "pc/page_look.h"

// A page of rows of `width` cells, a character byte and an attribute byte each, row 0
// first. The interpreter wraps at `width`; the cells outside the page are dropped. A
// picture's own colours (one CellColour a cell, in the same order) and its own palette
// and font ride along when it has them.
struct PageView {
  uint8_t* cells = nullptr;
  int width = 80;
  int rows = 0;
  CellColour* colours = nullptr;   // none: every cell shows its attribute's colours
  const PageLook* look = nullptr;  // none: the VGA palette and font
  int bytes() const { return width * rows * 2; }
};

// The interpreter's one cursor, for every shape of page: from 0,0 at the page's top left,
// it may stand off the page. The classic page counts it in 16 bits (its numbers wrap at
// 32767), long pages in 32.
struct PageCursor {
  int32_t col = 0, row = 0;
};

// Avatar's commands that ANSI has no words for, and the boards' colours, as sequences that
// only the text sent for Avatar's codes holds and only its reading acts on (AnsiStream::
// avatar, and the reading of an Avatar file where its codes meet its own sequences): ESC,
// the mark, the numbers, the final byte. That text never leaves the mark after an ESC of the
// picture's own, so nothing else reads as one of these.
namespace avatar_seq {
inline constexpr uint8_t kMark = 0x16;
inline constexpr uint8_t kInsertOn = 'I';   // each character drawn pushes the row right
inline constexpr uint8_t kInsertOff = 'i';
inline constexpr uint8_t kDelete = 'P';     // the row left of the cursor's cell, a blank last
inline constexpr uint8_t kScrollUp = 'S';   // lines;top;left;bottom;right (1-based corners)
inline constexpr uint8_t kScrollDown = 'T';
// ESC, the mark, kAttribute and two bytes '@' + 0-15, the attribute's high and low halves:
// sets the attribute whole (no colours past the sixteen), as ESC[0;...m would.
inline constexpr uint8_t kAttribute = 'a';
}  // namespace avatar_seq

// What reading an Avatar file keeps between its codes: the colour its own commands set
// last (its blink command adds to that one), what the text sent for it would have held so
// far besides the file's text (for its bound of 16 MiB) and where that bound cut it. Where
// a code meets an escape sequence of the file's own, that text itself is read: the last
// byte of it (only an ESC matters to the next code's text), its own insert mode (which
// the page's follows only where its sequences are read as such), and the part of it not
// yet read (a sequence that waits for more, in steps).
struct AvatarReading {
  uint8_t attr = 7;
  int64_t code_bytes = 0;    // the file's bytes of the codes read
  int64_t code_drawing = 0;  // the text's bytes for them
  int64_t moved = 0;         // the cells the scrolled areas moved
  int32_t cut_at = -1;       // the byte from which on the codes were left out, or -1
  // The byte the reading stopped at before the file's end (a Ctrl-Z, a code cut off by
  // the end, the bound), or -1.
  int32_t end_at = -1;
  uint8_t back = 0;
  bool insert_sent = false;
  std::vector<uint8_t> pending;
};

// The interpreter between two steps.
struct AnsiStream {
  PageCursor cursor;     // where the text has left it
  int32_t max_row = 0;  // the largest row the cursor stood on
  uint8_t attr = 7;                       // the current attribute
  int next = 0;  // the next byte to read; a sequence cut off by the text fed so far waits
                 // at its ESC
  // The cursor's numbers: 16-bit as in the classic page (they wrap at 32767), or 32-bit
  // for long pictures, whose rows go past 32767.
  bool wide_cursor = false;
  int drawn_end = 0;  // the byte offset after the furthest cell drawn so far
  // The reading of today's art tools: colours past the sixteen (into page.colours when
  // the page has them, else as the nearest of the sixteen), PabloDraw's ESC[1;R;G;Bt.
  bool extended = false;
  bool clears = false;  // ESC[2J clears the page, as on a board's screen
  bool avatar = false;     // the boards' own sequences act (only with `extended`)
  bool inserting = false;  // Avatar's insert mode is on
  // PCBoard's @X and @CLS@ codes act (only with `extended`). A code that the text fed so
  // far cuts off waits, as a sequence does, for the rest of it: `whole` is the bytes of the
  // whole text (when more than those fed), where the code is read to know it for one.
  bool pcboard = false;
  int whole = 0;
  // Avatar read straight from its file (only with `extended`; `whole` as for PCBoard): its
  // codes act as the text a board sent for them does (stream_formats.h).
  bool avatar_file = false;
  AvatarReading avatar_reading;
  uint32_t fg = 0, bg = 0;           // the colours past the attribute (CellColour's)
  uint8_t fg_near = 0, bg_near = 0;  // their nearest of the sixteen and of the eight
};

// True when `text` holds a sequence of the extended reading: 38 or 48 followed by 5 or
// 2 in an "m", or PabloDraw's four-number "t".
bool has_extended_colours(const uint8_t* text, int length);

// A quick look that rules has_extended_colours out for most texts, at the speed of the
// bytes: false when the text holds neither "38" nor "48" before a ';' or ':' (the digits
// that end a number of 38 or 48), nor a "t" after a digit, ';' or ':' (the end of a
// four-number "t"). Such a text holds no sequence of the extended reading.
bool may_hold_extended_colours(const uint8_t* text, int length);

// Interprets the bytes from stream.next up to `fed` (the text that has arrived, at most
// what `text` holds). A sequence whose final byte has not arrived is left for the next
// step, so the page after each step is the page a render of the first `fed` bytes draws.
void ansi_feed(AnsiStream& stream, const uint8_t* text, int fed, PageView page,
               PageCursor& saved);

// Interprets the rest of the `length` bytes of `text`; a sequence that the end cuts off
// reads zeros past it, as render_ansi reads them. After it the page, the cursor, max_row
// and the saved cursor are those of one render of the whole text.
void ansi_finish(AnsiStream& stream, const uint8_t* text, int length, PageView page,
                 PageCursor& saved);
