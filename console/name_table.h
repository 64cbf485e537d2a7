// Values chosen by name from a table: the option values, fonts and colour modes that
// the programs and their files name.
#pragma once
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
