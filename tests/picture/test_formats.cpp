// The picture formats besides ANSI, each from a small file built here by its published
// layout: one picture written in every format and read back cell for cell, then each
// format's own parts (palettes, fonts, runs, codes), the choice of the format, and what
// cut and damaged files give.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "picture/ansi_stream.h"
#include "picture/draw.h"
#include "picture/picture.h"
#include "picture/picture_source.h"
#include "picture/shape.h"
#include "picture/stream_formats.h"
#include "tests/support/sauce_bytes.h"

namespace {

using Bytes = std::string;

// A page as drawn, copied out of the loader's store.
struct Drawn {
  PictureFormat format = PictureFormat::Ansi;
  int width = 0, rows = 0, max_row = 0;
  std::vector<uint8_t> cells;
  std::vector<CellColour> colours;  // empty: none of the picture's own
  PageLook look;
  std::string missing, refused;

  uint8_t ch(int r, int c) const { return cells[size_t(r * width + c) * 2]; }
  uint8_t attr(int r, int c) const { return cells[size_t(r * width + c) * 2 + 1]; }
  CellColour colour(int r, int c) const {
    return colours.empty() ? CellColour{} : colours[size_t(r * width + c)];
  }
};

Drawn draw(const Bytes& bytes, const std::string& name = "", ShapeOptions opt = {}) {
  MemorySource src(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  auto pic = std::make_unique<Picture>();
  PageStore page;
  PageCursor saved;
  const DrawnPage d = load_and_draw(src, opt, *pic, page, saved, name);
  Drawn out;
  out.format = pic->format.format;
  out.width = d.page.width;
  out.rows = d.page.rows;
  out.max_row = d.max_row;
  out.cells.assign(d.page.cells, d.page.cells + size_t(d.page.width) * size_t(d.page.rows) * 2);
  if (d.page.colours)
    out.colours.assign(d.page.colours, d.page.colours + size_t(d.page.width) * size_t(d.page.rows));
  if (d.page.look) out.look = *d.page.look;
  out.missing = d.missing;
  out.refused = d.refused;
  return out;
}

void put16(Bytes& b, int v) {
  b += char(v & 0xFF);
  b += char(v >> 8 & 0xFF);
}
void put32be(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b += char(v >> s & 0xFF);
}

// A SAUCE record of data type `data`, file type `file`, width `width`, after a Ctrl-Z.
Bytes sauce(uint8_t data, uint8_t file, uint16_t width = 80) {
  sauce_test::Fields f;
  f.width = width;
  Bytes rec = sauce_test::record(f);
  rec[94] = char(data);
  rec[95] = char(file);
  return "\x1a" + rec;
}

// The picture every format writes: 2 rows of 80 cells, characters and colours (no blink)
// varying along the row.
constexpr int kRows = 2, kWidth = 80;
uint8_t pic_ch(int r, int c) { return uint8_t(r == 0 ? 'A' + c % 26 : 0xB0 + c % 4); }
uint8_t pic_attr(int r, int c) { return uint8_t((c * 7 + r * 3) % 128); }

// The VGA colours by their published values, for TundraDraw's 24-bit form.
constexpr std::array<std::array<uint8_t, 3>, 16> kVga = {{
    {0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {0, 170, 170}, {170, 0, 0}, {170, 0, 170},
    {170, 85, 0}, {170, 170, 170}, {85, 85, 85}, {85, 85, 255}, {85, 255, 85},
    {85, 255, 255}, {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
}};
// SGR numbers of the PC's colours 0-7 (the PC counts blue first).
constexpr int kSgrOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

Bytes cells_of_picture() {
  Bytes b;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kWidth; ++c) b += char(pic_ch(r, c)), b += char(pic_attr(r, c));
  return b;
}

Bytes as_bin() { return cells_of_picture() + sauce(5, kWidth / 2); }

Bytes xbin_header(int width, int height, int font_height, uint8_t flags) {
  Bytes b = Bytes("XBIN\x1a", 5);
  put16(b, width);
  put16(b, height);
  b += char(font_height);
  b += char(flags);
  return b;
}

Bytes as_xbin() { return xbin_header(kWidth, kRows, 16, 0) + cells_of_picture(); }

// XBin's runs, each row in three: a run of pairs, one character with its attributes,
// and the rest as single runs of a repeated pair.
Bytes as_compressed_xbin() {
  Bytes b = xbin_header(kWidth, kRows, 16, 0x04);
  for (int r = 0; r < kRows; ++r) {
    b += char(0x00 | (3 - 1));  // kind 0: 3 pairs
    for (int c = 0; c < 3; ++c) b += char(pic_ch(r, c)), b += char(pic_attr(r, c));
    for (int c = 3; c < kWidth; ++c) b += char(0xC0 | 0), b += char(pic_ch(r, c)), b += char(pic_attr(r, c));
  }
  return b;
}

Bytes as_adf() {
  Bytes b(1, '\x01');
  b += Bytes(192, '\x10');  // every one of the 64 colours (16, 16, 16)
  b += Bytes(4096, '\x18');
  return b + cells_of_picture();
}

Bytes idf_header(int x1, int y1, int x2, int y2) {
  Bytes b = "\x04" "1.4";
  put16(b, x1);
  put16(b, y1);
  put16(b, x2);
  put16(b, y2);
  return b;
}

Bytes idf_tail() { return Bytes(4096, '\x3c') + Bytes(48, '\x15'); }

Bytes as_idf() { return idf_header(0, 0, kWidth - 1, kRows - 1) + cells_of_picture() + idf_tail(); }

Bytes as_tundra() {
  Bytes b = "\x18TUNDRA24";
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kWidth; ++c) {
      const auto& fg = kVga[pic_attr(r, c) & 15];
      const auto& bg = kVga[pic_attr(r, c) >> 4 & 7];
      b += '\x06';
      b += char(pic_ch(r, c));
      b += '\0', b += char(fg[0]), b += char(fg[1]), b += char(fg[2]);
      b += '\0', b += char(bg[0]), b += char(bg[1]), b += char(bg[2]);
    }
  return b;
}

Bytes sgr_of(uint8_t attr) {
  return "\x1b[0;" + std::string(attr & 8 ? "1;" : "") + std::to_string(30 + kSgrOfPc[attr & 7]) +
         ";" + std::to_string(40 + kSgrOfPc[attr >> 4 & 7]) + "m";
}

// 80 characters fill a row and wrap, so the text needs no line ends.
Bytes as_ansi() {
  Bytes b;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kWidth; ++c) b += sgr_of(pic_attr(r, c)) + char(pic_ch(r, c));
  return b;
}

Bytes as_pcboard() {
  static const char kHex[] = "0123456789ABCDEF";
  Bytes b;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kWidth; ++c)
      b += Bytes("@X") + kHex[pic_attr(r, c) >> 4] + kHex[pic_attr(r, c) & 15] + char(pic_ch(r, c));
  return b;
}

