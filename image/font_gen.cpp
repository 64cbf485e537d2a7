// Build-time generator of the font tables: rasterises TrueType fonts with FreeType and
// writes each as 256 glyphs of `height` row bytes (bit 7 the leftmost dot).
//
//   zrx_font_gen OUT.cpp NAME FILE.ttf HEIGHT DOTS [NAME FILE.ttf HEIGHT DOTS]...
//
// DOTS 8 or 9: a PC pixel font, rasterised at the size where one font unit grid cell is
// one pixel, once for every code page of code_page_list.h (NAME[page][byte][row]), with
// NAMELacks[page][byte] set where the font has no glyph for the byte's character (the
// glyph is then code page 437's). Code page 437 must be whole. A font drawn for 9-dot
// cells keeps its first 8 columns, and its 9th column must be what the display makes of
// them (blank, or the 8th column again for the line graphics 0xC0-0xDF), else the font is
// not the one expected and nothing is written. Any dot outside the cell fails the same way.
//
// DOTS "amiga": the outline copy of the Amiga's ROM font, whose dots are drawn on an 8x8
// grid of 8 tall squares, each inked in its top rows with a gap below, as the scan lines of
// the Amiga's screen were. It is rendered at 64 pixels an em (8 pixels a grid row, 4 a
// column) and each dot sampled near the top of its square, for the 256 bytes of
// ISO-8859-1 (NAME[byte][row], NAMELacks[byte]); HEIGHT must be 8. A square that is not
// blank at its bottom means the grid is not the one expected, and fails.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pc/code_pages.h"

namespace {

constexpr int kGlyphs = 256;
constexpr int kMaxDots = 9;
constexpr int kAmigaDots = 0;  // FontWanted::dots of the Amiga's font

// The Amiga font's grid at 64 pixels an em: a dot is 4 pixels wide and 8 tall, inked in
// its top rows; it is sampled in its middle column, 2 rows down, and must be blank 7 down.
constexpr FT_UInt kAmigaPpem = 64;
constexpr int kAmigaDotWidth = 4, kAmigaDotHeight = 8;
constexpr int kAmigaSampleX = 2, kAmigaSampleY = 2, kAmigaGapY = 7;

struct FontWanted {
  std::string name, file;
  int height = 0, dots = 0;
};

// One glyph as rows of up to 9 dots, bit 8 the leftmost.
using Glyph = std::vector<unsigned>;

// A font's glyphs for the 256 bytes of one code page, and the bytes it has none for.
struct PageGlyphs {
  std::vector<Glyph> glyphs;
  std::vector<bool> lacks;
};

// Says what went wrong; the status main ends with.
int fail(const std::string& what) {
  std::fprintf(stderr, "zrx_font_gen: %s\n", what.c_str());
  return 1;
}

// Why the tables cannot be made: the first thing that stood in the way, empty while
// nothing did. Each step that finds one says so here and stops.
using Why = std::string;

bool dot(const FT_Bitmap& b, unsigned row, unsigned col) {
  return (b.buffer[row * unsigned(b.pitch) + col / 8] >> (7 - col % 8)) & 1;
}

// Sets the pixel size so that the face's line height is `height` pixels; gives the
// baseline row, counted from the top of the cell.
std::optional<int> size_face(FT_Face face, const FontWanted& want, Why& why) {
  const long units = face->height;
  if (units <= 0 || face->units_per_EM * want.height % units != 0) {
    why = want.file + ": line height does not give whole pixels";
    return std::nullopt;
  }
  const FT_UInt ppem = FT_UInt(face->units_per_EM * want.height / units);
  if (FT_Set_Pixel_Sizes(face, 0, ppem)) {
    why = want.file + ": cannot set the size";
    return std::nullopt;
  }
  return int(face->ascender * long(ppem) / face->units_per_EM);
}

// Renders code point `cp`; false when the face has no glyph for it, or `why` it failed.
bool render(FT_Face face, const FontWanted& want, uint32_t cp, Why& why) {
  const FT_UInt index = FT_Get_Char_Index(face, cp);
  if (index == 0) return false;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) {
    why = want.file + ": cannot render U+" + std::to_string(cp);
    return false;
  }
  return true;
}

// The glyph of a pixel font, every dot a pixel; none when the face lacks the character
// (or `why` it failed).
std::optional<Glyph> rasterise(FT_Face face, const FontWanted& want, int baseline,
                               uint32_t cp, Why& why) {
  Glyph g(size_t(want.height), 0);
  if (cp == ' ') return g;  // blanks, whatever byte shows them
  if (!render(face, want, cp, why)) return std::nullopt;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  for (unsigned r = 0; r < bm.rows; ++r)
    for (unsigned c = 0; c < bm.width; ++c) {
      if (!dot(bm, r, c)) continue;
      const int y = baseline - slot->bitmap_top + int(r), x = slot->bitmap_left + int(c);
      if (y < 0 || y >= want.height || x < 0 || x >= want.dots) {
        why = want.file + ": U+" + std::to_string(cp) + " has a dot outside its cell";
        return std::nullopt;
      }
      g[size_t(y)] |= 1u << (kMaxDots - 1 - x);
    }
  return g;
}

