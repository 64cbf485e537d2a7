// --print: pictures drawn by render_ansi written as UTF-8 lines with SGR colours, in each
// colour form, with iCE colours; and --print / --info over files, with their errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/pack_builder.h"
#include "tests/support/temp_dir.h"
#include "pc/pc.h"
#include "tests/support/sauce_bytes.h"
#include "picture/ansi.h"
#include "output/by_name.h"
#include "output/extras.h"
#include "picture/load_and_render.h"
#include "picture/picture.h"
#include "output/print.h"

namespace {

constexpr ColorMode kModes[] = {ColorMode::Truecolor, ColorMode::Colors256,
                                ColorMode::Colors16, ColorMode::None};
const char* const kModeNames[] = {"24bit", "256", "16", "none"};

const std::string kEnd = "\x1b[0m\n";       // every coloured line ends so
const std::string kGrey16 = "\x1b[37;40m";  // light grey on black, 16 colours

// The picture of `text` loaded and drawn as --print does, printed.
std::string print(const std::string& text, ColorMode mode, bool ice) {
  auto picture = std::make_unique<Picture>();
  PageStore page;
  PageCursor saved;
  MemorySource source(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  const RenderResult drawn = load_and_render(source, *picture, page, saved);
  std::string out;
  append_print_picture(out, page.view(), drawn.max_row, mode, ice);
  return out;
}

// Which rows are written, the blanks at the ends of lines and the glyphs: 16 colours and
// plain text.
struct LayoutCase {
  const char* name;
  std::string text, want16, want_plain;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

const LayoutCase kLayout[] = {
    {"empty text", "", "", ""},
    {"a lone line feed", "\n", kEnd, "\n"},
    {"last line without a line feed", "Hi", kGrey16 + "Hi" + kEnd, "Hi\n"},
    {"through the row of the last line feed", "A\nB\n",
     kGrey16 + "A" + kEnd + kGrey16 + "B" + kEnd, "A\nB\n"},
    {"empty rows the file reached are written", "A\n\n\nB\n\n\n",
     kGrey16 + "A" + kEnd + kEnd + kEnd + kGrey16 + "B" + kEnd + kEnd + kEnd,
     "A\n\n\nB\n\n\n"},
    {"black blanks at the end left out, coloured ones kept", "\x1b[44mX  \x1b[40m  \n",
     "\x1b[37;44mX  " + kEnd, "X\n"},
    {"blanks at the start kept", "   X\n", kGrey16 + "   X" + kEnd, "   X\n"},
    {"zero cells are black blanks; a row drawn past the cursor's row is written",
     "\x1b[1;90HX", kEnd + "\x1b[30;40m         \x1b[37mX" + kEnd, "\n         X\n"},
    {"erased characters keep their background", "\x1b[44mABC\x1b[1;1H\x1b[K",
     "\x1b[37;44m   " + kEnd, "\n"},
    {"glyphs of code page 437, NUL as a blank", std::string("\xDB\xB0\xFE\x01\x00!\xE1", 7),
     kGrey16 + "█░■☺ !ß" + kEnd, "█░■☺ !ß\n"},
    {"80 characters and a line feed leave an empty row", std::string(80, 'x') + "\n",
     kGrey16 + std::string(80, 'x') + kEnd + kEnd, std::string(80, 'x') + "\n\n"},
    {"every line starts from the reset state", "\x1b[1;31mA\nB",
     "\x1b[91;40mA" + kEnd + "\x1b[91;40mB" + kEnd, "A\nB\n"},
};

class PrintLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(PrintLayout, RowsBlanksAndGlyphs) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(print(c.text, ColorMode::Colors16, false), c.want16);
  EXPECT_EQ(print(c.text, ColorMode::None, false), c.want_plain);
  EXPECT_EQ(print(c.text, ColorMode::None, true), c.want_plain) << "iCE changes no text";
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintLayout, testing::ValuesIn(kLayout));

// The colours of each form, with and without iCE.
struct ColourCase {
  const char* name;
  std::string text;
  bool ice;
  std::string want[4];  // 24-bit, 256, 16, none; each before its line end
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name << (c.ice ? " (iCE)" : ""); }

const ColourCase kColours[] = {
    {"bold yellow on blue",
     "\x1b[1;33;44mZ",
     false,
     {"\x1b[38;2;255;255;85;48;2;0;0;170mZ", "\x1b[38;5;227;48;5;19mZ", "\x1b[93;44mZ", "Z"}},
    {"colour changes inside a row",
     "A\x1b[32mB\x1b[42mC",
     false,
     {"\x1b[38;2;170;170;170;48;2;0;0;0mA\x1b[38;2;0;170;0mB\x1b[48;2;0;170;0mC",
      "\x1b[38;5;248;48;5;16mA\x1b[38;5;34mB\x1b[48;5;34mC", "\x1b[37;40mA\x1b[32mB\x1b[42mC",
      "ABC"}},
    {"blink",
     "\x1b[5;31mZ",
     false,
     {"\x1b[5;38;2;170;0;0;48;2;0;0;0mZ", "\x1b[5;38;5;124;48;5;16mZ", "\x1b[5;31;40mZ", "Z"}},
    {"blink bit as a bright background",
     "\x1b[5;31mZ",
     true,
     {"\x1b[38;2;170;0;0;48;2;85;85;85mZ", "\x1b[38;5;124;48;5;240mZ", "\x1b[31;100mZ", "Z"}},
    {"bright white background",
     "\x1b[5;47;30mZ",
     true,
     {"\x1b[38;2;0;0;0;48;2;255;255;255mZ", "\x1b[38;5;16;48;5;231mZ", "\x1b[30;107mZ", "Z"}},
    {"a blinking blank at the end is no black blank",
     "\x1b[5m  ",
     false,
     {"\x1b[5;38;2;170;170;170;48;2;0;0;0m  ", "\x1b[5;38;5;248;48;5;16m  ",
      "\x1b[5;37;40m  ", ""}},
    {"nor is it with iCE",
     "\x1b[5m  ",
     true,
     {"\x1b[38;2;170;170;170;48;2;85;85;85m  ", "\x1b[38;5;248;48;5;240m  ",
      "\x1b[37;100m  ", ""}},
};

class PrintColours : public testing::TestWithParam<ColourCase> {};

TEST_P(PrintColours, EachForm) {
  const ColourCase& c = GetParam();
  for (int m = 0; m < 4; ++m) {
    std::string end = kModes[m] == ColorMode::None ? "\n" : kEnd;
    EXPECT_EQ(print(c.text, kModes[m], c.ice), c.want[m] + end) << kModeNames[m];
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintColours, testing::ValuesIn(kColours));

TEST(PrintRows, NeverPastTheLastRowOfThePage) {
  std::string out = print("A" + std::string(450, '\n') + "B", ColorMode::None, false);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), kVirtualRows);
  EXPECT_EQ(out.substr(0, 2), "A\n");
  // The last row of the page is written whole, even when it is full.
  std::vector<uint8_t> cells(kVirtualBytes, 0);
  const PageView page{cells.data(), kCols, kVirtualRows};
  for (int c = 0; c < kCols; ++c) cells[cell_offset(kVirtualRows - 1, c)] = 'z';
  EXPECT_EQ(print_last_row(page, 0), kVirtualRows - 1);
  EXPECT_EQ(print_last_row(page, 30000), kVirtualRows - 1);
  std::string row;
  append_print_row(row, cells.data() + cell_offset(kVirtualRows - 1, 0), ColorMode::None, false);
  EXPECT_EQ(row, std::string(80, 'z') + "\n");
}

TEST(PrintOptionsNames, ColourForms) {
  struct Case {
    const char* name;
    std::optional<ColorMode> want;
  } cases[] = {
      {"24bit", ColorMode::Truecolor}, {"256", ColorMode::Colors256},
      {"16", ColorMode::Colors16},     {"none", ColorMode::None},
      {"", std::nullopt},              {"24BIT", std::nullopt},
      {"truecolor", std::nullopt},     {"16 ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(color_mode_named(c.name), c.want) << c.name;
}

// Files in a fresh folder, and what the runs write to their two streams.
class PrintFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    out_ = std::tmpfile();
    err_ = std::tmpfile();
  }
  void TearDown() override {
    std::fclose(out_);
    std::fclose(err_);
  }
  std::string write(const std::string& name, const std::string& bytes) const {
    return dir_.write(name, bytes);
  }
  static std::string contents(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s += char(c);
    return s;
  }
  int print(const std::vector<std::string>& files, PrintOptions opt) {
    return run_print(files, opt, out_, err_);
  }
  std::string out() const { return contents(out_); }
  std::string err() const { return contents(err_); }

  test_support::TempDir dir_{"zrx-print"};
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

const PrintOptions k16{ColorMode::Colors16, false, {}, 0, {}};

TEST_F(PrintFiles, AFileThatCannotBeOpenedIsReportedAndTheOthersAreWritten) {
  std::string a = write("a.ans", "A\r\n"), b = write("b.ans", "B\r\n");
  EXPECT_EQ(print({a, dir_.path() + "/missing.ans", dir_.path(), b}, k16), 1);
  EXPECT_EQ(out(), kGrey16 + "A" + kEnd + kGrey16 + "B" + kEnd);
  EXPECT_EQ(err(), "zyrnox: " + dir_.path() + "/missing.ans: No such file or directory\n" +
                       "zyrnox: " + dir_.path() + ": Is a directory\n");
}

// --long through the whole draw, from the file to the printed lines: rows past 32767,
// where a 16-bit cursor would wrap, are drawn where the text puts them, by line feeds
// and by a cursor position, and every row is printed in its place.
TEST_F(PrintFiles, LongPicturesKeepTheirRowsPast32767) {
  constexpr int kRows = 40000;
  std::string text;
  for (int r = 0; r < kRows; ++r) text += "L" + std::to_string(r) + "\r\n";
  // Up to row 35000 (from 0) and column 11; home to the top; down past row 32767 to
  // 33000 (the parameters themselves are 16-bit numbers, as in the classic page).
  text += "\x1b[5000A\x1b[11CX\x1b[2JF\x1b[32767B\x1b[233BY";
  const std::string path = write("long.ans", text);
  PrintOptions opt;
  opt.colors = ColorMode::None;
  opt.shape.long_pictures = true;
  ASSERT_EQ(print({path}, opt), 0) << err();
  std::vector<std::string> lines;
  std::istringstream in(out());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), size_t(kRows));
  EXPECT_EQ(lines[0], "F0");
  EXPECT_EQ(lines[32767], "L32767");
  EXPECT_EQ(lines[33000], "LY3000");  // at the column after the F
  EXPECT_EQ(lines[32768], "L32768");
  EXPECT_EQ(lines[35000], "L35000     X");
  EXPECT_EQ(lines[kRows - 1], "L39999");
}

