// The VGA palette, the colour mode choice and the SGR builder, read back through libvterm.
#include "pc/palette.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "sgr_check.h"

namespace {

TEST(Palette, VgaColoursAreExact) {
  // Indexed by colour number, where bit 0 is blue, bit 1 green, bit 2 red and bit 3 bright. Colour
  // 6 breaks the pattern: it is brown, AA5500, with its green halved, and not AAAA00.
  const uint32_t kHex[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int c = 0; c < 16; ++c) {
    // The narrowing keeps the low eight bits, so 0xAA5500 shifted by 8 is 0xAA55 and leaves 0x55
    // for green.
    Rgb want{uint8_t(kHex[c] >> 16), uint8_t(kHex[c] >> 8), uint8_t(kHex[c])};
    EXPECT_EQ(vga_rgb(c), want) << "colour " << c;
  }
}

TEST(Palette, XtermEntriesOfCubeAndGreyRamp) {
  // A cube entry is 16 + 36r + 6g + b with steps 0 to 5: 145 is 16 + 108 + 18 + 3, step 3 in each
  // channel, which is 175 or 0xAF. Greys start at 232, so 240 is 8 + 10*8 = 88, or 0x58.
  struct Case { int index; uint32_t hex; } cases[] = {
      {16, 0x000000}, {19, 0x0000AF}, {196, 0xFF0000}, {145, 0xAFAFAF},
      {231, 0xFFFFFF}, {232, 0x080808}, {240, 0x585858}, {255, 0xEEEEEE},
  };
  for (auto [index, hex] : cases) {
    Rgb want{uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex)};
    EXPECT_EQ(xterm_rgb(index), want) << "entry " << index;
  }
}

