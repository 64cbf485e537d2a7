// The text console both programs draw on and read keys from: the PC display and
// keyboard operations over the emulated page, shown through a backend (the user's
// terminal unless the caller chose another).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "console/pixel_setup.h"
#include "console/row_painter.h"
#include "console/text_page.h"
#include "pc/pc_keys.h"

enum class DisplayMode : uint8_t { Text80x25, Tall };

// Start-up over the user's terminal: chooses the line rules. Touches no terminal yet;
// the terminal is taken over (cleared, raw mode) by the first operation that draws or
// reads a key. console/backend.h starts the console over another backend.
void console_init(Flavor flavor);

// What stops the console from showing the page at all; the program's main function says
// so, in the words of console_fault_text.
enum class ConsoleFault : uint8_t {
  NoDisplay,  // there is no terminal to draw on
  NoCursor,   // the terminal cannot place its cursor (TERM=dumb, terminfo without cup)
};
// What went wrong, in a few words ("no terminal to draw on").
const char* console_fault_text(ConsoleFault fault);

// How a session ends before the program's main function is done: the exit status, lines
// the program has to say about its run (standard error, after the last screen), and the
// fault that stopped the console, if one did.
struct ConsoleEnd {
  explicit ConsoleEnd(int status_, std::string note_ = {},
                      std::optional<ConsoleFault> fault_ = std::nullopt)
      : status(status_), note(std::move(note_)), fault(fault_) {}
  int status;
  std::string note;
  std::optional<ConsoleFault> fault;
};

// Whether the program goes on (empty) or its session has ended, and how.
using Ended = std::optional<ConsoleEnd>;

// What an operation brings, or the session's end that came instead of it.
template <class T>
class [[nodiscard]] OrEnd {
 public:
  OrEnd(T value) : v_(std::move(value)) {}
  OrEnd(ConsoleEnd end) : v_(std::move(end)) {}
  // True with a value: the session goes on.
  explicit operator bool() const { return v_.index() == 0; }
  const T& operator*() const { return std::get<0>(v_); }
  const T* operator->() const { return &std::get<0>(v_); }
  const ConsoleEnd& end() const { return std::get<1>(v_); }

 private:
  std::variant<T, ConsoleEnd> v_;
};

// Limits of a session (a door's caller): after `idle_minutes` without a key (0: none)
// and after `time_minutes` in all (-1: none) the program ends, with a warning on the
// bottom row one and two minutes before, which the next key takes away again. A minute
// lasts `minute_ms`. None of this writes anything but the screen.
void console_set_limits(int idle_minutes, int time_minutes, int64_t minute_ms);

// Something goes on that the user watches (a slideshow that plays): while `awake`, the
// idle limit is not counted and its warning goes; once no longer, it counts from then
// on, as after a key. The time left runs on either way.
void console_keep_awake(bool awake);