Bytes as_avatar() {
  Bytes b;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kWidth; ++c) b += Bytes("\x16\x01", 2) + char(pic_attr(r, c)) + char(pic_ch(r, c));
  return b;
}

TEST(Formats, OnePictureInEveryFormatGivesTheSameCells) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* name;
    PictureFormat format;
  } cases[] = {
      {"BIN, 40 x 2 columns by its record", as_bin(), "pic", PictureFormat::Bin},
      {"XBin", as_xbin(), "pic", PictureFormat::XBin},
      {"XBin in runs", as_compressed_xbin(), "pic", PictureFormat::XBin},
      {"ADF", as_adf(), "pic", PictureFormat::Adf},
      {"iCE Draw", as_idf(), "pic", PictureFormat::IceDraw},
      {"TundraDraw in 24-bit colours", as_tundra(), "pic", PictureFormat::Tundra},
      {"ANSI", as_ansi(), "pic.ans", PictureFormat::Ansi},
      {"PCBoard", as_pcboard(), "PIC.PCB", PictureFormat::PcBoard},
      {"Avatar", as_avatar(), "pic.avt", PictureFormat::Avatar},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.bytes, c.name);
    EXPECT_EQ(d.format, c.format) << c.what;
    ASSERT_EQ(d.width, kWidth) << c.what;
    ASSERT_GE(d.rows, kRows) << c.what;
    EXPECT_TRUE(d.missing.empty()) << c.what << ": " << d.missing;
    int wrong = 0;
    for (int r = 0; r < kRows; ++r)
      for (int col = 0; col < kWidth; ++col)
        wrong += d.ch(r, col) != pic_ch(r, col) || d.attr(r, col) != pic_attr(r, col);
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

// 6-bit palette values as the DAC shows them: v << 2 | v >> 4.
TEST(Formats, XBinPaletteFontAndFlags) {
  Bytes palette;
  for (int i = 0; i < 16; ++i) palette += char(i * 4 + 3), palette += char(63), palette += char(0);
  Bytes font;
  for (int g = 0; g < 512; ++g)
    for (int row = 0; row < 8; ++row) font += char(g < 256 ? g : ~g);
  const Bytes pic = xbin_header(2, 1, 8, 0x01 | 0x02 | 0x08 | 0x10) + palette + font +
                    Bytes("\x41\x0F\x42\x07", 4);
  const Drawn d = draw(pic);
  ASSERT_EQ(d.format, PictureFormat::XBin);
  EXPECT_EQ(d.width, 2);
  EXPECT_EQ(d.rows, 1);
  ASSERT_TRUE(d.look.palette);
  EXPECT_EQ((*d.look.palette)[0], (Rgb{12, 255, 0}));    // 3 -> 12, 63 -> 255
  EXPECT_EQ((*d.look.palette)[10], (Rgb{174, 255, 0}));  // 43 -> 172 | 2
  ASSERT_TRUE(d.look.font);
  EXPECT_EQ(d.look.font->count, 512);
  EXPECT_EQ(d.look.font->height, 8);
  EXPECT_EQ(d.look.font->glyph(0x41)[0], 0x41);
  EXPECT_EQ(d.look.font->glyph(256 + 0x41)[7], uint8_t(~(256 + 0x41)));
  EXPECT_TRUE(d.look.wide_font());
  EXPECT_TRUE(d.look.ice);  // the non-blink flag
  EXPECT_EQ(d.ch(0, 0), 0x41);
  EXPECT_EQ(d.attr(0, 0), 0x0F);
}

TEST(Formats, XBinRunsOfEveryKind) {
  const Bytes runs = Bytes("\x01" "a\x1f" "b\x2f"  // kind 0: 2 pairs
                           "\x42" "c\x01\x02\x03"  // kind 1: 'c' with 3 attributes
                           "\x81\x07" "de"         // kind 2: attribute 7, 2 characters
                           "\xC2" "z\x4e",         // kind 3: the pair 3 times
                           17);
  const Drawn d = draw(xbin_header(10, 1, 16, 0x04) + runs);
  const char* chars = "abcccdezzz";
  const uint8_t attrs[] = {0x1f, 0x2f, 1, 2, 3, 7, 7, 0x4e, 0x4e, 0x4e};
  for (int c = 0; c < 10; ++c) {
    EXPECT_EQ(d.ch(0, c), uint8_t(chars[c])) << c;
    EXPECT_EQ(d.attr(0, c), attrs[c]) << c;
  }
  EXPECT_TRUE(d.missing.empty()) << d.missing;
}