TEST_F(PrintFiles, AllReadableGivesStatusZero) {
  std::string a = write("a.ans", "A\r\n");
  EXPECT_EQ(print({a, a}, k16), 0);
  EXPECT_EQ(out(), kGrey16 + "A" + kEnd + kGrey16 + "A" + kEnd);
  EXPECT_EQ(err(), "");
}

// The record behind the Ctrl-Z is not drawn; its iCE flag turns iCE on for that file
// alone, and --ice turns it on for every file.
TEST_F(PrintFiles, IceFromTheSauceRecordOrTheOption) {
  sauce_test::Fields ice;
  ice.flags = kSauceIceFlag;
  std::string art = "\x1b[5mX\r\n\x1a";
  std::string with = write("ice.ans", art + sauce_test::record(ice));
  std::string without = write("blink.ans", art + sauce_test::record(sauce_test::Fields{}));
  std::string bare = write("bare.ans", art);
  const std::string kBright = "\x1b[37;100mX" + kEnd, kBlink = "\x1b[5;37;40mX" + kEnd;
  EXPECT_EQ(print({with, without, bare}, k16), 0);
  EXPECT_EQ(out(), kBright + kBlink + kBlink);
  EXPECT_EQ(print({without, bare}, PrintOptions{ColorMode::Colors16, true, {}, 0, {}}), 0);
  EXPECT_EQ(out(), kBright + kBlink + kBlink + kBright + kBright);
}

