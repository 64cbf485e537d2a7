// The formats of cells, each from its bytes (those before the SAUCE record) to a page of
// its own size with its own palette, font and colours: BIN, XBin, ADF, iCE Draw and
// TundraDraw. A header's sizes are claims: a loader reads no byte past the end, makes
// the page no larger than the bytes can fill and the --long bounds allow, shows what a
// cut or damaged file holds and says what was missing.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "picture/page_store.h"

// The most cell bytes a page of a cell format takes, whatever its header claims.
inline constexpr size_t kMaxCellPageBytes = size_t(64) << 20;

struct CellLoad {
  int rows = 0;          // the page's rows
  std::string missing;   // what the bytes lacked or what was cut ("" when whole)
  std::string refused;   // why nothing is shown ("" when the page holds the picture)
};

// BIN: pairs of character and attribute, rows of `width` cells (SAUCE's FileType x 2,
// --columns, or 160).
CellLoad load_bin(std::span<const uint8_t> bytes, int width, PageStore& page);
// XBin: its header, palette, font (256 or 512 glyphs, 1 to 32 rows), cells plain or
// compressed, and its non-blink flag.
CellLoad load_xbin(std::span<const uint8_t> bytes, PageStore& page);
// ADF: a version byte, a palette of 64 EGA colours, an 8x16 font, rows of 80 cells; iCE.
CellLoad load_adf(std::span<const uint8_t> bytes, PageStore& page);
// iCE Draw: its header's corners, cells with runs, then an 8x16 font and a palette; iCE.
CellLoad load_idf(std::span<const uint8_t> bytes, PageStore& page);
// TundraDraw: a stream of positions, characters and 24-bit colours over rows of `width`.
CellLoad load_tundra(std::span<const uint8_t> bytes, int width, PageStore& page);

// TundraDraw in steps, as --baud brings it: each feed draws the commands that the bytes
// fed so far hold whole, in file order, into a page of load_tundra's shape; a command
// cut off by `fed` waits for the next. The position is where the stream has left it.
struct TundraStream {
  size_t next = 0;          // the next byte to read (the header's are skipped)
  int64_t row = 0, col = 0;  // where the next character goes
  uint32_t fg = own_colour(vga_rgb(7)), bg = own_colour(vga_rgb(0));
  uint8_t attr = 0x07;  // the nearest of the PC's colours to fg and bg
  CellColour own;       // fg and bg where they are not the attribute's own
};
// Draws bytes [stream.next, fed) of `bytes` (those before the SAUCE record); the page
// gets its colours with the first cell that needs them.
void tundra_feed(TundraStream& stream, std::span<const uint8_t> bytes, size_t fed, PageStore& page);

// Shared by the loaders: makes the page of `width` cells and `rows` rows, held within
// kLongRows and kMaxCellPageBytes (what is cut is said in `load.missing`). False when
// the width is past kMaxPageColumns (`load.refused` says so) or memory is short.
bool make_cell_page(PageStore& page, int width, int64_t rows, CellLoad& load);
// The most rows a page of `width` cells may have: kLongRows, within kMaxCellPageBytes.
int64_t most_cell_rows(int width);
// `rows` held within most_cell_rows(width); what is cut is said in `load.missing`.
int64_t rows_within(int width, int64_t rows, CellLoad& load);
// Appends a note to `load.missing`.
void note_missing(CellLoad& load, const std::string& what);
// A palette of 16 six-bit RGB triples at `p`.
std::array<Rgb, 16> palette_of_6bit(const uint8_t* p);