TEST(Formats, XBinFontHeightZeroIsSixteen) {
  const Drawn d = draw(xbin_header(1, 1, 0, 0x02) + Bytes(16 * 256, '\x81') + "X\x07");
  ASSERT_TRUE(d.look.font);
  EXPECT_EQ(d.look.font->height, 16);
  EXPECT_EQ(d.ch(0, 0), 'X');
}

TEST(Formats, AdfAndIceDrawPalettesFontsAndIce) {
  Bytes adf(1, '\x01');
  Bytes ega(192, '\0');
  // Entry 20 is the 7th colour (brown) and 56 the 9th (dark grey).
  ega[20 * 3] = 42, ega[20 * 3 + 1] = 21, ega[56 * 3 + 2] = 63;
  adf += ega + Bytes(4096, '\x7e') + "Hi";
  const Drawn a = draw(adf);
  ASSERT_EQ(a.format, PictureFormat::Adf);
  ASSERT_TRUE(a.look.palette && a.look.font);
  EXPECT_EQ((*a.look.palette)[6], (Rgb{170, 85, 0}));
  EXPECT_EQ((*a.look.palette)[8], (Rgb{0, 0, 255}));
  EXPECT_EQ(a.look.font->glyph(200)[15], 0x7e);
  EXPECT_TRUE(a.look.ice);
  EXPECT_EQ(a.width, 80);

  // A run: 01 00, a count, the character and the attribute.
  const Bytes idf = idf_header(0, 0, 3, 0) + Bytes("\x01\x00\x03\x00" "Q\x1e" "R\x07", 8) + idf_tail();
  const Drawn i = draw(idf);
  ASSERT_EQ(i.format, PictureFormat::IceDraw);
  EXPECT_EQ(i.width, 4);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(i.ch(0, c), 'Q');
  EXPECT_EQ(i.ch(0, 3), 'R');
  ASSERT_TRUE(i.look.palette && i.look.font);
  EXPECT_EQ((*i.look.palette)[0], (Rgb{85, 85, 85}));  // 21 -> 85
  EXPECT_EQ(i.look.font->glyph(65)[0], 0x3c);
  EXPECT_TRUE(i.look.ice);
}

TEST(Formats, TundraPositionsAndColours) {
  Bytes t = "\x18TUNDRA24";
  t += '\x01';
  put32be(t, 3);   // row
  put32be(t, 78);  // column
  t += Bytes("\x02" "a\x00\x0a\x14\x1e", 6);  // 'a' in (10, 20, 30)
  t += 'b';                                   // the colours stay; wraps after column 79
  t += 'c';
  const Drawn d = draw(t);
  ASSERT_EQ(d.format, PictureFormat::Tundra);
  EXPECT_EQ(d.rows, 5);
  EXPECT_EQ(d.ch(3, 78), 'a');
  EXPECT_EQ(d.ch(3, 79), 'b');
  EXPECT_EQ(d.ch(4, 0), 'c');
  EXPECT_EQ(d.colour(3, 78).fg, own_colour({10, 20, 30}));
  EXPECT_EQ(d.colour(4, 0).fg, own_colour({10, 20, 30}));
  EXPECT_EQ(d.colour(4, 0).bg, 0u);  // black is the VGA's own: the attribute says it
  EXPECT_EQ(d.attr(4, 0), 0x00);  // the nearest of the 16 to (10, 20, 30) is black
}

// Characters far down the page: the page holds every row they reach, whatever the bytes
// before them drew, and what was drawn above stays with its colours.
TEST(Formats, TundraRowsFarDown) {
  const Bytes head = "\x18TUNDRA24";
  auto at = [](uint32_t row, uint32_t col) {
    Bytes b = "\x01";
    put32be(b, row);
    put32be(b, col);
    return b;
  };
  const Bytes coloured_a("\x02" "a\x00\x0a\x14\x1e", 6);  // 'a' in (10, 20, 30)
  struct Cell {
    int row, col;
    char ch;
    bool own;  // in (10, 20, 30)
  };
  struct Case {
    const char* what;
    Bytes bytes;
    int rows;
    std::vector<Cell> cells;
    std::string missing = "";
  } cases[] = {
      {"a jump to row 30", head + coloured_a + at(30, 5) + "x", 31,
       {{0, 0, 'a', true}, {30, 5, 'x', true}, {29, 79, 0, false}}},
      {"30 full rows one after another", head + Bytes(80 * 30, 'r'), 30,
       {{0, 0, 'r', false}, {24, 79, 'r', false}, {25, 0, 'r', false}, {29, 79, 'r', false}}},
      {"down to row 40 and back up to row 2", head + at(40, 0) + coloured_a + at(2, 1) + "z", 41,
       {{40, 0, 'a', true}, {2, 1, 'z', true}, {2, 0, 0, false}}},
      // past the row's end the 'd' is dropped, and said; "ropped" and 'c' start the next row
      {"a jump past the row's end", head + "b" + at(60, 80) + "dropped" + "c", 62,
       {{0, 0, 'b', false}, {61, 0, 'r', false}, {61, 6, 'c', false}},
       "its characters placed past column 80"},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.bytes, "x.tnd");
    ASSERT_EQ(d.format, PictureFormat::Tundra) << c.what;
    EXPECT_EQ(d.rows, c.rows) << c.what;
    EXPECT_EQ(d.missing, c.missing) << c.what;
    if (d.rows != c.rows) continue;
    for (const Cell& e : c.cells) {
      EXPECT_EQ(d.ch(e.row, e.col), uint8_t(e.ch)) << c.what << " at " << e.row << "," << e.col;
      EXPECT_EQ(d.colour(e.row, e.col).fg, e.own ? own_colour({10, 20, 30}) : 0u)
          << c.what << " at " << e.row << "," << e.col;
    }
  }
  // 1000 columns hold at most 64 MiB / 2000 = 33554 rows: the rest is cut and said.
  const Drawn wide = draw(head + "w" + at(40000, 0) + "v" + sauce(1, 8, 1000), "x.tnd");
  EXPECT_EQ(wide.width, 1000);
  EXPECT_EQ(wide.rows, 33554);
  EXPECT_EQ(wide.ch(0, 0), 'w');
  EXPECT_NE(wide.missing.find("cut at 33554 of its 40001 rows"), std::string::npos) << wide.missing;
}