// Without --colors the form follows COLORTERM and TERM.
TEST_F(PrintFiles, ColourFormFromTheEnvironment) {
  std::string a = write("a.ans", "\x1b[1;33mA");
  struct Saved {
    std::string name;
    std::optional<std::string> value;
  } saved[] = {{"COLORTERM", {}}, {"TERM", {}}};
  for (Saved& s : saved)
    if (const char* v = std::getenv(s.name.c_str())) s.value = v;
  setenv("COLORTERM", "truecolor", 1);
  print({a}, PrintOptions{});
  unsetenv("COLORTERM");
  setenv("TERM", "xterm-256color", 1);
  print({a}, PrintOptions{});
  setenv("TERM", "xterm", 1);  // terminfo: 8 colours, shown as the 16 SGR colours
  print({a}, PrintOptions{});
  setenv("TERM", "vt100", 1);  // terminfo: no colours
  print({a}, PrintOptions{});
  for (Saved& s : saved)
    s.value ? setenv(s.name.c_str(), s.value->c_str(), 1) : unsetenv(s.name.c_str());
  EXPECT_EQ(out(), "\x1b[38;2;255;255;85;48;2;0;0;0mA" + kEnd + "\x1b[38;5;227;48;5;16mA" +
                       kEnd + "\x1b[93;40mA" + kEnd + "A\n");
}