// --- The PC display operations ----------------------------------------------------
// 80x25 or the tall mode: clears, cursor 1,1, colour back to the start-up colour.
void set_display_mode(DisplayMode mode);
// All rows blank in the current colour; cursor 1,1.
void clear_screen();
// One attribute byte.
void set_colour(uint8_t attr);
// Foreground 0-31 (16-31: colour - 16, blinking); the background stays.
void set_colour_fg(int fg);
// Foreground 0-31 and background 0-7.
void set_colour_fg_bg(int fg, int bg);
// Row and column, 1-based.
void move_cursor(int row, int col);
// Whether the display shows the text cursor where the page's cursor is, outside
// read_line (which shows it while it waits). Hidden at start.
void show_cursor(bool shown);
// Code page 437 text at the cursor in the current colour.
void write_text(std::string_view text);
// write_text, then column 1 of the next row.
void write_line(std::string_view text);
// Line input at the cursor (echo or an asterisk per character), at most 255 characters,
// Backspace edits, Enter ends with a line break. Ctrl+C / Ctrl+Break write "*Break*"
// and end the session with status 0.
OrEnd<std::string> read_line(bool masked);
// Waits for a key. Input that ends meanwhile ends the session with status 1.
OrEnd<PcKey> read_key();
// Returns at once: the key that waits, or none (also where the input has ended).
OrEnd<std::optional<PcKey>> poll_key();
// Blocks until a key is waiting or timeout_ms passed (no CPU burnt meanwhile); input
// that has ended ends the session with status 1.
[[nodiscard]] Ended wait_for_key(int timeout_ms);
// Drops keys typed ahead.
void discard_keys();
// The visible page as memory: rows x 160 bytes, row 1 first.
uint8_t* screen_cells();
// The colours of its own of every cell of the visible page, in the order of
// screen_cells() (80 a row), or null while every cell shows its attribute's colours.
// use_screen_colours(true) gives the page such colours (all the attribute's at first),
// false drops them; setting a mode or clearing the screen drops them too, and a cell
// written by write_text shows its attribute's colours again.
CellColour* screen_colours();
void use_screen_colours(bool on);
// The characters the bytes of display row `row` stand for (code page 437 until a mode
// is set again): a picture's rows in its own code page.
void set_row_code_page(int row, CodePage page);
// Rows of the current display mode (25, or the tall height).
int screen_rows();
// Rows of the page that the display shows: screen_rows(), or fewer on a display with
// fewer rows (its bottom rows are clipped).
int shown_rows();
// Text to standard output with line feeds as CR LF (see console.cpp for the forms).
void write_stdout_ansi(std::string_view text);
// A beep.
void beep();
// The next frame paints the whole display, whatever it is known to show, so that
// damage done to it behind the program's back ends there.
void repaint_display();
// iCE colours: the blink bit of an attribute shows as a bright background instead of
// blinking. Only the presentation changes; the page keeps its bytes.
void set_ice_colours(bool on);

// --- Pixels: the page drawn in a picture's own font on a terminal that shows images ----
// From now on the display shows the page's pixels where the terminal can (`wish`), drawn
// by `painter`; where it cannot, the glyphs as ever, and `program`: a line saying why
// goes to standard error at the end. `ruled_out`: why it cannot whatever the terminal
// says (a door's caller), or empty. Before anything is drawn.
void console_use_pixels(PixelWish wish, std::shared_ptr<const RowPainter> painter,
                        std::string_view program, std::string_view ruled_out = {});
// How the rows are drawn in pixels from now on (a picture's own font and colours); null:
// as console_use_pixels said.
void console_set_painter(std::shared_ptr<const RowPainter> painter);
// The picture whose window display rows 2 on show (see PixelWindow); {} for none.
void console_show_window(const PixelWindow& window);
// Glyphs to pixels and back; false where the display shows no pixels.
bool console_toggle_pixels();

// The program's closing screen: shown, and where the display asks for it (a door's
// caller) held until a key comes or the display's time has passed. Keys typed before
// it do not cut it short; the end of the input does.
void hold_closing_screen();

// True when standard input or standard output is not the console.
bool console_redirected();

// The session's end that came from the console itself, kept from then on: input that
// ended while a key was awaited (status 1), a display that went away (1) or could not be
// had (1, with its fault), a Break in read_line (0), a session limit that passed (0).
// Every wait for a key returns it again, and nothing more is drawn or shown. Empty while
// the session goes on.
const Ended& console_ended();
// The end the session came to: the console's own where it had one (that came first),
// else the program's `end`.
ConsoleEnd console_first_end(ConsoleEnd end);
// For the main function, last, with the end the program came to: takes the session's
// first end (console_first_end), writes "PROGRAM: " and its fault's text to standard
// error when it has one, sends the last frame (the cursor shown), restores the terminal,
// writes the end's note to standard error once the terminal is back as it was, and
// returns its status (1 where the display went away) for main to return. A program that
// never started its console (--version) ends the same way, with the terminal untouched.
int console_close(const ConsoleEnd& program_end, std::string_view program);
