// zyrnox --pixels in a pseudo-terminal whose answers the test plays: a kitty graphics
// terminal, a sixel terminal, one that answers without pixels and one that stays silent.
// The images the program sends are decoded and compared with what --png writes of the
// same picture, before and after a scroll key; --print --pixels likewise.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/batch_run.h"
#include "tests/e2e/door_session.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/pc_cells.h"
#include "tests/support/kitty_screen.h"
#include "tests/support/kitty_stream.h"
#include "tests/support/page_png.h"
#include "tests/support/png_decode.h"
#include "tests/support/rgb_picture.h"
#include "tests/support/shell_run.h"
#include "tests/support/sixel_decode.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::DecodedPng;
using test_support::decode_png;
using test_support::decode_sixel;

const std::string kArt = ZRX_SOURCE_DIR "/art";
constexpr int kRowPixels = 16;  // the VGA font's cells at scale 1
constexpr std::string_view kDeviceQuery = "\x1b[c";  // the last of the queries

// The answers of the terminals played: the kitty query answered OK, then the cell size
// (10x20 pixels) and the device attributes; or those of xterm -ti vt340, sixel in DA1.
const std::string kKittyAnswers = "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c";
const std::string kSixelAnswers =
    "\x1bP>|XTerm(379)\x1b\\\x1b[6;20;10t\x1b[?1;0;16S\x1b[?2;0;1000;1000S"
    "\x1b[?63;1;2;4;6;9;15;16;22;28c";

// --png of `picture` in the bundled art, decoded.
DecodedPng png_of(const std::string& picture, std::vector<std::string> extra = {},
                  const std::string& cwd = kArt) {
  test_support::TempDir out("pixels-png");
  std::vector<std::string> args = {"--png", "--output=" + out.path()};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(picture);
  const e2e::Outcome r = e2e::zyrnox_batch(cwd, args);
  EXPECT_EQ(r.status, 0) << r.err;
  return decode_png(test_support::read_file(out.file(picture + ".png")));
}

e2e::Options viewer(std::vector<std::string> args, std::vector<std::string> env = {}) {
  e2e::Options o;
  o.program = ZRX_BINARY_DIR "/zyrnox";
  o.cwd = kArt;
  o.args = std::move(args);
  o.env = std::move(env);
  o.err = e2e::Stream::Pipe;
  o.silent = true;
  return o;
}

// Rows `first`.. of the decoded image `got`, from its pixel row `from`, against rows
// `png_first`.. of `want`: the pixels that differ.
template <class Image>
int differing(const Image& got, int from, const DecodedPng& want, int png_first, int rows) {
  int wrong = 0;
  for (int y = 0; y < rows * kRowPixels; ++y)
    for (int x = 0; x < want.width; ++x) {
      const Rgb g = got.at(x, from + y);
      const Rgb w = want.at(x, png_first * kRowPixels + y);
      wrong += std::abs(g.r - w.r) > 2 || std::abs(g.g - w.g) > 2 || std::abs(g.b - w.b) > 2;
    }
  return wrong;
}

// Plays a terminal: once the queries have come, `answers` go back.
void answer_queries(e2e::Harness& h, const std::string& answers) {
  ASSERT_TRUE(h.wait_until([&] { return h.output().find(kDeviceQuery) != std::string::npos; }));
  h.send(answers);
}

TEST(PixelTerminal, WithoutPixelsTheGlyphsAndOneLineAfterTheRun) {
  const struct {
    const char* name;
    std::vector<std::string> env;
    bool silent;
    std::string why;
  } kCases[] = {
      {"a silent terminal", {}, true, "the terminal did not answer"},
      {"one that answers without images", {}, false,
       "the terminal shows no kitty graphics, sixel or iTerm2 images"},
      {"inside tmux", {"TMUX=/tmp/tmux-0/default,1,0"}, true, "tmux and screen pass no pixels on"},
      {"a kitty terminal too narrow for 640 pixels", {}, true,
       "the terminal was too small for 80 columns of pixels"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    e2e::Options o = viewer({"--pixels", "zyrnox.ans"}, c.env);
    o.silent = c.silent;
    e2e::Harness h(o);
    // Cells of 7x20 pixels: 80 columns are 560 pixels.
    if (c.why.find("small") != std::string::npos)
      answer_queries(h, "\x1b_Gi=31;OK\x1b\\\x1b[6;20;7t\x1b[?62;c");
    ASSERT_TRUE(h.wait_text("25 LiNES [zyrnox.ans]"));
    h.send_esc();
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(h.exit_code(), 0);
    EXPECT_EQ(h.err_bytes(), "zyrnox: no pixels here (" + c.why + "); the glyphs were shown\n");
    EXPECT_EQ(h.output().find("\x1b_Ga=t"), std::string::npos);
    EXPECT_EQ(h.output().find("\x1b_Ga=p"), std::string::npos);
    EXPECT_EQ(h.output().find("\x1bP0;1;0q"), std::string::npos);
  }
}

TEST(PixelTerminal, ADoorsCallerGetsTheGlyphsUnasked) {
  door_e2e::DoorOptions o;
  o.program = "zyrnox";
  o.args = {"--pixels", kArt + "/zyrnox.ans"};
  door_e2e::DoorRun run(o);
  e2e::Harness& h = run.h;
  ASSERT_TRUE(h.wait_text("LiNES"));
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.output().find("\x1b_G"), std::string::npos) << "the caller is asked nothing";
  EXPECT_NE(h.output().find("zyrnox: no pixels here (a door's caller gets the glyphs); the "
                            "glyphs were shown"),
            std::string::npos);
}