TEST_F(PrintFiles, InfoOfEachFile) {
  sauce_test::Fields f{"Blue Moon", "Artist", "ZyRNoX", "19960412", 80, 180, 0, 0x13, "IBM VGA"};
  std::string with = write("moon.ans", "art\x1a" + sauce_test::record(f));
  std::string without = write("plain.ans", "art\r\n");
  EXPECT_EQ(run_info({with, dir_.path() + "/gone.ans", without}, out_, err_), 1);
  EXPECT_EQ(out(),
            "File:        " + with + "\n"
            "Title:       Blue Moon\n"
            "Author:      Artist\n"
            "Group:       ZyRNoX\n"
            "Date:        1996-04-12\n"
            "Width:       80\n"
            "Height:      180\n"
            "iCE colours: yes\n"
            "Font:        IBM VGA\n"
            "Format:      ANSI, by its SAUCE record (data type 1, file type 1)\n"
            "Size:        80 x 1 cells\n"
            "Own font:    no\n"
            "Own palette: no\n"
            "\n"
            "File:        " + without + "\n"
            "no SAUCE record\n"
            "Format:      ANSI, as nothing says otherwise\n"
            "Size:        80 x 1 cells\n"
            "Own font:    no\n"
            "Own palette: no\n");
  EXPECT_EQ(err(), "zyrnox: " + dir_.path() + "/gone.ans: No such file or directory\n");
}

// The size --info gives each of several pictures, in an order where each would inherit
// rows from the one before if its page kept them: a tall picture, then shorter ones; rows
// reached by the cursor alone; a far cell; an erased row, which still holds its colour;
// and the saved cursor, which goes on from picture to picture as in the viewer.
TEST_F(PrintFiles, InfoSizesOfPicturesOneAfterAnother) {
  std::string tall;
  for (int r = 0; r < 300; ++r) tall += "row\r\n";
  const struct {
    const char* name;
    std::string bytes;
    const char* size;
  } kPictures[] = {
      {"tall.ans", tall, "80 x 300 cells"},
      // Black on black at row 201, its character then erased: a cell all zero, as never
      // drawn, and the rows the cursor reached.
      {"black.ans", "\x1b[0;30;40m\x1b[201;1Hx\x1b[D\x1b[K", "80 x 200 cells"},
      {"short.ans", "one\r\ntwo\r\n", "80 x 2 cells"},
      {"saves.ans", "\x1b[5;10H\x1b[s", "80 x 4 cells"},           // reached, not drawn
      {"far.ans", "\x1b[200Bx", "80 x 201 cells"},                 // one cell, far down
      {"erased.ans", "\x1b[44mblue\x1b[1;1H\x1b[K", "80 x 1 cells"},  // attributes stay
      {"restores.ans", "\x1b[u*", "80 x 5 cells"},                 // row 5 of the saved
      {"empty.ans", "", "80 x 0 cells"},
      {"again.ans", "A", "80 x 1 cells"},
  };
  std::vector<std::string> files;
  for (const auto& p : kPictures) files.push_back(write(p.name, p.bytes));
  ASSERT_EQ(run_info(files, out_, err_), 0);
  std::vector<std::string> sizes;
  const std::string text = out();
  for (size_t at = 0; (at = text.find("Size:        ", at)) != std::string::npos; ++at)
    sizes.push_back(text.substr(at + 13, text.find('\n', at) - at - 13));
  std::vector<std::string> want;
  for (const auto& p : kPictures) want.push_back(p.size);
  EXPECT_EQ(sizes, want);
}