TEST(Formats, PcBoardCodes) {
  struct Case {
    const char* what;
    Bytes text;
    Bytes row0;          // the characters of row 0 from column 0
    uint8_t first_attr;  // the attribute of cell 0
  } cases[] = {
      {"@X and two hex digits", "@X1Fhi", "hi", 0x1F},
      {"either case", "@x4eok", "ok", 0x4E},
      {"a blink bit", "@X9Aab", "ab", 0x9A},
      {"not hex: shown as it stands", "@XZZ", "@XZZ", 0x07},
      {"the board's own macros stay", "@USER@", "@USER@", 0x07},
      {"@CLS@ clears what was drawn", "@X1Fold\n@CLS@new", "new", 0x1F},
      {"ANSI mixed in", "\x1b[1;32m@X04x", "x", 0x04},
      // The picture's ESC skips the next byte: the ESC of ESC[0;1;37;44m, and the '['
      // then ends a sequence of no numbers; the rest is text.
      {"a code right after an ESC", "\x1b@X1Fhi", "0;1;37;44mhi", 0x07},
      {"a mark after the picture's ESC sets no colour", "ab\x1b\x16" "a@O", "ab@O", 0x07},
      // A code that a sequence runs into is the board's ESC[0;1;37;44m: its ESC ends the
      // picture's sequence and the rest is text, in the colour before it.
      {"a code inside a sequence", "\x1b[1;@X1Fhi", "[0;1;37;44mhi", 0x07},
      {"a clear inside a sequence", "ab\x1b[@CLS@x", "ab[2Jx", 0x07},
      {"a clear right after an ESC", "ab\x1b@cls@x", "ab2Jx", 0x07},
      {"@cls@ in lower case", "@X1Fold\n@cls@new", "new", 0x1F},
      {"the clear's last @ starts no code", "@CLS@X1Fz", "X1Fz", 0x07},
      {"a code cut off by the end", "ab@X1", "ab@X1", 0x07},
      {"an @ that starts no code, then one", "@X@X4Ea", "@Xa", 0x07},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.text, "art.pcb");
    ASSERT_EQ(d.format, PictureFormat::PcBoard) << c.what;
    Bytes row0;
    for (int col = 0; col < int(c.row0.size()); ++col) row0 += char(d.ch(0, col));
    EXPECT_EQ(row0, c.row0) << c.what;
    EXPECT_EQ(d.ch(0, int(c.row0.size())), 0) << c.what;
    EXPECT_EQ(d.ch(1, 0), 0) << c.what;
    EXPECT_EQ(d.attr(0, 0), c.first_attr) << c.what;
  }
}

