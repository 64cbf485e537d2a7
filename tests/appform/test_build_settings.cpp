// The form's build settings (operator questions, dial-up numbers) reach the program as
// C strings: a text with the characters that CMake and make treat specially arrives
// byte for byte.
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BuildSettings, TextArrivesByteForByte) {
  EXPECT_EQ(std::string(ZRX_SETTING_PROBE), "a;b # $HOME $(X) \"q\" \\ c;");
}

}  // namespace