// A member is read 1 MiB deep: one of exactly 1 MiB is whole, its record read; one a
// byte longer loses its record, and --info and --print say so on standard error, --info
// also in its text.
TEST_F(PrintFiles, AMemberPastOneMebibyteIsSaidToLoseItsRecord) {
  sauce_test::Fields f;
  f.title = "Edge";
  const std::string record = "\x1a" + sauce_test::record(f);
  const size_t mib = size_t(1) << 20;
  const std::string edge = std::string(mib - record.size(), ' ') + record;
  const std::string over = std::string(mib + 1 - record.size(), ' ') + record;
  const std::string zip = write(
      "big.zip", test_support::build_pack(test_support::PackForm::ZipDeflated,
                                          {{"EDGE.ANS", edge}, {"OVER.ANS", over}}));
  const std::string note =
      "zyrnox: " + zip + "/OVER.ANS: larger than 1 MiB; read only that far, without its "
      "SAUCE record\n";
  EXPECT_EQ(run_info({zip + "/EDGE.ANS", zip + "/OVER.ANS"}, out_, err_), 0);
  EXPECT_EQ(out(), "File:        " + zip + "/EDGE.ANS\n"
                   "Title:       Edge\n"
                   "Author:\n"
                   "Group:\n"
                   "Date:\n"
                   "Width:       80\n"
                   "Height:      25\n"
                   "iCE colours: no\n"
                   "Font:\n"
                   "Format:      ANSI, by its SAUCE record (data type 1, file type 1)\n"
                   "Size:        80 x 400 cells\n"
                   "Own font:    no\n"
                   "Own palette: no\n"
                   "\n"
                   "File:        " + zip + "/OVER.ANS\n"
                   "SAUCE record not read: only the first 1 MiB of the member is read\n"
                   "Format:      ANSI, as nothing says otherwise\n"
                   "Size:        80 x 400 cells\n"
                   "Own font:    no\n"
                   "Own palette: no\n");
  EXPECT_EQ(err(), note);
  EXPECT_EQ(print({zip + "/EDGE.ANS"}, k16), 0);
  EXPECT_EQ(err(), note);
  EXPECT_EQ(print({zip + "/OVER.ANS"}, k16), 0);
  EXPECT_EQ(err(), note + note);
}

