// iCE colours in the SGR builder: bit 7 of the attribute is the bright half of the
// background instead of blink, in every colour form; without the flag nothing changes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pc/palette.h"
#include "sgr_check.h"

namespace {

TEST(SgrIce, BitSevenIsABrightBackground) {
  const SgrState kGreyOnBlack{7, 0, 0};
  const SgrState kBlinking{7, 0, 1};
  const SgrCase cases[] = {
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
  expect_sgr_cases(cases, true);
  // The same attribute without iCE still blinks on a dark background.
  std::string out;
  SgrState st = kGreyOnBlack;
  append_sgr(out, st, 0x87, ColorMode::Colors16);
  EXPECT_EQ(out, "\x1b[5m");
}

class SgrIceOnTerminal : public testing::TestWithParam<ColorMode> {};

// Random attributes, iCE on, each sent as the SGR change plus one glyph: every cell has
// the attribute's foreground, background 0-15 from bits 4-7, and never blinks.
TEST_P(SgrIceOnTerminal, EveryTransitionShowsTheBrightBackground) {
  std::mt19937 rng(9);
  std::vector<uint8_t> attrs(20 * 80);
  for (uint8_t& a : attrs) a = uint8_t(rng());
  EXPECT_EQ(sgr_run_fault(attrs, GetParam(), true), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, SgrIceOnTerminal,
                         testing::Values(ColorMode::Truecolor, ColorMode::Colors256,
                                         ColorMode::Colors16));

}  // namespace
