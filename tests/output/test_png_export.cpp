// --png over files: the PNG's name, the options a SAUCE record chooses, and whole runs
// into a folder read back with libpng: the picture's rows and cells, the saved cursor
// from one picture to the next, many pictures at once, and every failure with its one
// line while the others are still written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pc/palette.h"
#include "pc/pc.h"
#include "tests/support/png_decode.h"
#include "tests/support/temp_dir.h"
#include "tests/support/sauce_bytes.h"
#include "output/by_name.h"

namespace {

namespace fs = std::filesystem;
using test_support::DecodedPng;
using test_support::TempDir;

TEST(PngExport, FileNames) {
  const struct {
    const char *picture, *archive, *want;
  } kCases[] = {
      {"pic.ans", "", "pic.ans.png"},
      {"art/dir/PIC.ANS", "", "PIC.ANS.png"},
      {"noext", "", "noext.png"},
      {"pic.ans", "packs/art.zip", "art.zip-pic.ans.png"},
      {"dir/sub/pic.ans", "art.zip", "art.zip-dir-sub-pic.ans.png"},
      {"/abs/pic.ans", "art.zip", "art.zip-abs-pic.ans.png"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(png_file_name(c.picture, c.archive), c.want) << c.picture << " in " << c.archive;
}

SauceRecord record(std::string font, uint8_t flags) {
  SauceRecord rec;
  rec.font = std::move(font);
  rec.flags = flags;
  return rec;
}

// The command line's choice first, then the record's font name (a code page after it
// kept apart) and letter spacing (flags bits 1-2: 01 eight dots, 10 nine), then the VGA's
// 8x16 in 8-dot cells.
TEST(PngExport, OptionsFromTheRequestThenTheSauceRecord) {
  PngRequest plain, ega, nine;
  ega.font = PcFontId::Ega;
  nine.nine_dots = true;
  const struct {
    const char* name;
    const PngRequest& req;
    std::optional<SauceRecord> rec;
    PcFontId font;
    bool nine_dots, ice;
  } kCases[] = {
      {"no record", plain, std::nullopt, PcFontId::Vga, false, false},
      {"IBM VGA, 9-dot spacing", plain, record("IBM VGA", 0x04), PcFontId::Vga, true, false},
      {"IBM VGA 437, 8-dot spacing", plain, record("IBM VGA 437", 0x02), PcFontId::Vga, false, false},
      {"IBM EGA", plain, record("IBM EGA", 0), PcFontId::Ega, false, false},
      {"IBM VGA50: the 8x8 font", plain, record("IBM VGA50", 0), PcFontId::Bios, false, false},
      {"IBM EGA43: the 8x8 font", plain, record("IBM EGA43 437", 0), PcFontId::Bios, false, false},
      {"IBM EGA 850: the EGA's font", plain, record("IBM EGA 850", 0), PcFontId::Ega, false, false},
      {"IBM VGA25G as VGA", plain, record("IBM VGA25G", 0), PcFontId::Vga, false, false},
      {"an Amiga font: Topaz", plain, record("Amiga Topaz 1", 0), PcFontId::Topaz, false, false},
      {"Amiga fonts without a package: Topaz", plain, record("Amiga MicroKnight+", 0),
       PcFontId::Topaz, false, false},
      {"C64 fonts are not ours", plain, record("C64 PETSCII shifted", 0), PcFontId::Vga, false,
       false},
      {"spacing 11 says nothing", plain, record("", 0x06), PcFontId::Vga, false, false},
      {"iCE flag", plain, record("", 0x01), PcFontId::Vga, false, true},
      {"--font wins over the name", ega, record("IBM VGA50", 0), PcFontId::Ega, false, false},
      {"--9px wins over 8-dot spacing", nine, record("IBM VGA", 0x02), PcFontId::Vga, true, false},
  };
  for (const auto& c : kCases) {
    const ImageOptions opt = image_options_for(c.req, c.rec);
    EXPECT_EQ(opt.font, c.font) << c.name;
    EXPECT_EQ(opt.nine_dots, c.nine_dots) << c.name;
    EXPECT_EQ(opt.ice, c.ice) << c.name;
  }
}

// A folder of pictures, and --png runs over them into an output folder beside it.
struct PngRun {
  TempDir dir{"png-export"};
  std::string out = dir.file("out");
  std::FILE* err = std::tmpfile();

  PngRun() { fs::create_directory(out); }
  ~PngRun() { std::fclose(err); }

  int run(const std::vector<std::string>& names, PngRequest req = {}) {
    if (req.output_dir.empty()) req.output_dir = out;
    std::vector<std::string> paths;
    for (const std::string& n : names) paths.push_back(dir.file(n));
    return run_png(png_inputs_of_files(paths), req, err);
  }
  std::string errors() const {
    std::rewind(err);
    std::string s;
    for (int c; (c = std::fgetc(err)) != EOF;) s += char(c);
    return s;
  }
  DecodedPng png(const std::string& name) const {
    return test_support::decode_png(test_support::read_file(out + "/" + name));
  }
};

// The pixel at the top left of cell row, col of 8x16 cells.
Rgb cell_corner(const DecodedPng& p, int row, int col) { return p.at(col * 8, row * 16); }

TEST(PngExport, WritesTheRowsThatPrintWritesInTheirColours) {
  PngRun r;
  r.dir.write("two.ans", "\x1b[44mA\n\x1b[41m\xDB\n");  // rows 0, 1 and the row below
  r.dir.write("empty.ans", "");
  sauce_test::Fields ice_flag;
  ice_flag.flags = 0x01;
  r.dir.write("ice.ans", "\x1b[5;44m \x1a" + sauce_test::record(ice_flag));
  ASSERT_EQ(r.run({"two.ans", "empty.ans", "ice.ans"}), 0) << r.errors();
  EXPECT_EQ(r.errors(), "");
  const DecodedPng two = r.png("two.ans.png");
  ASSERT_TRUE(two.ok) << two.error;
  EXPECT_EQ(two.width, 640);
  EXPECT_EQ(two.height, 2 * 16);
  EXPECT_EQ(cell_corner(two, 0, 0), vga_rgb(1));  // the A's blue background
  EXPECT_EQ(cell_corner(two, 1, 0), vga_rgb(7));  // the full block in grey
  EXPECT_EQ(cell_corner(two, 1, 1), vga_rgb(0));  // zero cells are black
  const DecodedPng empty = r.png("empty.ans.png");
  ASSERT_TRUE(empty.ok) << empty.error;
  EXPECT_EQ(empty.height, 16);
  const DecodedPng ice = r.png("ice.ans.png");
  ASSERT_TRUE(ice.ok) << ice.error;
  EXPECT_EQ(cell_corner(ice, 0, 0), vga_rgb(9));  // the record's iCE: bright blue
}

// More pictures than one batch of the encoders: each PNG is its own picture's, and the
// saved cursor goes on from each picture to the next in their order.
TEST(PngExport, ManyPicturesEachGetTheirOwnImageInOrder) {
  PngRun r;
  const int n = int(4 * std::max(1u, std::thread::hardware_concurrency()) + 3);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) {
    names.push_back("p" + std::to_string(i) + ".ans");
    // Each draws a block in its own colour where the one before saved the cursor, then
    // saves the start of the row below.
    r.dir.write(names.back(),
                "\x1b[u\x1b[3" + std::to_string(1 + i % 7) + "m\xDB\x1b[B\x1b[D\x1b[s");
  }
  ASSERT_EQ(r.run(names), 0) << r.errors();
  for (int i = 0; i < n; ++i) {
    const DecodedPng p = r.png(names[size_t(i)] + ".png");
    ASSERT_TRUE(p.ok) << names[size_t(i)] << ": " << p.error;
    ASSERT_EQ(p.height, (i + 1) * 16) << names[size_t(i)];
    const int ansi = 1 + i % 7;
    EXPECT_EQ(cell_corner(p, i, 0), vga_rgb(pc_of_ansi(ansi))) << names[size_t(i)];
  }
}

TEST(PngExport, AFolderThatCannotTakeFilesIsOneLine) {
  PngRun r;
  r.dir.write("a.ans", "A");
  r.dir.write("b.ans", "B");
  const std::string not_dir = r.dir.write("plain-file", "x");
  PngRequest req;
  for (const auto& [dir, reason] : {std::pair{not_dir, "Not a directory"},
                                    std::pair{r.dir.file("missing"), "No such file or directory"}}) {
    req.output_dir = dir;
    PngRun again;
    again.dir.write("a.ans", "A");
    again.dir.write("b.ans", "B");
    EXPECT_EQ(again.run({"a.ans", "b.ans"}, req), 1);
    EXPECT_EQ(again.errors(), "zyrnox: " + dir + ": " + reason + "\n");
  }
  EXPECT_FALSE(fs::exists(r.dir.file("missing")));
}

// A picture that cannot be read and one whose PNG is the picture itself (a link to it
// under the PNG's name) each give their line; the others are written.
TEST(PngExport, PicturesThatFailGiveALineAndTheOthersAreWritten) {
  PngRun r;
  r.dir.write("good.ans", "G");
  const std::string self = r.dir.write("self.ans", "S");
  ASSERT_EQ(link(self.c_str(), (r.out + "/self.ans.png").c_str()), 0);
  ASSERT_EQ(r.run({"missing.ans", "self.ans", "good.ans"}), 1);
  EXPECT_EQ(r.errors(), "zyrnox: " + r.dir.file("missing.ans") + ": No such file or directory\n" +
                            "zyrnox: " + self + ": its PNG " + r.out +
                            "/self.ans.png would replace the picture itself; not written\n");
  EXPECT_EQ(test_support::read_file(self), "S");
  EXPECT_TRUE(r.png("good.ans.png").ok);
  EXPECT_EQ(test_support::names_in(r.out),
            (std::vector<std::string>{"good.ans.png", "self.ans.png"}));
}

}  // namespace

namespace {

// A picture of 160 columns with a record that also names the EGA font and iCE colours:
// its PNG is 160 cells wide in the 8x14 font with a bright background; with --dos it is
// the 1994 program's 80 columns in the VGA font with blink; --columns and --long act
// with --dos too.
TEST(PngExport, WideLongAndDosPictures) {
  PngRun r;
  sauce_test::Fields f;
  f.width = 160;
  f.font = "IBM EGA";
  f.flags = 0x01;
  std::string rows;  // 3 rows of 160 cells, blinking on blue
  for (int k = 0; k < 3; ++k) rows += "\x1b[5;44m" + std::string(160, 'x');
  r.dir.write("wide.ans", rows + "\x1a" + sauce_test::record(f));
  r.dir.write("long.ans", [] {
    std::string s;
    for (int k = 0; k < 450; ++k) s += "line\n";
    return s;
  }());
  struct Case {
    const char* what;
    ShapeOptions shape;
    const char* name;
    int width, height;
    int corner;  // the colour of cell 0,0's top left pixel (its background)
  } cases[] = {
      {"the record's width, font and iCE", {}, "wide.ans", 160 * 8, 3 * 14, 9},
      {"--dos: 80 columns, VGA, blink", {std::nullopt, false, true, {}}, "wide.ans", 80 * 8, 6 * 16, 1},
      {"--dos --columns=160", {160, false, true, {}}, "wide.ans", 160 * 8, 3 * 16, 1},
      {"400 rows without --long", {}, "long.ans", 80 * 8, 400 * 16, 0},
      {"450 rows with --long", {std::nullopt, true, false, {}}, "long.ans", 80 * 8, 450 * 16, 0},
  };
  for (const Case& c : cases) {
    PngRequest req;
    req.shape = c.shape;
    ASSERT_EQ(r.run({c.name}, req), 0) << c.what << ": " << r.errors();
    const DecodedPng png = r.png(std::string(c.name) + ".png");
    ASSERT_TRUE(png.ok) << c.what << ": " << png.error;
    EXPECT_EQ(png.width, c.width) << c.what;
    EXPECT_EQ(png.height, c.height) << c.what;
    EXPECT_EQ(png.at(0, 0), vga_rgb(c.corner)) << c.what;
  }
}

// The code page and the shape: --codepage, then --font=topaz, then the record's font
// name; Topaz draws only ISO-8859-1. Flags bits 3-4 = 01 stretch as --aspect does; 10
// (square pixels) and 11 do not.
TEST(PngExport, CodePageAndShapeFromTheRequestThenTheRecord) {
  PngRequest plain, cyrillic, topaz, aspect;
  cyrillic.shape.text.code_page = CodePage::Cp866;
  topaz.font = PcFontId::Topaz;
  topaz.shape.text.topaz = true;
  aspect.aspect = true;
  const struct {
    const char* name;
    const PngRequest& req;
    std::optional<SauceRecord> rec;
    PcFontId font;
    CodePage page;
    bool aspect;
  } kCases[] = {
      {"no record", plain, std::nullopt, PcFontId::Vga, CodePage::Cp437, false},
      {"IBM VGA 866", plain, record("IBM VGA 866", 0), PcFontId::Vga, CodePage::Cp866, false},
      {"IBM EGA43 852", plain, record("IBM EGA43 852", 0), PcFontId::Bios, CodePage::Cp852, false},
      {"IBM VGA 720 has no table: 437", plain, record("IBM VGA 720", 0), PcFontId::Vga,
       CodePage::Cp437, false},
      {"Amiga Topaz 2+", plain, record("Amiga Topaz 2+", 0), PcFontId::Topaz, CodePage::Latin1,
       false},
      {"IBM VGA 819: Latin-1 in the VGA font", plain, record("IBM VGA 819", 0), PcFontId::Vga,
       CodePage::Latin1, false},
      {"--codepage over the Amiga's", cyrillic, record("Amiga Topaz 1", 0), PcFontId::Vga,
       CodePage::Cp866, false},
      {"--font=topaz over IBM VGA 866", topaz, record("IBM VGA 866", 0), PcFontId::Topaz,
       CodePage::Latin1, false},
      {"stretch", plain, record("IBM VGA", 0x08), PcFontId::Vga, CodePage::Cp437, true},
      {"square", plain, record("IBM VGA", 0x10), PcFontId::Vga, CodePage::Cp437, false},
      {"11 says nothing", plain, record("IBM VGA", 0x18), PcFontId::Vga, CodePage::Cp437, false},
      {"--aspect", aspect, record("IBM VGA", 0x10), PcFontId::Vga, CodePage::Cp437, true},
  };
  for (const auto& c : kCases) {
    const ImageOptions opt = image_options_for(c.req, c.rec);
    EXPECT_EQ(opt.font, c.font) << c.name;
    EXPECT_EQ(opt.code_page, c.page) << c.name;
    EXPECT_EQ(opt.aspect, c.aspect) << c.name;
  }
}

// The dot rows of one cell: for each pixel row of the cell's 8x`height` square, the dots
// lit in grey (bit 7 the leftmost).
std::vector<uint8_t> cell_rows(const DecodedPng& p, int col, int height) {
  std::vector<uint8_t> rows;
  for (int y = 0; y < height; ++y) {
    uint8_t bits = 0;
    for (int x = 0; x < 8; ++x) bits = uint8_t(bits << 1 | (p.at(col * 8 + x, y) == vga_rgb(7)));
    rows.push_back(bits);
  }
  return rows;
}

uint8_t dots(const char* row) {
  uint8_t b = 0;
  for (int i = 0; i < 8; ++i) b = uint8_t(b << 1 | (row[i] == '#'));
  return b;
}

// An Amiga record's picture is drawn in Topaz: ISO-8859-1 letters, each dot row of the
// Amiga's 8x8 font twice, one under the other; so is any picture with --font=topaz.
TEST(PngExport, AmigaPicturesInTopaz) {
  PngRun r;
  sauce_test::Fields amiga;
  amiga.font = "Amiga Topaz 1";
  r.dir.write("amiga.txt", "A\xE9\x1a" + sauce_test::record(amiga));
  r.dir.write("plain.txt", "A\xE9");
  ASSERT_EQ(r.run({"amiga.txt"}), 0) << r.errors();
  PngRequest topaz;
  topaz.font = PcFontId::Topaz;
  topaz.shape.text.topaz = true;
  ASSERT_EQ(r.run({"plain.txt"}, topaz), 0) << r.errors();
  const char* kA[] = {"...##...", "..####..", "..####..", ".##..##.",
                      ".######.", "##....##", "##....##", "........"};
  const char* kEAcute[] = {"....##..", "...#....", "..####..", ".##..##.",
                           ".######.", ".##.....", "..####..", "........"};
  std::vector<uint8_t> want_a, want_e;
  for (int y = 0; y < 16; ++y) {
    want_a.push_back(dots(kA[y / 2]));
    want_e.push_back(dots(kEAcute[y / 2]));
  }
  for (const char* name : {"amiga.txt.png", "plain.txt.png"}) {
    const DecodedPng png = r.png(name);
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.height, 16) << name;
    EXPECT_EQ(cell_rows(png, 0, 16), want_a) << name;
    EXPECT_EQ(cell_rows(png, 1, 16), want_e) << name;
  }
  EXPECT_EQ(r.errors(), "");
}

// A picture in code page 866 is drawn in the VGA font's Cyrillic letters: its A looks
// as the Latin A of code page 437 does, its byte 0x8F is no longer 437's Å; a byte the
// font has no glyph for (the tatweel and feh of 864) is named on standard error, once
// each, and the PNG is
// still written.
TEST(PngExport, CodePagePicturesInTheirOwnLetters) {
  PngRun r;
  sauce_test::Fields cyrillic;
  cyrillic.font = "IBM VGA 866";
  r.dir.write("ru.ans", "\x80\x8F\x1a" + sauce_test::record(cyrillic));
  r.dir.write("latin.ans", "A\x8F");
  r.dir.write("ar.ans", "\xE0\xE0 \xE1");
  ASSERT_EQ(r.run({"ru.ans", "latin.ans"}), 0) << r.errors();
  EXPECT_EQ(r.errors(), "");
  const DecodedPng ru = r.png("ru.ans.png"), latin = r.png("latin.ans.png");
  ASSERT_TRUE(ru.ok && latin.ok);
  EXPECT_EQ(cell_rows(ru, 0, 16), cell_rows(latin, 0, 16));
  EXPECT_NE(cell_rows(ru, 1, 16), cell_rows(latin, 1, 16));
  PngRequest arabic;
  arabic.shape.text.code_page = CodePage::Cp864;
  ASSERT_EQ(r.run({"ar.ans"}, arabic), 0);
  EXPECT_EQ(r.errors(), "zyrnox: " + r.dir.file("ar.ans") +
                            ": the font has no glyph for ـ ﻓ (code page 437's drawn instead)\n");
  EXPECT_TRUE(r.png("ar.ans.png").ok);
}

// A record whose aspect bits ask for the old monitor's shape gives 8x19 cells, as
// --aspect does; --dos turns the record's wish off.
TEST(PngExport, TheRecordsAspectRatioStretches) {
  PngRun r;
  sauce_test::Fields stretch;
  stretch.flags = 0x08;
  r.dir.write("tall.ans", "X\x1a" + sauce_test::record(stretch));
  ASSERT_EQ(r.run({"tall.ans"}), 0) << r.errors();
  EXPECT_EQ(r.png("tall.ans.png").height, 19);
  PngRequest dos;
  dos.shape.dos = true;
  ASSERT_EQ(r.run({"tall.ans"}, dos), 0) << r.errors();
  EXPECT_EQ(r.png("tall.ans.png").height, 16);
}

// Drawn pictures wait for encoding only up to the request's bytes of cells: with a
// budget smaller than one picture, one picture waits while the next is drawn, so each
// PNG is written before the picture two places after it is read, whatever the number of
// processors.
TEST(PngExport, TheBatchIsBoundedByTheBytesOfItsCells) {
  PngRun r;
  static const std::string kPicture = "\x1b[1;31mX\r\n";
  std::vector<PngInput> inputs;
  constexpr size_t kPictures = 6;
  std::vector<bool> written_before(kPictures, false);
  for (size_t i = 0; i < kPictures; ++i) {
    const std::string png = "p" + std::to_string(i) + ".png";
    const std::string earlier = i < 2 ? "" : r.out + "/p" + std::to_string(i - 2) + ".png";
    inputs.push_back({png, png,
                      [&written_before, i, earlier](std::string&) -> std::unique_ptr<PictureSource> {
                        written_before[i] = earlier.empty() || fs::exists(earlier);
                        return std::make_unique<MemorySource>(
                            reinterpret_cast<const uint8_t*>(kPicture.data()), kPicture.size());
                      },
                      ""});
  }
  PngRequest req;
  req.output_dir = r.out;
  req.batch_bytes = 1;
  ASSERT_EQ(run_png(inputs, req, r.err), 0) << r.errors();
  EXPECT_EQ(written_before, std::vector<bool>(kPictures, true));
  EXPECT_EQ(test_support::names_in(r.out).size(), kPictures);
}

// Two pictures whose PNGs have one name: the later one's stays, whatever the threads.
TEST(PngExport, OfTwoPicturesForOneFileTheLaterStays) {
  PngRun r;
  static const std::string kRed = "\x1b[31m\xDB", kBlue = "\x1b[34m\xDB";
  std::vector<PngInput> inputs;
  for (int k = 0; k < 8; ++k) {
    const std::string& text = k % 2 ? kBlue : kRed;
    inputs.push_back({"pic", "pic.png",
                      [&text](std::string&) -> std::unique_ptr<PictureSource> {
                        return std::make_unique<MemorySource>(
                            reinterpret_cast<const uint8_t*>(text.data()), text.size());
                      },
                      ""});
  }
  PngRequest req;
  req.output_dir = r.out;
  ASSERT_EQ(run_png(inputs, req, r.err), 0) << r.errors();
  const DecodedPng p = r.png("pic.png");
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(cell_corner(p, 0, 0), vga_rgb(1));  // blue, the last
  EXPECT_EQ(test_support::names_in(r.out), std::vector<std::string>{"pic.png"});
}

// A picture's line is said as soon as it and those before it are done, not only after
// the run: a run that a signal ends later has said the failures before it.
TEST(PngExport, ALineIsSaidBeforeTheNextPictureIsRead) {
  PngRun r;
  char* said = nullptr;
  size_t said_size = 0;
  std::FILE* err = open_memstream(&said, &said_size);
  ASSERT_NE(err, nullptr);
  std::string seen;  // what the run had said when the second picture was read
  static const std::string kPicture = "X";
  std::vector<PngInput> inputs = {
      {"gone.ans", "gone.ans.png",
       [](std::string& problem) -> std::unique_ptr<PictureSource> {
         problem = "No such file or directory";
         return nullptr;
       },
       ""},
      {"next.ans", "next.ans.png",
       [&](std::string&) -> std::unique_ptr<PictureSource> {
         std::fflush(err);
         seen.assign(said, said_size);
         return std::make_unique<MemorySource>(
             reinterpret_cast<const uint8_t*>(kPicture.data()), kPicture.size());
       },
       ""},
  };
  PngRequest req;
  req.output_dir = r.out;
  EXPECT_EQ(run_png(inputs, req, err), 1);
  std::fclose(err);
  EXPECT_EQ(seen, "zyrnox: gone.ans: No such file or directory\n");
  std::free(said);
  EXPECT_EQ(test_support::names_in(r.out), std::vector<std::string>{"next.ans.png"});
}

}  // namespace
