// iCE colours in the SGR builder: bit 7 of the attribute is the bright half of the
// background instead of blink, in every colour form; without the flag nothing changes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/palette.h"
#include "vt_screen.h"

namespace {

TEST(SgrIce, BitSevenIsABrightBackground) {
  const SgrState kGreyOnBlack{7, 0, 0};
  const SgrState kBlinking{7, 0, 1};
  struct Case {
    const char* what;
    SgrState from;
    uint8_t attr;
    ColorMode mode;
    const char* want;
  } cases[] = {
      {"dark grey bg, 16", kGreyOnBlack, 0x87, ColorMode::Colors16, "\x1b[100m"},
      {"white bg, 16", kGreyOnBlack, 0xF7, ColorMode::Colors16, "\x1b[107m"},
      {"bright red bg, 16", kGreyOnBlack, 0xC7, ColorMode::Colors16, "\x1b[101m"},
      {"yellow on bright blue, 16", kGreyOnBlack, 0x9E, ColorMode::Colors16, "\x1b[93;104m"},
      {"dark bg stays dark, 16", kGreyOnBlack, 0x17, ColorMode::Colors16, "\x1b[44m"},
      {"bright cyan bg, 24-bit", kGreyOnBlack, 0xB7, ColorMode::Truecolor,
       "\x1b[48;2;85;255;255m"},
      {"white bg, 256", kGreyOnBlack, 0xF7, ColorMode::Colors256, "\x1b[48;5;231m"},
      {"blink known on goes off", kBlinking, 0x87, ColorMode::Colors16, "\x1b[25;100m"},
      {"no colours: no blink either", kGreyOnBlack, 0xF7, ColorMode::None, ""},
      {"no colours, blink known on", kBlinking, 0x8E, ColorMode::None, "\x1b[0m"},
  };
  for (const Case& c : cases) {
    std::string out;
    SgrState st = c.from;
    append_sgr(out, st, c.attr, c.mode, true);
    EXPECT_EQ(out, c.want) << c.what;
    std::string again;
    append_sgr(again, st, c.attr, c.mode, true);
    EXPECT_EQ(again, "") << c.what << ": the state did not follow";
  }
  // The same attribute without iCE still blinks on a dark background.
  std::string out;
  SgrState st = kGreyOnBlack;
  append_sgr(out, st, 0x87, ColorMode::Colors16);
  EXPECT_EQ(out, "\x1b[5m");
}

// The colour the terminal must hold for VGA colour `vga` in `mode`; "" when it does.
std::string colour_mismatch(const VTermColor& got, int vga, ColorMode mode) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&got) || VTERM_COLOR_IS_DEFAULT_BG(&got)) return "default";
  if (mode == ColorMode::Truecolor) {
    if (!VTERM_COLOR_IS_RGB(&got)) return "not RGB";
    Rgb have{got.rgb.red, got.rgb.green, got.rgb.blue};
    return have == vga_rgb(vga) ? "" : "RGB differs";
  }
  int want = mode == ColorMode::Colors256 ? vga_to_256(vga) : vga_to_ansi(vga) + (vga & 8);
  if (!VTERM_COLOR_IS_INDEXED(&got)) return "not indexed";
  return got.indexed.idx == want ? "" : "index " + std::to_string(got.indexed.idx);
}

class SgrIceOnTerminal : public testing::TestWithParam<ColorMode> {};

// Random attributes, iCE on, each sent as the SGR change plus one glyph: every cell has
// the attribute's foreground, background 0-15 from bits 4-7, and never blinks.
TEST_P(SgrIceOnTerminal, EveryTransitionShowsTheBrightBackground) {
  ColorMode mode = GetParam();
  VtScreen vt(20, 80);
  std::mt19937 rng(9);
  SgrState st;
  std::string out;
  uint8_t attrs[20 * 80];
  for (int i = 0; i < 20 * 80; ++i) {
    attrs[i] = uint8_t(rng());
    if (i % 80 == 0 && i > 0) out += "\r\n";
    append_sgr(out, st, attrs[i], mode, true);
    out += 'X';
  }
  vt.feed(out);
  for (int i = 0; i < 20 * 80; ++i) {
    VtCell got = vt.cell(i / 80 + 1, i % 80 + 1);
    int attr = attrs[i];
    ASSERT_EQ(got.ch, uint32_t('X')) << "cell " << i;
    ASSERT_EQ(colour_mismatch(got.fg, attr & 15, mode), "") << "fg, cell " << i << " " << attr;
    ASSERT_EQ(colour_mismatch(got.bg, attr >> 4, mode), "") << "bg, cell " << i << " " << attr;
    ASSERT_FALSE(got.blink) << "cell " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SgrIceOnTerminal,
                         testing::Values(ColorMode::Truecolor, ColorMode::Colors256,
                                         ColorMode::Colors16));

}  // namespace
