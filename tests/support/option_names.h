// The option names a --help list shows, and whether a manual page has an entry for one:
// what keeps a program's list, its parser and its manual page in step.
#pragma once
#include <cctype>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Every "-x" or "--name" at the start of a line of `help` (after blanks), without a value
// ("=VALUE") or a trailing comma: "  -h, --help" gives "-h" and "--help".
inline std::vector<std::string> option_names(std::string_view help) {
  std::vector<std::string> names;
  std::istringstream lines{std::string(help)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    for (std::string w; words >> w && w.starts_with('-');) {
      if (w.ends_with(',')) w.pop_back();
      names.push_back(w.substr(0, w.find_first_of("=[")));
    }
  }
  return names;
}

// Whether a line of the manual page `man` that starts with a font request (.B, .BI, .BR)
// names the option `name`, its hyphens written "\-" as roff wants them.
inline bool man_names_option(const std::string& man, std::string_view name) {
  std::string roff;
  for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
  std::istringstream lines(man);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(".B")) continue;
    for (size_t at = line.find(roff); at != std::string::npos; at = line.find(roff, at + 1)) {
      const size_t end = at + roff.size();
      const bool whole = end == line.size() || !(std::isalnum(uint8_t(line[end])) ||
                                                  line.compare(end, 2, "\\-") == 0);
      const bool starts = at == 0 || line[at - 1] == ' ' || line[at - 1] == '"';
      if (whole && starts) return true;
    }
  }
  return false;
}

}  // namespace test_support
