// Build-time generator of the PC font tables: rasterises TrueType pixel fonts with
// FreeType at the size where one font unit grid cell is one pixel, and writes each font
// as 256 glyphs of `height` row bytes (bit 7 the leftmost dot) in code page 437 order.
//
//   zrx_font_gen OUT.cpp NAME FILE.ttf HEIGHT DOTS [NAME FILE.ttf HEIGHT DOTS]...
//
// DOTS is 8, or 9 for a font drawn for 9-dot cells: its first 8 columns are kept, and its
// 9th column must be what the display makes of them (blank, or the 8th column again for
// the line graphics 0xC0-0xDF), else the font is not the one expected and nothing is
// written. Any dot outside the cell or any missing glyph fails the same way.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "pc/cp437.h"

namespace {

constexpr int kGlyphs = 256;
constexpr int kMaxDots = 9;

struct FontSpec {
  std::string name, file;
  int height = 0, dots = 0;
};

// One glyph as rows of up to 9 dots, bit 8 the leftmost.
using Glyph = std::vector<unsigned>;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "zrx_font_gen: %s\n", what.c_str());
  std::exit(1);
}

bool dot(const FT_Bitmap& b, unsigned row, unsigned col) {
  return (b.buffer[row * unsigned(b.pitch) + col / 8] >> (7 - col % 8)) & 1;
}

// Sets the pixel size so that the face's line height is `height` pixels; gives the
// baseline row, counted from the top of the cell.
int size_face(FT_Face face, const FontSpec& want) {
  const long units = face->height;
  if (units <= 0 || face->units_per_EM * want.height % units != 0)
    fail(want.file + ": line height does not give whole pixels");
  const FT_UInt ppem = FT_UInt(face->units_per_EM * want.height / units);
  if (FT_Set_Pixel_Sizes(face, 0, ppem)) fail(want.file + ": cannot set the size");
  return int(face->ascender * long(ppem) / face->units_per_EM);
}

Glyph rasterise(FT_Face face, const FontSpec& want, int baseline, int byte) {
  Glyph g(size_t(want.height), 0);
  const uint32_t cp = cp437::glyph_code_point(uint8_t(byte));
  if (cp == ' ') return g;  // 0, 32 and 255 are blanks
  const FT_UInt index = FT_Get_Char_Index(face, cp);
  if (index == 0) fail(want.file + ": no glyph for byte " + std::to_string(byte));
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
    fail(want.file + ": cannot render byte " + std::to_string(byte));
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  for (unsigned r = 0; r < bm.rows; ++r)
    for (unsigned c = 0; c < bm.width; ++c) {
      if (!dot(bm, r, c)) continue;
      const int y = baseline - slot->bitmap_top + int(r), x = slot->bitmap_left + int(c);
      if (y < 0 || y >= want.height || x < 0 || x >= want.dots)
        fail(want.file + ": byte " + std::to_string(byte) + " has a dot outside its cell");
      g[size_t(y)] |= 1u << (kMaxDots - 1 - x);
    }
  return g;
}

// The 9th column the display draws after the first 8 of `row`.
unsigned ninth_dot(int byte, unsigned row) {
  const bool repeats = byte >= 0xC0 && byte <= 0xDF;
  return repeats ? (row >> 1) & 1 : 0;
}

std::vector<Glyph> load_font(FT_Library lib, const FontSpec& want) {
  FT_Face face;
  if (FT_New_Face(lib, want.file.c_str(), 0, &face)) fail(want.file + ": cannot open");
  const int baseline = size_face(face, want);
  std::vector<Glyph> glyphs;
  for (int b = 0; b < kGlyphs; ++b) {
    Glyph g = rasterise(face, want, baseline, b);
    for (unsigned& row : g) {
      if (want.dots == 9 && (row & 1) != ninth_dot(b, row))
        fail(want.file + ": 9th column of byte " + std::to_string(b) + " is not the display's");
      row >>= 1;  // keep the first 8 columns
    }
    glyphs.push_back(g);
  }
  FT_Done_Face(face);
  return glyphs;
}

void write_font(std::ofstream& out, const FontSpec& want, const std::vector<Glyph>& glyphs) {
  out << "\nextern const uint8_t " << want.name << "[256][" << want.height << "];\n";
  out << "const uint8_t " << want.name << "[256][" << want.height << "] = {\n";
  char hex[8];
  for (int b = 0; b < kGlyphs; ++b) {
    out << "    {";
    for (int r = 0; r < want.height; ++r) {
      std::snprintf(hex, sizeof hex, "0x%02X", glyphs[size_t(b)][size_t(r)]);
      out << (r ? ", " : "") << hex;
    }
    std::snprintf(hex, sizeof hex, "%02X", b);
    out << "},  // " << hex << "\n";
  }
  out << "};\n";
}

std::vector<FontSpec> specs_of(int argc, char** argv) {
  std::vector<FontSpec> specs;
  for (int i = 2; i + 3 < argc; i += 4) {
    FontSpec s{argv[i], argv[i + 1], std::atoi(argv[i + 2]), std::atoi(argv[i + 3])};
    if (s.height < 1 || s.height > 32 || (s.dots != 8 && s.dots != 9))
      fail("bad height or dots for " + s.name);
    specs.push_back(s);
  }
  if (specs.empty() || (argc - 2) % 4 != 0)
    fail("usage: zrx_font_gen OUT.cpp NAME FILE.ttf HEIGHT DOTS...");
  return specs;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<FontSpec> specs = specs_of(argc, argv);
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) fail("cannot start FreeType");
  std::vector<std::vector<Glyph>> fonts;
  for (const FontSpec& s : specs) fonts.push_back(load_font(lib, s));
  FT_Done_FreeType(lib);

  const std::string out_path = argv[1], tmp = out_path + ".tmp";
  std::ofstream out(tmp);
  out << "// Generated by zrx_font_gen from the fonts of the fonts-pc package\n"
         "// (CC BY-SA 4.0); not to be edited.\n#include <cstdint>\n";
  for (size_t i = 0; i < specs.size(); ++i) write_font(out, specs[i], fonts[i]);
  out.close();
  if (!out || std::rename(tmp.c_str(), out_path.c_str()) != 0) fail("cannot write " + out_path);
  return 0;
}