// The ink of pixel (x, y) of the rendered glyph, x and y counted from the cell's top left.
bool ink_at(const FT_GlyphSlot slot, int baseline, int x, int y) {
  const int r = y - (baseline - slot->bitmap_top), c = x - slot->bitmap_left;
  if (r < 0 || c < 0 || r >= int(slot->bitmap.rows) || c >= int(slot->bitmap.width)) return false;
  return dot(slot->bitmap, unsigned(r), unsigned(c));
}

// The glyph of the Amiga's font: each dot sampled near the top of its square; none as
// rasterise gives none.
std::optional<Glyph> sample_amiga(FT_Face face, const FontWanted& want, int baseline,
                                  uint32_t cp, Why& why) {
  Glyph g(size_t(want.height), 0);
  if (cp == ' ') return g;
  if (!render(face, want, cp, why)) return std::nullopt;
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < 8; ++x) {
      const int px = x * kAmigaDotWidth + kAmigaSampleX, py = y * kAmigaDotHeight;
      if (ink_at(face->glyph, baseline, px, py + kAmigaGapY)) {
        why = want.file + ": U+" + std::to_string(cp) + " is not drawn on the 8x8 grid";
        return std::nullopt;
      }
      if (ink_at(face->glyph, baseline, px, py + kAmigaSampleY))
        g[size_t(y)] |= 1u << (kMaxDots - 1 - x);
    }
  return g;
}

// The 9th column the display draws after the first 8 of `row`.
unsigned ninth_dot(int byte, unsigned row) {
  const bool repeats = byte >= 0xC0 && byte <= 0xDF;
  return repeats ? (row >> 1) & 1 : 0;
}

// Keeps the first 8 columns of a 9-dot glyph of byte `b` of `page`, after checking its
// 9th: in code page 437 exactly the display's, elsewhere blank or the 8th again (another
// code page's letters at 0xC0-0xDF are drawn with a blank 9th column). False, with `why`,
// where the 9th column is not that.
bool keep_8_columns(Glyph& g, const FontWanted& want, CodePage page, int b, Why& why) {
  for (unsigned& row : g) {
    const unsigned ninth = row & 1;
    const bool fits = page == CodePage::Cp437 ? ninth == ninth_dot(b, row)
                                              : ninth == 0 || ninth == ((row >> 1) & 1);
    if (want.dots == 9 && !fits) {
      why = want.file + ": 9th column of byte " + std::to_string(b) + " is not the display's";
      return false;
    }
    row >>= 1;
  }
  return true;
}

// The baseline row of a face sized for `want`, or none with `why`.
std::optional<int> baseline_of(FT_Face face, const FontWanted& want, Why& why) {
  if (want.dots != kAmigaDots) return size_face(face, want, why);
  if (FT_Set_Pixel_Sizes(face, 0, kAmigaPpem)) {
    why = want.file + ": cannot set the size";
    return std::nullopt;
  }
  return int(face->ascender * long(kAmigaPpem) / face->units_per_EM);
}

// The glyphs of every code page `want` is made for, from an opened face; none with `why`.
std::optional<std::vector<PageGlyphs>> glyphs_of(FT_Face face, const FontWanted& want,
                                                 Why& why) {
  const bool amiga = want.dots == kAmigaDots;
  const std::optional<int> found = baseline_of(face, want, why);
  if (!found) return std::nullopt;
  const int baseline = *found;
  std::vector<PageGlyphs> pages;
  for (const CodePageName& name : kCodePageNames) {
    if (amiga && name.page != CodePage::Latin1) continue;
    PageGlyphs p;
    for (int b = 0; b < kGlyphs; ++b) {
      const uint32_t cp = code_page_point(name.page, uint8_t(b));
      std::optional<Glyph> g = amiga ? sample_amiga(face, want, baseline, cp, why)
                                     : rasterise(face, want, baseline, cp, why);
      if (!why.empty()) return std::nullopt;
      if (!g && (amiga || name.page != CodePage::Cp437)) {
        p.lacks.push_back(true);
        g = amiga ? Glyph(size_t(want.height), 0) : pages[0].glyphs[size_t(b)];
      } else if (!g) {
        why = want.file + ": no glyph for byte " + std::to_string(b);
        return std::nullopt;
      } else {
        p.lacks.push_back(false);
        if (!amiga && !keep_8_columns(*g, want, name.page, b, why)) return std::nullopt;
      }
      if (amiga)
        for (unsigned& row : *g) row >>= 1;
      p.glyphs.push_back(*g);
    }
    pages.push_back(p);
  }
  return pages;
}

