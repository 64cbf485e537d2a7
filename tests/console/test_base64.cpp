// Base64 against the test vectors of RFC 4648, section 10, and bad input refused.
#include <gtest/gtest.h>

#include <string>

#include "console/base64.h"

namespace {

struct Vector {
  const char* bytes;
  const char* text;
};
// The lengths 0 to 6 meet every remainder by three: one byte over ends in "==", two bytes over in
// "=", and none over needs no padding.
constexpr Vector kVectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                               {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                               {"foobar", "Zm9vYmFy"}};

TEST(Base64, TheVectorsOfTheStandardBothWays) {
  for (const Vector& v : kVectors) {
    std::string text;
    append_base64(text, v.bytes);
    EXPECT_EQ(text, v.text);
    std::string bytes;
    EXPECT_TRUE(decode_base64(v.text, bytes));
    EXPECT_EQ(bytes, v.bytes);
  }
}

TEST(Base64, EveryByteValueComesBack) {
  std::string all;
  // The first byte is zero, so coding that stopped at a NUL would give no text at all.
  for (int b = 0; b < 256; ++b) all += char(b);
  std::string text, back;
  append_base64(text, all);
  EXPECT_EQ(text.substr(0, 8), "AAECAwQF");
  // 256 is 85 groups of three and one byte over: 0xFC 0xFD 0xFE give "/P3+", and 0xFF alone gives
  // "/w==".
  EXPECT_EQ(text.substr(text.size() - 8), "/P3+/w==");
  ASSERT_TRUE(decode_base64(text, back));
  EXPECT_EQ(back, all);
}

TEST(Base64, ACharacterOutsideTheAlphabetIsRefused) {
  std::string out;
  // A good first group does not save the text, and below a blank is not skipped.
  EXPECT_FALSE(decode_base64("Zm9v\x1b", out));
  EXPECT_FALSE(decode_base64("Zm 9v", out));
}

}  // namespace