// A record's font names the characters of the bytes: an Amiga font ISO-8859-1, an IBM
// font with a code page that page; --codepage chooses one for any picture, --font=topaz
// the Amiga's, and --dos goes back to code page 437.
TEST_F(PrintFiles, PicturesShowTheLettersOfTheirCodePage) {
  sauce_test::Fields amiga, cyrillic;
  amiga.font = "Amiga Topaz 1";
  cyrillic.font = "IBM VGA 866";
  const std::string latin1 = "caf\xE9 na\xEFve", russian = "\x8F\xE0\xA8\xA2\xA5\xE2";
  const std::string a = write("amiga.txt", latin1 + "\x1a" + sauce_test::record(amiga));
  const std::string ru = write("ru.ans", russian + "\x1a" + sauce_test::record(cyrillic));
  const std::string bare = write("bare.ans", russian);
  const PrintOptions none{ColorMode::None, false, {}, 0, {}};
  PrintOptions by_866 = none, dos = none, topaz = none;
  by_866.shape.text.code_page = CodePage::Cp866;
  dos.shape.dos = true;
  topaz.shape.text.topaz = true;
  EXPECT_EQ(print({a, ru, bare}, none), 0);
  EXPECT_EQ(out(), "café naïve\nПривет\nÅα¿óÑΓ\n");
  EXPECT_EQ(print({bare}, by_866), 0);
  EXPECT_EQ(print({a, ru}, dos), 0);
  EXPECT_EQ(print({bare}, topaz), 0);
  EXPECT_EQ(out(), "café naïve\nПривет\nÅα¿óÑΓ\nПривет\ncafΘ na∩ve\nÅα¿óÑΓ\n à¨¢¥â\n");
  EXPECT_EQ(err(), "");
  // A code page 437 terminal: the code page's bytes as they are, the Amiga's letters as
  // code page 437 has them.
  PrintOptions cp437 = none;
  cp437.charset = Charset::Cp437;
  const size_t before = out().size();
  EXPECT_EQ(print({ru, a}, cp437), 0);
  EXPECT_EQ(out().substr(before), russian + "\n" + "caf\x82 na\x8Bve\n");
}

// --info reads the record's texts in its code page, says what the picture's text is
// read as when that is not plain code page 437, and writes every comment line with its
// control bytes escaped.
TEST_F(PrintFiles, InfoShowsTheCodePageAndEveryComment) {
  sauce_test::Fields amiga{"Caf\xE9", "", "", "", 80, 25, 2, 0, "Amiga MicroKnight"};
  const std::string a = write("amiga.txt", "x\x1a" +
                                  sauce_test::comment_block({"premi\xE8re", "\x1b[2J\\ end"}) +
                                  sauce_test::record(amiga));
  sauce_test::Fields c64{"", "", "", "", 80, 25, 0, 0, "C64 PETSCII shifted"};
  const std::string c = write("c64.txt", "x\x1a" + sauce_test::record(c64));
  sauce_test::Fields unknown{"", "", "", "", 80, 25, 0, 0, "IBM VGA 872"};
  const std::string u = write("872.ans", "x\x1a" + sauce_test::record(unknown));
  EXPECT_EQ(run_info({a, c, u}, out_, err_), 0);
  const std::string fields = "Author:\nGroup:\nDate:\nWidth:       80\nHeight:      25\n"
                             "iCE colours: no\n";
  const std::string drawn = "Format:      ANSI, by its SAUCE record (data type 1, file type 1)\n"
                            "Size:        80 x 1 cells\nOwn font:    no\nOwn palette: no\n";
  EXPECT_EQ(out(), "File:        " + a + "\nTitle:       Café\n" + fields +
                       "Font:        Amiga MicroKnight\n"
                       "Text:        ISO-8859-1, the Amiga's\n"
                       "Comments:    première\n"
                       "             \\033[2J\\\\ end\n" + drawn +
                       "\n"
                       "File:        " + c + "\nTitle:\n" + fields +
                       "Font:        C64 PETSCII shifted\n"
                       "Text:        code page 437; drawn for the C64 PETSCII shifted font, which "
                       "cannot be shown\n" + drawn +
                       "\n"
                       "File:        " + u + "\nTitle:\n" + fields +
                       "Font:        IBM VGA 872\n" + drawn);
}

// Empty fields stand as bare labels, a date that is not eight digits as it is, and the
// bytes of the texts as their code page 437 glyphs, so no control reaches the terminal.
TEST(SauceInfo, OddFields) {
  SauceRecord r;
  r.title = "\x1b[2J\x01";
  r.author = "\xB0\xDB";
  r.date = "1996-4";
  r.tinfo1 = 65535;
  EXPECT_EQ(sauce_info_text(r),
            "Title:       ←[2J☺\n"
            "Author:      ░█\n"
            "Group:\n"
            "Date:        1996-4\n"
            "Width:       65535\n"
            "Height:      0\n"
            "iCE colours: no\n"
            "Font:\n");
}

}  // namespace