// PCBoard's codes fed a byte at a time, as --baud brings them: a code acts once all of it
// has come and its characters never show; an @ that starts no code shows as it comes.
TEST(Formats, PcBoardCodesActOnceWhole) {
  struct Case {
    const char* what;
    Bytes text;
    std::vector<std::pair<int, Bytes>> rows;  // row 0 after so many bytes
  } cases[] = {
      {"colours", "@X1Fab@x4Ecd", {{3, ""}, {4, ""}, {5, "a"}, {9, "ab"}, {11, "abc"}, {12, "abcd"}}},
      {"a clear", "old@CLS@new", {{3, "old"}, {7, "old"}, {8, ""}, {9, "n"}, {11, "new"}}},
      {"a code inside a sequence", "\x1b[1;@X1Fhi", {{7, ""}, {8, "[0;1;37;44m"}, {10, "[0;1;37;44mhi"}}},
      {"no code at the end", "ab@X1", {{2, "ab"}, {3, "ab@"}, {5, "ab@X1"}}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> cells(80 * 25 * 2, 0);
    const PageView page{cells.data(), 80, 25};
    const auto* text = reinterpret_cast<const uint8_t*>(c.text.data());
    AnsiStream s;
    s.extended = s.clears = s.pcboard = true;
    s.whole = int(c.text.size());
    PageCursor saved;
    int fed = 0;
    for (const auto& [upto, want] : c.rows) {
      while (fed < upto) ansi_feed(s, text, ++fed, page, saved);
      Bytes row0;
      for (size_t col = 0; col < 80 && cells[col * 2] != 0; ++col) row0 += char(cells[col * 2]);
      EXPECT_EQ(row0, want) << c.what << " after " << fed << " bytes";
    }
  }
}

TEST(Formats, AvatarCodes) {
  struct Case {
    const char* what;
    Bytes bytes;
    int row, col;  // where `ch` stands in `attr`
    uint8_t ch, attr;
  } cases[] = {
      {"^V^A sets the attribute", Bytes("\x16\x01\x1e" "A", 4), 0, 0, 'A', 0x1e},
      {"^V^B blinks", Bytes("\x16\x01\x1e\x16\x02" "A", 6), 0, 0, 'A', 0x9e},
      {"^Y repeats", Bytes("\x19" "x\x0d" "E", 4), 0, 13, 'E', 0x07},
      {"^V^H moves, 1-based", Bytes("\x16\x08\x03\x05" "P", 5), 2, 4, 'P', 0x07},
      {"^V^F moves right", Bytes("a\x16\x06" "b", 4), 0, 2, 'b', 0x07},
      {"^L clears the screen", Bytes("old\x0cN", 5), 0, 0, 'N', 0x07},
      {"AVT/0+ repeats a pattern", Bytes("\x16\x19\x02" "ab\x03" "!", 7), 0, 6, '!', 0x07},
      {"AVT/0+ fills an area", Bytes("\x16\x0d\x4f" "#\x02\x03", 6), 1, 2, '#', 0x4f},
      {"ANSI mixed in", "\x1b[3C" "z", 0, 3, 'z', 0x07},
      {"carriage returns are dropped", "a\r\nb", 1, 0, 'b', 0x07},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.bytes, "art.avt");
    ASSERT_EQ(d.format, PictureFormat::Avatar) << c.what;
    EXPECT_EQ(d.ch(c.row, c.col), c.ch) << c.what;
    EXPECT_EQ(d.attr(c.row, c.col), c.attr) << c.what;
  }
  const Drawn cleared = draw(Bytes("old\x0cN", 5), "a.avt");
  EXPECT_EQ(cleared.ch(0, 1), 0);  // "old" is gone
  // A command cut off by the end is left out.
  for (const Bytes& cut : {Bytes("\x16", 1), Bytes("\x16\x08\x03", 3), Bytes("\x19x", 2),
                           Bytes("\x16\x19\x05" "ab", 5)}) {
    const Drawn d = draw("ok" + cut, "cut.avt");
    EXPECT_EQ(d.ch(0, 1), 'k');
    EXPECT_EQ(d.ch(0, 2), 0) << cut.size();
  }
}

// Where a code meets an escape sequence of the file's own, the text a board sent for the
// code is read with the sequence, as a caller's terminal read it: the code's text goes on
// or ends the sequence, and what is left of it shows. "." is a cell nothing was drawn in;
// `attr` is the attribute of the first cell.
TEST(Formats, AvatarCodesMeetSequences) {
  const Bytes home("\x16\x08\x01\x01", 4);
  struct Case {
    const char* what;
    Bytes bytes;
    Bytes row;  // the first columns of the first row
    uint8_t attr;
  } cases[] = {
      {"a carriage return inside a sequence is dropped: ESC[32m", "\x1b[3\r2mX", "X.", 0x02},
      {"a repeat of digits goes on with it: ESC[33m", Bytes("\x1b[\x19" "3\x02" "mX", 7), "X.", 0x06},
      {"insert mode right after an ESC takes that ESC", "ab" + home + Bytes("\x1b\x16\x09X", 4), "Xab.",
       0x07},
      {"a colour right after an ESC is a board's SGR, whose ESC the first skips",
       Bytes("\x1b\x16\x01\x1e" "a", 5), "0;1;33;44ma.", 0x07},
      {"a colour inside a sequence: its ESC ends it, the rest shows", Bytes("\x1b[1\x16\x01\x1eX", 7),
       "\x16" "aANX.", 0x07},
      {"a clear inside a sequence: its ESC ends it, the rest shows", Bytes("ab\x1b[2\x0cJ", 7),
       "ab[2JJ.", 0x07},
      {"a Ctrl-Z inside a sequence ends the text", Bytes("\x02\x1b\x02\x1a\xff\x4a", 6), "\x02.", 0x07},
      {"a repeat of ESC starts sequences", Bytes("\x19\x1b\x02[5mA", 8), "5mA.", 0x07},
      {"insert mode after an ESC that ended a sequence shows", "ab" + home + Bytes("\x1b[\x1b\x16\x09X", 6),
       "\x16IX.", 0x07},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.bytes, "mixed.avt");
    ASSERT_EQ(d.format, PictureFormat::Avatar) << c.what;
    Bytes row;
    for (size_t col = 0; col < c.row.size(); ++col) {
      const uint8_t ch = d.ch(0, int(col));
      row += ch == 0 ? '.' : char(ch);
    }
    EXPECT_EQ(row, c.row) << c.what;
    EXPECT_EQ(d.attr(0, 0), c.attr) << c.what;
  }
}