// The squared distance orders colours just as the real one does, so no root is needed.
int distance2(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

TEST(Palette, Nearest256EntriesAvoidTheThemeColours) {
  // Worked out by hand from the cube levels 0,95,135,175,215,255 and greys 8+10n.
  const int kWant[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(vga_to_256(c), kWant[c]) << "colour " << c;
    int d = distance2(xterm_rgb(vga_to_256(c)), vga_rgb(c));
    // Starts at 16 because terminal themes may redefine the first sixteen entries. Ties pass here,
    // and the list above settles which entry is wanted. For colour 7, at 170 per channel, grey 248
    // is 168 and gives 3*4 = 12, while cube entry 145 is 175 and gives 75.
    for (int i = 16; i < 256; ++i)
      ASSERT_GE(distance2(xterm_rgb(i), vga_rgb(c)), d) << "colour " << c << " entry " << i;
  }
}

TEST(Palette, AnsiNumbersSwapBlueAndRed) {
  // Bits 0 and 2 change places and green stays: 1 becomes 4, 3 becomes 6. The mask below drops the
  // bright bit, so 9 also gives 4.
  const int kWant[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(vga_to_ansi(c), kWant[c & 7]) << "colour " << c;
}

TEST(Palette, ColourModeFromEnvironment) {
  // COLORTERM wins over TERM when it names 24-bit colour. Other values, such as "yes", leave the
  // decision to TERM.
  struct Case { const char* colorterm; const char* term; ColorMode want; } cases[] = {
      {"truecolor", "xterm", ColorMode::Truecolor},
      {"24bit", nullptr, ColorMode::Truecolor},
      {"truecolor", "xterm-256color", ColorMode::Truecolor},
      {nullptr, "xterm-256color", ColorMode::Colors256},
      {"", "screen-256color", ColorMode::Colors256},
      {"yes", "tmux-256color", ColorMode::Colors256},
      {nullptr, "xterm", ColorMode::Colors16},
      {nullptr, "linux", ColorMode::Colors16},
      {"", "", ColorMode::Colors16},
      {nullptr, nullptr, ColorMode::Colors16},
  };
  for (auto& c : cases)
    EXPECT_EQ(color_mode_from_env(c.colorterm, c.term), c.want)
        << (c.colorterm ? c.colorterm : "(unset)") << " / " << (c.term ? c.term : "(unset)");
}

TEST(Sgr, SendsOnlyWhatChangesInOneSequence) {
  const SgrState kUnknown{};
  const SgrState kGreyOnBlack{7, 0, 0};
  const SgrState kBlinking{7, 0, 1};
  // In the attribute byte the low four bits are the foreground, the next three the background and
  // the top bit blink: 0x9E is blinking colour 14 on colour 1. From the unknown state the sequence
  // must settle everything, so nothing may be left out as unchanged.
  const SgrCase cases[] = {
      {"unknown, 24-bit", kUnknown, 0x1E, ColorMode::Truecolor,
       "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
      {"nothing changes", kGreyOnBlack, 0x07, ColorMode::Truecolor, ""},
      {"foreground only", kGreyOnBlack, 0x0C, ColorMode::Truecolor, "\x1b[38;2;255;85;85m"},
      {"background only", kGreyOnBlack, 0x67, ColorMode::Colors256, "\x1b[48;5;130m"},
      {"both, 256", kGreyOnBlack, 0x4F, ColorMode::Colors256, "\x1b[38;5;231;48;5;124m"},
      {"dark fg, 16", kGreyOnBlack, 0x01, ColorMode::Colors16, "\x1b[34m"},
      {"bright fg, 16", kGreyOnBlack, 0x0E, ColorMode::Colors16, "\x1b[93m"},
      {"background, 16", kGreyOnBlack, 0x37, ColorMode::Colors16, "\x1b[46m"},
      {"blink on", kGreyOnBlack, 0x87, ColorMode::Truecolor, "\x1b[5m"},
      {"blink off alone", kBlinking, 0x07, ColorMode::Colors16, "\x1b[25m"},
      {"blink off, fg changes", kBlinking, 0x04, ColorMode::Colors16, "\x1b[25;31m"},
      // "0;31;44" is shorter than "25;31;44".
      {"blink off, both change", kBlinking, 0x14, ColorMode::Colors16, "\x1b[0;31;44m"},
      {"no colours", kGreyOnBlack, 0x1E, ColorMode::None, ""},
      {"no colours, blink", kGreyOnBlack, 0x9E, ColorMode::None, "\x1b[5m"},
      {"no colours, unknown", kUnknown, 0x1E, ColorMode::None, "\x1b[0m"},
      // The longest there is: blink on and both sides of 16 characters.
      {"longest, 24-bit", kUnknown, 0xFF, ColorMode::Truecolor,
       "\x1b[5;38;2;255;255;255;48;2;170;170;170m"},
      {"blink off, both of 16 characters", SgrState{0, 0, 1}, 0x7F, ColorMode::Truecolor,
       "\x1b[0;38;2;255;255;255;48;2;170;170;170m"},
  };
  expect_sgr_cases(cases, false);
}

class SgrOnTerminal : public testing::TestWithParam<ColorMode> {};

// Random attribute after random attribute, each sent as the SGR change plus one glyph:
// the terminal shows every cell in exactly its attribute's colours and blink.
TEST_P(SgrOnTerminal, EveryTransitionShowsTheAttribute) {
  std::mt19937 rng(7);
  std::vector<uint8_t> attrs(20 * 80);
  for (size_t i = 0; i < attrs.size(); ++i) {
    // About one cell in four repeats the previous attribute with only blink flipped, a change that
    // purely random bytes would rarely give. The first cell has no predecessor and uses its own
    // zero.
    attrs[i] = uint8_t(rng() % 4 == 0 ? attrs[i > 0 ? i - 1 : 0] ^ 0x80 : rng());
  }
  EXPECT_EQ(sgr_run_fault(attrs, GetParam(), false), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, SgrOnTerminal,
                         testing::Values(ColorMode::Truecolor, ColorMode::Colors256,
                                         ColorMode::Colors16, ColorMode::None));

}  // namespace