TEST(PixelTerminal, KittyGetsThePictureOnceAndAPlacementForAScroll) {
  const DecodedPng want = png_of("zyrnox.ans");
  ASSERT_TRUE(want.ok);
  e2e::Harness h(viewer({"--pixels", "zyrnox.ans"}));
  answer_queries(h, kKittyAnswers);
  // The window: a placement (p=10) of the picture's first tile, from its top.
  auto placed = [&](const std::string& y) {
    for (const auto& c : test_support::kitty_commands(h.output()))
      if (c.keys.starts_with("a=p") && c.key.at("p") == "10" && c.key.at("y") == y) return true;
    return false;
  };
  ASSERT_TRUE(h.wait_until([&] { return placed("0"); }));
  const auto commands = test_support::kitty_commands(h.output());
  std::string tile;
  for (const auto& c : commands)
    if (c.keys.starts_with("a=p") && c.key.at("p") == "10") tile = c.key.at("i");
  const DecodedPng got = decode_png(test_support::kitty_uploads(commands)[tile]);
  ASSERT_TRUE(got.ok) << got.error;
  ASSERT_EQ(got.width, want.width);
  EXPECT_EQ(differing(got, 0, want, 0, want.height / kRowPixels), 0);

  const size_t before = h.output().size();
  h.send(e2e::key::Down);
  ASSERT_TRUE(h.wait_until([&] { return placed(std::to_string(kRowPixels)); }));
  h.wait_quiet();
  const std::string key_bytes = h.output().substr(before);
  EXPECT_EQ(key_bytes.find("a=t"), std::string::npos) << "nothing uploaded again";
  EXPECT_LT(key_bytes.size(), 300u);

  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.err_bytes(), "");
  // Every image the run made is deleted with its data at the end.
  const std::string last = h.output().substr(before);
  EXPECT_NE(last.find("a=d,d=I,i=" + tile), std::string::npos);
}

// The bytes from `from` on hold an upload (a=t) of an image.
bool uploads_after(const e2e::Harness& h, size_t from) {
  return h.output().find("\x1b_Ga=t,", from) != std::string::npos;
}

TEST(PixelTerminal, TabSwitchesToTheGlyphsAndBack) {
  e2e::Harness h(viewer({"--pixels", "zyrnox.ans"}));
  answer_queries(h, kKittyAnswers);
  ASSERT_TRUE(h.wait_until([&] { return uploads_after(h, 0); }));
  h.wait_quiet();
  EXPECT_EQ(h.row_text(1).find("LiNES"), std::string::npos) << "no glyphs under the images";
  size_t mark = h.output().size();
  h.send(e2e::key::Tab);
  ASSERT_TRUE(h.wait_text("25 LiNES [zyrnox.ans]"));
  EXPECT_NE(h.output().find("a=d,d=I", mark), std::string::npos) << "the images taken away";
  mark = h.output().size();
  h.send(e2e::key::Tab);
  ASSERT_TRUE(h.wait_until([&] { return uploads_after(h, mark); }));
  h.wait_quiet();
  EXPECT_EQ(h.row_text(1).find("LiNES"), std::string::npos);
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
  EXPECT_EQ(h.err_bytes(), "");
  EXPECT_NE(h.screen_text().find("ZyRNoX ANSi Viewer"), std::string::npos)
      << "the last screen stays, in glyphs";
}

