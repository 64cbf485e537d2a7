// The playback clock: characters carried at N/10 a second, frames at most about 60 a
// second, and the characters of a --print stream as the paced output counts them.
#include "output/pace.h"

#include <gtest/gtest.h>

#include <string>

#include "output/paced_out.h"

namespace {

TEST(Pace, BaudValues) {
  struct Case {
    const char* text;
    std::optional<int> value;
  } cases[] = {{"300", 300},          {"2400", 2400},  {"115200", 115200}, {"299", std::nullopt},
               {"115201", std::nullopt}, {"", std::nullopt}, {"96OO", std::nullopt},
               {"-300", std::nullopt}, {"99999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(baud_named(c.text), c.value) << c.text;
}

TEST(Pace, CharactersArriveAtATenthOfTheBaudRate) {
  EXPECT_EQ(chars_carried(300, 0), 0);
  EXPECT_EQ(chars_carried(300, 1000000), 30);
  EXPECT_EQ(chars_carried(300, 33333), 0);
  EXPECT_EQ(chars_carried(300, 33334), 1);
  EXPECT_EQ(chars_carried(115200, 1000000), 11520);
  EXPECT_EQ(chars_carried(2400, 3600LL * 1000000), 240 * 3600);  // an hour, no overflow
}

// At 300 baud a frame waits for the next character (every 33.3 ms); at 115200 baud
// characters come every 87 microseconds and frames are held 1/60 s apart.
TEST(Pace, NextFrameWaitsForACharacterAndAFrame) {
  EXPECT_EQ(next_frame_us(300, 0, 0), 33334);
  EXPECT_EQ(chars_carried(300, next_frame_us(300, 5, 0)), 6);
  EXPECT_EQ(next_frame_us(115200, 100, 50000), 50000 + kFrameUs);
  EXPECT_EQ(wait_ms(1000, 1000), 0);
  EXPECT_EQ(wait_ms(1000, 1001), 1);
  EXPECT_EQ(wait_ms(1000, 17667), 17);
}

// Glyphs of one to three UTF-8 bytes and line ends count one each; SGR sequences count
// nothing and go with the characters before them.
TEST(PacedOut, CountsCharactersNotBytes) {
  const std::string text = "\x1b[0;31mA\xe2\x96\x88" "B\x1b[0m\n\xc3\xa9";
  EXPECT_EQ(paced_chars(text), 5);
  EXPECT_EQ(paced_prefix(text, 0), 7u);   // the leading sequence travels first
  EXPECT_EQ(paced_prefix(text, 1), 8u);   // "A"
  EXPECT_EQ(paced_prefix(text, 2), 11u);  // the block's three bytes
  EXPECT_EQ(paced_prefix(text, 3), 16u);  // "B" and the reset after it
  EXPECT_EQ(paced_prefix(text, 5), text.size());
  EXPECT_EQ(paced_prefix(text, 99), text.size());
}

// The bytes come out unchanged and in order, whatever the pace cut them into.
TEST(PacedOut, WritesEveryByteInOrder) {
  std::string text;
  for (int k = 0; k < 300; ++k) text += "\x1b[1;3" + std::to_string(k % 8) + "m\xe2\x96\x88";
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  PacedOut pace{115200};
  ASSERT_TRUE(write_paced(f, text, pace));
  EXPECT_EQ(pace.sent, 300);
  std::rewind(f);
  std::string back(text.size() + 1, '\0');
  back.resize(std::fread(back.data(), 1, back.size(), f));
  std::fclose(f);
  EXPECT_EQ(back, text);
}

}  // namespace