// AVT/0+ insert mode, a deleted character and scrolled areas, each on a small picture
// whose rows are written out here: "." is a cell nothing was drawn in, and `blank` the
// attribute that the cells a command blanked (spaces) must have.
TEST(Formats, AvatarInsertDeleteAndScrolledAreas) {
  const Bytes rows4 = "11111\n22222\n33333\n44444";  // four rows to scroll in
  auto at = [](int row, int col) { return Bytes("\x16\x08", 2) + char(row) + char(col); };
  const Bytes attr_4e("\x16\x01\x4e", 3), insert("\x16\x09", 2), del("\x16\x0e", 2);
  auto scroll = [](char cmd, int lines, int top, int left, int bottom, int right) {
    return Bytes("\x16", 1) + cmd + char(lines) + char(top) + char(left) + char(bottom) + char(right);
  };
  struct Case {
    const char* what;
    Bytes bytes;
    std::string name;
    std::vector<Bytes> rows;  // the first columns of the first rows
    uint8_t blank;
  } cases[] = {
      {"insert pushes the row right", "abcd" + at(1, 2) + insert + "XY", "a.avt", {"aXYbcd", "."}, 0},
      {"insert stays on through itself and the repeats, until another command",
       "abcd" + at(1, 1) + insert + "X" + insert + "Y" + Bytes("\x19-\x02", 3) + Bytes("\x16\x01\x07", 3) +
           "Z",
       "a.avt", {"XY--Zbcd", "."}, 0},
      {"insert ends at a clear", "ab" + at(1, 1) + insert + "\x0c" + "cd" + at(1, 1) + "X", "a.avt",
       {"Xd."}, 0},
      {"delete moves the rest left", "abcdef" + at(1, 2) + attr_4e + del, "a.avt",
       {"acdef.", "."}, 0x4e},
      {"scroll an area up a line", rows4 + attr_4e + scroll('\x0a', 1, 2, 2, 3, 4), "a.avt",
       {"11111.", "23332.", "3   3.", "44444."}, 0x4e},
      {"scroll an area down a line", rows4 + attr_4e + scroll('\x0b', 1, 2, 2, 3, 4), "a.avt",
       {"11111.", "2   2.", "32223.", "44444."}, 0x4e},
      {"scroll up two of three rows", rows4 + attr_4e + scroll('\x0a', 2, 2, 2, 4, 4), "a.avt",
       {"11111.", "24442.", "3   3.", "4   4."}, 0x4e},
      {"scroll further than the area is high", rows4 + attr_4e + scroll('\x0b', 9, 2, 2, 3, 4),
       "a.avt", {"11111.", "2   2.", "3   3.", "44444."}, 0x4e},
      {"an area past the right edge ends there", "ab" + attr_4e + scroll('\x0a', 1, 1, 2, 1, 200),
       "a.avt", {"a" + Bytes(79, ' ')}, 0x4e},
      {"the mark after the picture's own ESC is no command", "abcd" + at(1, 2) + "\x1b\x16P",
       "a.avt", {"abcd."}, 0},
      {"the Avatar sequences do not act in PCBoard", "abcd\x1b[3D\x1b\x16P", "a.pcb", {"abcd."}, 0},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.bytes, c.name);
    for (size_t r = 0; r < c.rows.size(); ++r) {
      Bytes row;
      for (size_t col = 0; col < c.rows[r].size(); ++col) {
        const uint8_t ch = d.ch(int(r), int(col));
        row += ch == 0 ? '.' : char(ch);
        if (ch != 0) {  // blanks in `blank`, the rest as drawn in light grey
          EXPECT_EQ(d.attr(int(r), int(col)), ch == ' ' ? c.blank : 0x07) << c.what << " row " << r;
        }
      }
      EXPECT_EQ(row, c.rows[r]) << c.what << " row " << r;
    }
  }
  // Repeats and areas draw far more than their bytes, and their drawing stops before 16 MiB
  // (16777216): what came before is drawn, the rest is said. A filled area of 255 x 255
  // takes 6 bytes and is 67587 bytes of text (its colour 5, 255 rows of 255 cells and
  // ESC[255D 6, 254 ESC[1B, ESC[254A, the colour again), so the 249th (2 + 249 x 67587 >
  // 16777216, from byte 2 + 248 x 6) is left out; a scrolled one of 255 x 255 moves 65025
  // cells and is 16 bytes of text, so the 258th (2 + 258 x 65041 > 16777216, from byte
  // 2 + 257 x 7) is.
  {
    Bytes areas = "ok";
    for (int k = 0; k < 300; ++k) areas += Bytes("\x16\x0d\x07X\xff\xff", 6);
    const Drawn filled = draw(areas, "f.avt");
    EXPECT_EQ(filled.missing, "its codes from byte " + std::to_string(2 + 248 * 6) +
                                  " on (they draw more than 16 MiB)");
    EXPECT_EQ(draw(Bytes(areas, 0, 2 + 248 * 6), "f.avt").missing, "");  // 248 stay within
    Bytes scrolls = "ok";
    for (int k = 0; k < 300; ++k) scrolls += Bytes("\x16\x0a\x01\x01\x01\xff\xff", 7);
    EXPECT_EQ(draw(scrolls, "s.avt").missing,
              "its codes from byte " + std::to_string(2 + 257 * 7) + " on (they draw more than 16 MiB)");
    EXPECT_EQ(draw(Bytes(scrolls, 0, 2 + 257 * 7), "s.avt").missing, "");  // 257 stay within
  }
  // The last cell of the row falls off in insert mode, and delete blanks it.
  const Drawn full = draw(Bytes("\x19z\x50", 3) + at(1, 1) + insert + "A", "a.avt");
  EXPECT_EQ(full.ch(0, 0), 'A');
  EXPECT_EQ(full.ch(0, 79), 'z');
  EXPECT_EQ(full.ch(1, 0), 0);  // the 80th z is gone, not on the next row
  const Drawn deleted = draw(Bytes("\x19z\x50", 3) + at(1, 1) + del, "a.avt");
  EXPECT_EQ(deleted.ch(0, 78), 'z');
  EXPECT_EQ(deleted.ch(0, 79), ' ');
  EXPECT_EQ(deleted.attr(0, 79), 0x07);
}

