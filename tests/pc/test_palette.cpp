// The nearest xterm 256-colour entry of any colour, against a search of the entries as
// xterm's own chart defines them (the 6x6x6 cube of levels 0, 95, 135, 175, 215, 255
// and the grey ramp 8 + 10i), asked in an order that reuses and evicts kept answers.
#include <gtest/gtest.h>

#include <vector>

#include "pc/palette.h"

namespace {

Rgb chart_entry(int index) {
  static const int kLevels[6] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const auto grey = uint8_t(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  const int i = index - 16;
  return {uint8_t(kLevels[i / 36]), uint8_t(kLevels[i / 6 % 6]), uint8_t(kLevels[i % 6])};
}

// The first entry of 16-255 at the least squared distance.
int chart_nearest(Rgb c) {
  int best = -1;
  long best_d = 0;
  for (int i = 16; i < 256; ++i) {
    const Rgb e = chart_entry(i);
    const long d = long(e.r - c.r) * (e.r - c.r) + long(e.g - c.g) * (e.g - c.g) +
                   long(e.b - c.b) * (e.b - c.b);
    if (best < 0 || d < best_d) best = i, best_d = d;
  }
  return best;
}

TEST(Palette, NearestOf256AsTheChartSaysWhateverWasAskedBefore) {
  std::vector<Rgb> colours;
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) colours.push_back({uint8_t(r), uint8_t(g), uint8_t(b)});
  // Twice over, then each colour twice in a row: answers kept, found again and pushed out.
  for (int round = 0; round < 2; ++round)
    for (Rgb c : colours)
      ASSERT_EQ(rgb_to_256(c), chart_nearest(c)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  for (Rgb c : colours) {
    ASSERT_EQ(rgb_to_256(c), chart_nearest(c));
    ASSERT_EQ(rgb_to_256(c), chart_nearest(c));
  }
  // Hand-worked: VGA brown (170, 85, 0) is nearest 130 (175, 95, 0); a mid grey 244.
  EXPECT_EQ(rgb_to_256({170, 85, 0}), 130);
  EXPECT_EQ(rgb_to_256({128, 128, 128}), 244);
}

}  // namespace
