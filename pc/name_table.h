// Values chosen by name from a table, and whole numbers within bounds: the option values,
// fonts and colour modes that the programs and their files name.
#pragma once
#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>

template <class T>
struct NamedValue {
  std::string_view name;
  T value;
};

// The value `name` stands for in `table`; nothing when it names none.
template <class T, size_t N>
constexpr std::optional<T> value_named(const NamedValue<T> (&table)[N], std::string_view name) {
  for (const NamedValue<T>& entry : table)
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// `digits` as a whole number from `least` to `most`; nothing for anything else (a sign,
// a blank, no digit, more than nine digits).
inline std::optional<int> number_within(std::string_view digits, int least, int most) {
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != digits.npos)
    return std::nullopt;
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (value < least || value > most) return std::nullopt;
  return value;
}