// The first sign wins: --format, the record, a header, the extension, then ANSI.
TEST(Formats, TheFormatIsChosenInOrder) {
  const Bytes xb = as_xbin();
  struct Case {
    const char* what;
    Bytes bytes;
    std::string name;
    std::optional<PictureFormat> forced;
    bool dos;
    PictureFormat want;
  } cases[] = {
      {"nothing: ANSI", "text", "a.ans", {}, false, PictureFormat::Ansi},
      {"no name at all", "text", "", {}, false, PictureFormat::Ansi},
      {"the extension, in any case", "text", "A.Bin", {}, false, PictureFormat::Bin},
      {"the extension of a pack member", "text", "pack.zip/ART/X.IDF", {}, false, PictureFormat::IceDraw},
      {"the XBin header over the extension", xb, "x.ans", {}, false, PictureFormat::XBin},
      {"the TundraDraw header", "\x18TUNDRA24", "x", {}, false, PictureFormat::Tundra},
      {"the iCE Draw header", idf_header(0, 0, 79, 0), "x", {}, false, PictureFormat::IceDraw},
      {"ADF by its version and palette", as_adf(), "x", {}, false, PictureFormat::Adf},
      {"an ADF palette past 6 bits is no ADF", "\x01" + Bytes(192, '\x40') + Bytes(4200, ' '), "x", {},
       false, PictureFormat::Ansi},
      {"the record (BinaryText) over the extension", "ab" + sauce(5, 40), "x.ans", {}, false,
       PictureFormat::Bin},
      {"the record (XBin data type)", "ab" + sauce(6, 0), "x", {}, false, PictureFormat::XBin},
      {"the record (PCBoard)", "ab" + sauce(1, 4), "x", {}, false, PictureFormat::PcBoard},
      {"the record (Avatar)", "ab" + sauce(1, 5), "x", {}, false, PictureFormat::Avatar},
      {"the record (TundraDraw)", "ab" + sauce(1, 8), "x", {}, false, PictureFormat::Tundra},
      {"the record (ANSi) over the extension", "ab" + sauce(1, 1), "x.bin", {}, false, PictureFormat::Ansi},
      {"an iCE Draw header over a record of ASCII", idf_header(0, 0, 79, 0) + "ab" + sauce(1, 0),
       "x.idf", {}, false, PictureFormat::IceDraw},
      {"an ADF header over a record of ANSi", as_adf() + sauce(1, 1), "x.adf", {}, false,
       PictureFormat::Adf},
      {"an XBin header over a record of ANSiMation", xb + sauce(1, 2), "x", {}, false,
       PictureFormat::XBin},
      {"a header under a record of PCBoard", xb + sauce(1, 4), "x", {}, false, PictureFormat::PcBoard},
      {"--dos: the record says nothing", "ab" + sauce(5, 40), "x", {}, true, PictureFormat::Ansi},
      {"--format over everything", xb, "x.xb", PictureFormat::Bin, false, PictureFormat::Bin},
  };
  for (const Case& c : cases) {
    ShapeOptions opt;
    opt.format = c.forced;
    opt.dos = c.dos;
    EXPECT_EQ(draw(c.bytes, c.name, opt).format, c.want) << c.what;
  }
}

TEST(Formats, BinWidths) {
  const Bytes cells(2 * 160 * 2, 'x');
  ShapeOptions columns;
  columns.columns = 100;
  ShapeOptions dos;
  dos.dos = true;
  EXPECT_EQ(draw(cells, "a.bin").width, 160);
  EXPECT_EQ(draw(cells, "a.bin").rows, 2);
  EXPECT_EQ(draw(cells + sauce(5, 30), "a.bin").width, 60);
  EXPECT_EQ(draw(cells + sauce(5, 30), "a.bin", dos).width, 160);
  EXPECT_EQ(draw(cells, "a.bin", columns).width, 100);
  EXPECT_EQ(draw(cells, "a.bin", columns).rows, 4);  // 320 cells: 3 rows and a part
  EXPECT_EQ(draw(cells + sauce(5, 30), "a.bin", columns).width, 100);  // the command line first
}

// A header's claims against the bytes there: what is there shows, what is missing is said.
TEST(Formats, CutAndDamagedFiles) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* name;
    int rows;             // the page's rows
    const char* missing;  // a part of the note ("" for none)
    bool refused;
  } cases[] = {
      {"XBin of 2 rows claiming 1000", xbin_header(80, 1000, 16, 0) + cells_of_picture(), "x", 2,
       "cells", false},
      {"XBin cut in its palette", xbin_header(80, 2, 16, 0x01) + Bytes(20, '\0'), "x", 2, "palette",
       false},
      {"XBin cut in its font", xbin_header(80, 2, 16, 0x02) + Bytes(100, '\0'), "x", 2, "font", false},
      {"XBin cut in a run", xbin_header(80, 2, 16, 0x04) + Bytes("\x05" "ab", 3), "x", 1, "cells", false},
      {"XBin ending on the byte of a run", xbin_header(80, 2, 16, 0x04) + "\x05", "x", 0, "cells",
       false},
      {"XBin of 2000 columns", xbin_header(2000, 1, 16, 0), "x", 0, "", true},
      {"XBin of no width", xbin_header(0, 2, 16, 0) + cells_of_picture(), "x", 0, "no width", false},
      {"XBin claiming 65535 x 65535", xbin_header(1000, 65535, 16, 0) + "ab", "x", 1, "cells", false},
      {"XBin header only in part", Bytes("XBIN\x1a\x50", 6), "x.xb", 0, "header", false},
      {"BIN with half a cell at the end", "ab" "c", "x.bin", 1, "attribute", false},
      {"iCE Draw cut in a run", idf_header(0, 0, 9, 0) + Bytes("\x01\x00\x05", 3), "x", 0, "font", false},
      {"iCE Draw of 1001 columns", idf_header(0, 0, 1000, 0) + idf_tail(), "x", 0, "", true},
      {"ADF without its cells", "\x01" + Bytes(192, '\0') + Bytes(10, '\0'), "x.adf", 0, "font", false},
      {"TundraDraw cut in a command", Bytes("\x18TUNDRA24" "ab\x06" "c\x00", 14), "x", 1, "command",
       false},
      {"TundraDraw far below", "\x18TUNDRA24\x01\xff\xff\xff\xff\0\0\0\0z", "x", 0, "", false},
      {"TundraDraw placed right of its width", Bytes("\x18TUNDRA24" "a\x01\0\0\0\0\0\0\x01\xf4z", 20),
       "x", 1, "column 80", false},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.bytes, c.name);
    EXPECT_EQ(d.rows, c.rows) << c.what;
    EXPECT_EQ(!d.refused.empty(), c.refused) << c.what << ": " << d.refused;
    if (*c.missing) {
      EXPECT_NE(d.missing.find(c.missing), std::string::npos) << c.what << ": " << d.missing;
    }
  }
}

