// Values by name and whole numbers within bounds, as the options read them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pc/name_table.h"

namespace {

TEST(NameTable, ValuesByTheirWholeName) {
  constexpr NamedValue<int> kTable[] = {{"one", 1}, {"two", 2}, {"", 0}};
  EXPECT_EQ(value_named(kTable, "one"), 1);
  EXPECT_EQ(value_named(kTable, "two"), 2);
  EXPECT_EQ(value_named(kTable, ""), 0);
  EXPECT_EQ(value_named(kTable, "on"), std::nullopt);
  EXPECT_EQ(value_named(kTable, "ONE"), std::nullopt);
  EXPECT_EQ(value_named(kTable, "one "), std::nullopt);
}

TEST(NameTable, NumbersWithinBounds) {
  struct Case {
    std::string digits;
    std::optional<int> value;  // from 5 to 300
  };
  const Case cases[] = {
      {"5", 5},          {"300", 300},         {"0300", 300},          {"4", std::nullopt},
      {"301", std::nullopt}, {"", std::nullopt}, {"-5", std::nullopt}, {"+5", std::nullopt},
      {" 5", std::nullopt},  {"5 ", std::nullopt}, {"5x", std::nullopt}, {"0x10", std::nullopt},
      {"9999999999", std::nullopt},  // past nine digits, never read into an int
      {"000000050", 50},
  };
  for (const Case& c : cases) EXPECT_EQ(number_within(c.digits, 5, 300), c.value) << c.digits;
}

}  // namespace