TEST(PixelTerminal, AStopTakesTheImagesAwayAndTheResumeBringsThemBack) {
  e2e::Harness h(viewer({"--pixels", "zyrnox.ans"}));
  answer_queries(h, kKittyAnswers);
  ASSERT_TRUE(h.wait_until([&] { return uploads_after(h, 0); }));
  h.wait_quiet();
  size_t mark = h.output().size();
  kill(h.pid(), SIGTSTP);
  ASSERT_TRUE(h.wait_until([&] { return h.output().find("\x1b_Ga=d,d=A", mark) != std::string::npos; }));
  mark = h.output().size();
  kill(h.pid(), SIGCONT);
  ASSERT_TRUE(h.wait_until([&] { return uploads_after(h, mark); }));
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

TEST(PixelTerminal, TheMenuIsDrawnInPixelsAndAResizeDrawsAnew) {
  // The menu's page as the PNG exporter draws it (make pictures' shot of the menu).
  test_support::TempDir dir("pixel-menu");
  std::string out;
  ASSERT_EQ(test_support::run_shell("cd '" + kArt + "' && '" ZRX_BINARY_DIR "/tests/shot_menu' '" +
                                        dir.file("menu.png") + "'",
                                    out),
            0)
      << out;
  const DecodedPng want = decode_png(test_support::read_file(dir.file("menu.png")));
  ASSERT_TRUE(want.ok);
  e2e::Harness h(viewer({"--pixels"}));
  answer_queries(h, kKittyAnswers);
  // The menu is no window of a picture: the whole frame is one image.
  auto last_upload = [&](size_t from) {
    std::string png;
    for (const auto& [id, bytes] :
         test_support::kitty_uploads(test_support::kitty_commands(h.output().substr(from))))
      png = bytes;
    return png;
  };
  ASSERT_TRUE(h.wait_until([&] { return uploads_after(h, 0); }));
  h.wait_quiet();
  const DecodedPng got = decode_png(last_upload(0));
  ASSERT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_EQ(got.rgb, want.rgb);
  // A resize draws the screen anew.
  const size_t mark = h.output().size();
  h.resize(30, 100);
  ASSERT_TRUE(h.wait_until([&] { return uploads_after(h, mark); }));
  h.wait_quiet();
  EXPECT_EQ(decode_png(last_upload(mark)).rgb, want.rgb);
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

TEST(PixelTerminal, SixelGetsTheRowsAKeyChanges) {
  const DecodedPng want = png_of("zyrnox.ans");
  ASSERT_TRUE(want.ok);
  e2e::Harness h(viewer({"--pixels", "zyrnox.ans"}));
  answer_queries(h, kSixelAnswers);
  // The n-th sixel image of the run, once it is whole.
  auto sixel = [&](size_t n, std::string& image) {
    size_t at = 0;
    for (size_t k = 0; k <= n; ++k, at += 2) {
      at = h.output().find("\x1bP0;1;0q", at);
      if (at == std::string::npos) return false;
    }
    at -= 2;
    const size_t end = h.output().find("\x1b\\", at);
    if (end == std::string::npos) return false;
    image = h.output().substr(at, end + 2 - at);
    return true;
  };
  std::string image;
  ASSERT_TRUE(h.wait_until([&] { return sixel(0, image); }));
  test_support::DecodedSixel got = decode_sixel(image);
  ASSERT_TRUE(got.ok);
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, 25 * kRowPixels) << "the status line and 24 rows of the window";
  EXPECT_EQ(differing(got, kRowPixels, want, 0, 24), 0);

  h.send(e2e::key::Down);
  ASSERT_TRUE(h.wait_until([&] { return sixel(1, image); }));
  got = decode_sixel(image);
  ASSERT_TRUE(got.ok);
  EXPECT_EQ(differing(got, kRowPixels, want, 1, 24), 0);
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

// The widths of the sixel images sent from `from` on, from their raster attributes.
std::vector<int> sixel_widths(const std::string& out, size_t from) {
  std::vector<int> widths;
  for (size_t at = out.find("\x1bP0;1;0q\"1;1;", from); at != std::string::npos;
       at = out.find("\x1bP0;1;0q\"1;1;", at + 1))
    widths.push_back(std::atoi(out.c_str() + at + 13));
  return widths;
}

// xterm and foot answer the largest image with their window's pixels, up to a limit of
// their own (xterm's maxGraphicSize, 1000x1000 unless set): asked again once the window
// grows, the answer tells whether twice the pixels fit now.
TEST(PixelTerminal, AWindowThatGrowsIsAskedAgainForTheLargestImage) {
  // Both in a window of 80x24 cells of 10x20 pixels, then of 160x50 (1600x1000 pixels,
  // room for 1280x800).
  const struct {
    const char* terminal;
    std::string answers;
    std::string answer_when_grown;
    int width_when_grown;
  } kCases[] = {
      {"foot 1.13",
       "\x1bP>|foot(1.13.1)\x1b\\\x1b[6;20;10t\x1b[4;480;800t\x1b[8;24;80t\x1b[?1;0;1024S"
       "\x1b[?2;0;800;480S\x1b[?62;4;22c",
       "\x1b[?2;0;1600;1000S\x1b[?62;4;22c", 1280},
      {"xterm -ti vt340",
       "\x1bP>|XTerm(379)\x1b\\\x1b[?1;0;1024S\x1b[?2;0;800;480S"
       "\x1b[?63;1;2;4;6;9;15;16;22;28c",
       "\x1b[?2;0;1000;1000S\x1b[?63;1;2;4;6;9;15;16;22;28c", 640},
      {"xterm -ti vt340 -xrm 'XTerm*maxGraphicSize: 2000x2000'",
       "\x1bP>|XTerm(379)\x1b\\\x1b[?1;0;1024S\x1b[?2;0;800;480S"
       "\x1b[?63;1;2;4;6;9;15;16;22;28c",
       "\x1b[?2;0;1600;1000S\x1b[?63;1;2;4;6;9;15;16;22;28c", 1280},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.terminal);
    e2e::Options o = viewer({"--pixels", "zyrnox.ans"});
    o.rows = 24, o.xpixel = 800, o.ypixel = 480;
    e2e::Harness h(o);
    answer_queries(h, c.answers);
    ASSERT_TRUE(h.wait_until([&] { return !sixel_widths(h.output(), 0).empty(); }));
    h.wait_quiet();
    EXPECT_EQ(sixel_widths(h.output(), 0).front(), 640);
    const size_t mark = h.output().size();
    h.resize(50, 160, 1600, 1000);
    ASSERT_TRUE(h.wait_until(
        [&] { return h.output().find("\x1b[?2;1;0S", mark) != std::string::npos; }));
    h.send(c.answer_when_grown);
    ASSERT_TRUE(h.wait_until([&] { return !sixel_widths(h.output(), mark).empty(); }));
    h.wait_quiet();
    EXPECT_EQ(sixel_widths(h.output(), mark).back(), c.width_when_grown);
    h.send_esc();
    ASSERT_TRUE(h.wait_exit());
    EXPECT_EQ(h.exit_code(), 0);
  }
}

// --baud in kitty: while the picture arrives only bands of rows are uploaded (the first
// frame aside), and once it has arrived the screen the stream builds shows the window's
// 24 rows exactly as --png draws them.
TEST(PixelTerminal, KittyPlaybackSendsBandsAndEndsOnTheWindow) {
  const DecodedPng want = png_of("helix.ans");
  ASSERT_TRUE(want.ok);
  const int picture_rows = want.height / kRowPixels;
  ASSERT_GT(picture_rows, 30) << "a picture that scrolls as it arrives";
  e2e::Harness h(viewer({"--pixels", "--baud=115200", "helix.ans"}));
  answer_queries(h, kKittyAnswers);
  // The window's placements (p=10 on) come once the picture has arrived.
  ASSERT_TRUE(h.wait_until([&] { return h.output().find(",p=10,") != std::string::npos; }));
  h.wait_quiet();
  const std::string out = h.output();
  const size_t window_at = out.rfind("\x1b_Ga=t", out.find(",p=10,"));
  int bands = 0, wholes = 0;
  for (const auto& [id, png] : test_support::kitty_uploads(test_support::kitty_commands(
           std::string_view(out).substr(0, window_at)))) {
    const DecodedPng image = decode_png(png);
    (image.height == 25 * kRowPixels ? wholes : bands) += 1;
  }
  EXPECT_GT(bands, 10) << "the arriving rows as bands";
  EXPECT_LT(wholes, bands) << "not a whole frame each frame";
  test_support::KittyScreen screen(want.width, 25 * kRowPixels, 20);
  screen.feed(out);
  const std::vector<Rgb> got = screen.pixels();
  // The window stands where the drawing left it: 24 rows of the picture from some row.
  int best = INT32_MAX;
  for (int top = 0; top + 24 <= picture_rows; ++top) {
    int wrong = 0;
    for (int y = 0; y < 24 * kRowPixels && wrong < best; ++y)
      for (int x = 0; x < want.width; ++x) {
        const Rgb g = got[size_t(kRowPixels + y) * size_t(want.width) + size_t(x)];
        wrong += !(g == want.at(x, top * kRowPixels + y));
      }
    best = std::min(best, wrong);
  }
  EXPECT_EQ(best, 0);
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

// xterm -ti vt340 with numColorRegisters at 256.
const std::string kSixel256Answers =
    "\x1bP>|XTerm(379)\x1b\\\x1b[6;20;10t\x1b[?1;0;256S\x1b[?2;0;1000;1000S"
    "\x1b[?63;1;2;4;6;9;15;16;22;28c";

// The run's first sixel image once it is whole, decoded; not ok when none came.
test_support::DecodedSixel first_sixel(e2e::Harness& h) {
  auto whole = [&] {
    const size_t at = h.output().find("\x1bP0;1;0q");
    return at != std::string::npos && h.output().find("\x1b\\", at) != std::string::npos;
  };
  if (!h.wait_until(whole)) return {};
  const size_t at = h.output().find("\x1bP0;1;0q");
  return decode_sixel(h.output().substr(at, h.output().find("\x1b\\", at) + 2 - at));
}

// A picture in 24-bit colours in a sixel terminal of 256 registers: the window's rows
// are the colours --png draws, not the nearest of sixteen.
TEST(PixelTerminal, SixelShowsColoursPastSixteen) {
  test_support::TempDir dir("pixels-rgb");
  dir.write("rgb.ans", test_support::rgb_picture());
  const DecodedPng want = png_of("rgb.ans", {}, dir.path());
  ASSERT_TRUE(want.ok);
  e2e::Options o = viewer({"--pixels", "rgb.ans"});
  o.cwd = dir.path();
  e2e::Harness h(o);
  answer_queries(h, kSixel256Answers);
  const test_support::DecodedSixel got = first_sixel(h);
  ASSERT_TRUE(got.ok);
  EXPECT_EQ(differing(got, kRowPixels, want, 0, 24), 0);
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

// An XBin of 80 x 25 with a palette and a 256-glyph font of its own, no colour of the
// palette a VGA one and every glyph unlike the VGA's.
std::string own_look_xbin() {
  std::string b("XBIN\x1a\x50\x00\x19\x00\x10\x03", 11);  // 80 x 25, 16 rows, palette, font
  for (int i = 0; i < 16; ++i) {
    b += char(3 + i * 3);
    b += char(60 - i * 2);
    b += char(i * 13 % 61 + 1);
  }
  for (int k = 0; k < 256 * 16; ++k) b += char((k * 97) ^ (k >> 4) * 61);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      b += char(r * 11 + c * 7);
      b += char((r * 37 + c * 5) & 0x7F);
    }
  return b;
}

// A picture's own palette and font in the viewer's pixels: the window's rows are what
// --png draws, the status line what the plain VGA look draws of the glyphs the terminal
// shows on that row once Tab has switched to them.
TEST(PixelTerminal, TheStatusLineKeepsTheVgaLookOverAPicturesOwn) {
  test_support::TempDir dir("pixels-own");
  dir.write("own.xb", own_look_xbin());
  const DecodedPng want = png_of("own.xb", {}, dir.path());
  ASSERT_TRUE(want.ok);
  ASSERT_EQ(want.height, 25 * kRowPixels);
  e2e::Options o = viewer({"--pixels", "own.xb"});
  o.cwd = dir.path();
  o.colorterm = "truecolor";  // the glyphs' colours exact, to be read back
  e2e::Harness h(o);
  answer_queries(h, kSixel256Answers);
  const test_support::DecodedSixel got = first_sixel(h);
  ASSERT_TRUE(got.ok);
  ASSERT_EQ(got.height, 25 * kRowPixels);
  EXPECT_EQ(differing(got, kRowPixels, want, 0, 24), 0);
  // The status line in glyphs, as cells: the byte of each glyph and its colours.
  h.send(e2e::key::Tab);
  ASSERT_TRUE(h.wait_text("25 LiNES [own.xb]"));
  std::vector<uint8_t> status(kRowBytes);
  for (int c = 0; c < 80; ++c) {
    const e2e::Cell cell = h.cell(1, c + 1);
    int byte = -1;
    for (int b = 0; b < 256 && byte < 0; ++b)
      if (cell.glyph == cp437_glyph(uint8_t(b)) || (b == ' ' && cell.erased)) byte = b;
    const int attr = e2e::pc_attr(cell);
    ASSERT_GE(byte, 0) << c;
    ASSERT_GE(attr, 0) << c;
    status[size_t(2 * c)] = uint8_t(byte);
    status[size_t(2 * c + 1)] = uint8_t(attr);
  }
  const DecodedPng plain = test_support::page_png(status, 1, {});
  ASSERT_TRUE(plain.ok);
  EXPECT_EQ(differing(got, 0, plain, 0, 1), 0);
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

TEST(PixelTerminal, AnItermTerminalGetsAPngOfTheScreenForEachChange) {
  const DecodedPng want = png_of("zyrnox.ans");
  ASSERT_TRUE(want.ok);
  e2e::Harness h(viewer({"--pixels", "zyrnox.ans"}));
  // WezTerm by its XTVERSION, neither kitty graphics nor sixel answered.
  answer_queries(h, "\x1bP>|WezTerm 20240203\x1b\\\x1b[6;20;10t\x1b[?62;22c");
  // The n-th image's PNG, once it is whole.
  auto image = [&](size_t n, DecodedPng& png) {
    size_t at = 0;
    for (size_t k = 0; k <= n; ++k, ++at)
      if ((at = h.output().find("\x1b]1337;File=", at)) == std::string::npos) return false;
    const size_t colon = h.output().find(':', at), bell = h.output().find('\a', at);
    if (colon == std::string::npos || bell == std::string::npos) return false;
    std::string bytes;
    if (!decode_base64(h.output().substr(colon + 1, bell - colon - 1), bytes)) return false;
    png = decode_png(bytes);
    return png.ok;
  };
  DecodedPng got;
  ASSERT_TRUE(h.wait_until([&] { return image(0, got); }));
  ASSERT_EQ(got.height, 25 * kRowPixels);
  EXPECT_EQ(differing(got, kRowPixels, want, 0, 24), 0);
  h.send(e2e::key::Down);
  ASSERT_TRUE(h.wait_until([&] { return image(1, got); }));
  EXPECT_EQ(differing(got, kRowPixels, want, 1, 24), 0);
  h.send_esc();
  ASSERT_TRUE(h.wait_exit());
  EXPECT_EQ(h.exit_code(), 0);
}

TEST(PixelPrint, EachPictureIsOneImageOfItsPng) {
  const DecodedPng logo = png_of("zyrnox.ans", {"--9px"});
  const DecodedPng night = png_of("nightsky.ans", {"--9px"});
  ASSERT_TRUE(logo.ok && night.ok);
  for (const char* how : {"sixel", "kitty", "iterm"}) {
    SCOPED_TRACE(how);
    const e2e::Outcome r = e2e::zyrnox_batch(
        kArt, {"--print", std::string("--pixels=") + how, "--9px", "zyrnox.ans", "nightsky.ans"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> images;
    const std::string_view start = how == std::string("sixel") ? "\x1bP0;1;0q"
                                   : how == std::string("kitty") ? "\x1b_Ga=T"
                                                                 : "\x1b]1337;File=";
    // Each image from its start to the next one's.
    for (size_t at = r.out.find(start); at != std::string::npos;) {
      const size_t next = r.out.find(start, at + 1);
      images.push_back(r.out.substr(at, next - at));
      at = next;
    }
    ASSERT_EQ(images.size(), 2u);
    const DecodedPng* wants[] = {&logo, &night};
    for (size_t i = 0; i < 2; ++i) {
      const DecodedPng& want = *wants[i];
      if (how == std::string("sixel")) {
        const test_support::DecodedSixel got = decode_sixel(images[i]);
        ASSERT_TRUE(got.ok);
        ASSERT_EQ(got.height, want.height);
        EXPECT_EQ(differing(got, 0, want, 0, want.height / kRowPixels), 0);
      } else {
        std::string png;
        if (how == std::string("kitty")) {
          png = test_support::kitty_uploads(test_support::kitty_commands(images[i]))[""];
        } else {
          const size_t colon = images[i].find(':'), bell = images[i].find('\a');
          ASSERT_TRUE(decode_base64(images[i].substr(colon + 1, bell - colon - 1), png));
        }
        const DecodedPng got = decode_png(png);
        ASSERT_TRUE(got.ok) << got.error;
        EXPECT_EQ(got.rgb, want.rgb);
      }
    }
  }
}

}  // namespace