// Colours past the sixteen in ANSI: each to a colour of the cell's own, and the
// attribute the nearest of the PC's for a display of 16.
TEST(Formats, AnsiColoursPastSixteen) {
  const uint32_t none = 0;
  struct Case {
    const char* what;
    Bytes text;
    uint32_t fg, bg;
    uint8_t attr;
  } cases[] = {
      {"38;5 in the cube", "\x1b[38;5;196mX", own_colour({255, 0, 0}), none, 0x04},
      {"48;5 in the cube", "\x1b[48;5;21mX", none, own_colour({0, 0, 255}), 0x17},
      {"38;5 on the grey ramp", "\x1b[38;5;244mX", own_colour({128, 128, 128}), none, 0x07},
      {"38;5 of the first 16: the PC's own", "\x1b[38;5;9mX", none, none, 0x0C},
      {"38;2", "\x1b[38;2;1;2;3mX", own_colour({1, 2, 3}), none, 0x00},
      {"48;2 after a colour", "\x1b[0;31;48;2;250;250;250mX", none, own_colour({250, 250, 250}), 0x74},
      {"38:2 with a colour space", "\x1b[38:2::10:20:30mX", own_colour({10, 20, 30}), none, 0x00},
      {"38:2 without one", "\x1b[38:2:10:20:30mX", own_colour({10, 20, 30}), none, 0x00},
      {"PabloDraw's foreground", "\x1b[1;100;150;200tX", own_colour({100, 150, 200}), none, 0x07},
      {"PabloDraw's background", "\x1b[0;5;6;7tX", none, own_colour({5, 6, 7}), 0x07},
      {"a reset ends them", "\x1b[38;5;196m\x1b[0mX", none, none, 0x07},
      {"30-37 end the foreground's", "\x1b[38;5;196;32mX", none, none, 0x02},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.text, "x.ans");
    ASSERT_FALSE(d.colours.empty()) << c.what;
    EXPECT_EQ(d.ch(0, 0), 'X') << c.what;
    EXPECT_EQ(d.colour(0, 0).fg, c.fg) << c.what;
    EXPECT_EQ(d.colour(0, 0).bg, c.bg) << c.what;
    EXPECT_EQ(d.attr(0, 0), c.attr) << c.what;
  }
}

// --dos reads 38;5;28 number by number (38 nothing, 5 blink, 28 nothing), and a file
// without such sequences is drawn on the classic page exactly as before.
TEST(Formats, TheOldReadingStays) {
  ShapeOptions dos;
  dos.dos = true;
  const Drawn old = draw("\x1b[38;5;28mX", "x.ans", dos);
  EXPECT_TRUE(old.colours.empty());
  EXPECT_EQ(old.attr(0, 0), 0x87);
  const Drawn plain = draw("\x1b[1;33;38mX\x1b[5tY", "x.ans");
  EXPECT_TRUE(plain.colours.empty());
  EXPECT_EQ(plain.rows, 400);
  EXPECT_EQ(plain.attr(0, 0), 0x0E);
  EXPECT_EQ(plain.ch(0, 1), 'Y');
}

// Sequences of the extended reading in unusual spellings still have the picture drawn
// in that reading; near misses leave it on the classic page.
TEST(Formats, UnusualSpellingsOfColoursPastSixteen) {
  struct Case {
    const char* what;
    Bytes text;
    bool own_colours;
  } cases[] = {
      {"colons", "\x1b[38:5:196mX", true},
      {"38 as the fifteenth number", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;38;5;9mX", true},
      {"48 as the second number", "\x1b[0;48;5;21mX", true},
      {"a leading ';'", "\x1b[;38;5;196mX", true},
      {"leading zeros past five digits", "\x1b[000038;5;196mX", true},
      {"an ESC after the ESC", "\x1b\x1b[38;5;196mX", true},
      {"an ESC as a final byte", "\x1b[1;\x1b[38;5;196mX", true},
      {"a wide number that wraps to 38", "\x1b[65574;5;196mX", false},
      {"38 as the seventeenth number",
       "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;38;5;9mX", false},
      {"38 without 5 or 2", "\x1b[38;9;48mX\x1b[5;38mY", false},
      {"a \"t\" of three numbers", "\x1b[1;2;3tX", false},
      {"a \"t\" of four empty numbers", "\x1b[1;;;tX", true},
      {"a \"t\" of four numbers, the first 2", "\x1b[2;1;1;1tX", false},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.text, "x.ans");
    EXPECT_EQ(!d.colours.empty(), c.own_colours) << c.what;
  }
}

}  // namespace