// The font of `want`, or none with `why`.
std::optional<std::vector<PageGlyphs>> load_font(FT_Library lib, const FontWanted& want,
                                                 Why& why) {
  FT_Face face;
  if (FT_New_Face(lib, want.file.c_str(), 0, &face)) {
    why = want.file + ": cannot open";
    return std::nullopt;
  }
  std::optional<std::vector<PageGlyphs>> pages = glyphs_of(face, want, why);
  FT_Done_Face(face);
  return pages;
}

void write_glyphs(std::ofstream& out, const FontWanted& want, const PageGlyphs& p) {
  char hex[8];
  for (int b = 0; b < kGlyphs; ++b) {
    out << "    {";
    for (int r = 0; r < want.height; ++r) {
      std::snprintf(hex, sizeof hex, "0x%02X", p.glyphs[size_t(b)][size_t(r)]);
      out << (r ? ", " : "") << hex;
    }
    std::snprintf(hex, sizeof hex, "%02X", b);
    out << "},  // " << hex << "\n";
  }
}

void write_lacks(std::ofstream& out, const PageGlyphs& p) {
  for (int b = 0; b < kGlyphs; b += 32) {
    out << "    ";
    for (int k = b; k < b + 32; ++k) out << (p.lacks[size_t(k)] ? "1," : "0,");
    out << "\n";
  }
}

void write_font(std::ofstream& out, const FontWanted& want, const std::vector<PageGlyphs>& pages) {
  const std::string h = std::to_string(want.height);
  if (want.dots == kAmigaDots) {
    out << "\nconst uint8_t " << want.name << "[256][" << h << "] = {\n";
    write_glyphs(out, want, pages[0]);
    out << "};\nconst bool " << want.name << "Lacks[256] = {\n";
    write_lacks(out, pages[0]);
    out << "};\n";
    return;
  }
  out << "\nconst uint8_t " << want.name << "[kCodePageCount][256][" << h << "] = {\n";
  for (size_t i = 0; i < pages.size(); ++i) {
    out << "  {  // " << kCodePageNames[i].name << "\n";
    write_glyphs(out, want, pages[i]);
    out << "  },\n";
  }
  out << "};\nconst bool " << want.name << "Lacks[kCodePageCount][256] = {\n";
  for (size_t i = 0; i < pages.size(); ++i) {
    out << "  {  // " << kCodePageNames[i].name << "\n";
    write_lacks(out, pages[i]);
    out << "  },\n";
  }
  out << "};\n";
}

// The fonts the command line asks for; none with `why`.
std::optional<std::vector<FontWanted>> fonts_asked(int argc, char** argv, Why& why) {
  std::vector<FontWanted> wanted;
  for (int i = 2; i + 3 < argc; i += 4) {
    const std::string dots = argv[i + 3];
    FontWanted s{argv[i], argv[i + 1], std::atoi(argv[i + 2]),
               dots == "amiga" ? kAmigaDots : std::atoi(dots.c_str())};
    const bool fits = s.dots == kAmigaDots ? s.height == 8 : s.dots == 8 || s.dots == 9;
    if (s.height < 1 || s.height > 32 || !fits) {
      why = "bad height or dots for " + s.name;
      return std::nullopt;
    }
    wanted.push_back(s);
  }
  if (wanted.empty() || (argc - 2) % 4 != 0) {
    why = "usage: zrx_font_gen OUT.cpp NAME FILE.ttf HEIGHT DOTS...";
    return std::nullopt;
  }
  return wanted;
}

}  // namespace

int main(int argc, char** argv) {
  Why why;
  const std::optional<std::vector<FontWanted>> asked = fonts_asked(argc, argv, why);
  if (!asked) return fail(why);
  const std::vector<FontWanted>& wanted = *asked;
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return fail("cannot start FreeType");
  std::vector<std::vector<PageGlyphs>> fonts;
  for (const FontWanted& s : wanted) {
    std::optional<std::vector<PageGlyphs>> font = load_font(lib, s, why);
    if (!font) break;
    fonts.push_back(std::move(*font));
  }
  FT_Done_FreeType(lib);
  if (!why.empty()) return fail(why);

  const std::string out_path = argv[1], tmp = out_path + ".tmp";
  std::ofstream out(tmp);
  out << "// Generated by zrx_font_gen from the fonts of the fonts-pc package (CC BY-SA 4.0)\n"
         "// and of the fonts-amiga package (OFL 1.1); not to be edited.\n"
         "#include \"image/font_tables.h\"\n";
  for (size_t i = 0; i < wanted.size(); ++i) write_font(out, wanted[i], fonts[i]);
  out.close();
  if (!out || std::rename(tmp.c_str(), out_path.c_str()) != 0)
    return fail("cannot write " + out_path);
  return 0;
}
