// The text console both programs draw on and read keys from: the PC display and
// keyboard operations, over the emulated page and either the user's terminal or a
// headless backend for tests.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_page.h"

enum class DisplayMode : uint8_t { Text80x25, Tall };

// Start-up: chooses the line rules. Touches no terminal yet; the terminal is taken over
// (cleared, raw mode) by the first operation that draws or reads a key.
void console_init(Flavor flavor);

// Tests: the same page and operations with no terminal. Each chunk of key bytes is
// decoded as a terminal sends it, and a pause follows each chunk (so "\x1b" alone is
// Esc). `tall_rows` is the height the tall mode gets. When the keys run out, a read
// ends the program (console_exit(1), which throws ConsoleExit in headless mode).
void console_init_headless(Flavor flavor, std::vector<std::string> key_chunks,
                           int tall_rows = 50);

// Thrown instead of exiting when the console is headless.
struct ConsoleExit {
  int status;
};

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
// Code page 437 text at the cursor in the current colour.
void write_text(std::string_view text);
// write_text, then column 1 of the next row.
void write_line(std::string_view text);
// Line input at the cursor (echo or an asterisk per character), at most 255 characters,
// Backspace edits, Enter ends with a line break. Ctrl+C / Ctrl+Break write "*Break*"
// and end the program.
std::string read_line(bool masked);
// Waits for a key: its character, or 0 and, at the next call, the scan code.
int read_key();
// Returns at once: "" when no key waits, one character, or "\0" plus the scan code.
std::string poll_key();
// Blocks until a key is waiting or timeout_ms passed (no CPU burnt meanwhile).
void wait_for_key(int timeout_ms);
// Drops keys typed ahead.
void discard_keys();
// The visible page as memory: rows x 160 bytes, row 1 first.
uint8_t* screen_cells();
// Rows of the current display mode (25, or the tall height).
int screen_rows();
// Text to standard output with line feeds as CR LF (see console.cpp for the forms).
void write_stdout_ansi(std::string_view text);
// A beep.
void beep();
// iCE colours: the blink bit of an attribute shows as a bright background instead of
// blinking. Only the presentation changes; the page keeps its bytes.
void set_ice_colours(bool on);

// True when standard input or standard output is not the console.
bool console_redirected();

// Sends the last frame, restores the terminal and ends the program.
[[noreturn]] void console_exit(int status);

// Tests: the page as it stands, and what went to standard output.
const TextPage& console_page();
const std::string& console_stdout();
int console_beep_count();
