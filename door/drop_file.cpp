// The three drop file layouts, each a table of the lines that matter.
#include "door/drop_file.h"

#include <algorithm>

#include <array>
#include <cctype>
#include <optional>

namespace {

constexpr int kMaxLines = 64;  // the longest layout has 52
constexpr long kNumberLimit = 999999999;

struct Lines {
  std::array<std::string_view, kMaxLines> at{};  // at[n]: line n, counted from 1
  int count = 0;
  std::string_view operator[](int n) const { return n >= 1 && n <= count ? at[n] : ""; }
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

Lines split(std::string_view text) {
  Lines l;
  while (!text.empty() && l.count + 1 < kMaxLines) {
    size_t end = text.find('\n');
    l.at[++l.count] = trim(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return l;
}

// The number a line starts with; nothing when it starts with no digit.
std::optional<int> number(std::string_view s) {
  bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  if (s.empty() || !std::isdigit(static_cast<unsigned char>(s.front()))) return std::nullopt;
  long v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    v = v * 10 + (c - '0');
    if (v > kNumberLimit) v = kNumberLimit;  // larger numbers saturate
  }
  return static_cast<int>(negative ? -v : v);
}

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool equal_nocase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && starts_with_nocase(a, b);
}

// "COM1:" or "COM0": the port number, or nothing.
std::optional<int> com_port(std::string_view s) {
  if (!starts_with_nocase(s, "COM")) return std::nullopt;
  return number(s.substr(3));
}

std::string_view base_name(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// DORINFOn.DEF: node n (1-9, or A-Z for 10 and up); DORINFO.DEF is node 1.
std::optional<int> dorinfo_node(std::string_view name) {
  if (!starts_with_nocase(name, "DORINFO")) return std::nullopt;
  std::string_view rest = name.substr(7);
  if (equal_nocase(rest, ".DEF")) return 1;
  if (rest.size() != 5 || !equal_nocase(rest.substr(1), ".DEF")) return std::nullopt;
  unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(rest[0])));
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return std::nullopt;
}

std::optional<DropKind> kind_by_name(std::string_view name) {
  if (equal_nocase(name, "DOOR32.SYS")) return DropKind::Door32;
  if (equal_nocase(name, "DOOR.SYS")) return DropKind::DoorSys;
  if (dorinfo_node(name)) return DropKind::DorInfo;
  return std::nullopt;
}

// Under another name: DOOR.SYS starts with its port "COMn:", DOOR32.SYS with a comm type
// 0-2 and a handle, DORINFO with the board's name and has its port on line 4.
std::optional<DropKind> kind_by_content(const Lines& l) {
  if (com_port(l[1]) && l[1].back() == ':') return DropKind::DoorSys;
  if (l[1].size() == 1 && l[1][0] >= '0' && l[1][0] <= '2' && number(l[2])) return DropKind::Door32;
  if (com_port(l[4])) return DropKind::DorInfo;
  return std::nullopt;
}

// Minutes left as the file gives them: -1 where it does not say; a negative figure is no
// time left, not a call without a limit.
int minutes_left_of(std::optional<int> minutes) {
  return minutes ? std::max(*minutes, 0) : -1;
}

void read_door32(const Lines& l, DropResult& r) {
  static constexpr DropComm kComm[] = {DropComm::Local, DropComm::Serial, DropComm::Socket};
  std::optional<int> type = number(l[1]);
  if (!type || *type < 0 || *type > 2) {
    r.error = "DOOR32.SYS: line 1 is no comm type (0, 1 or 2)";
    return;
  }
  r.file.comm = kComm[*type];
  r.file.handle = number(l[2]).value_or(-1);
  if (r.file.comm == DropComm::Socket && r.file.handle < 0) {
    r.error = "DOOR32.SYS: line 2 is no socket handle";
    return;
  }
  r.file.minutes_left = minutes_left_of(number(l[9]));
  r.file.ansi = number(l[10]).value_or(1) != 0;
  r.file.node = number(l[11]).value_or(1);
  r.ok = true;
}

void read_door_sys(const Lines& l, DropResult& r) {
  r.file.node = number(l[4]).value_or(1);
  std::optional<int> minutes = number(l[19]);
  if (!minutes) {
    std::optional<int> seconds = number(l[18]);
    if (seconds) minutes = *seconds / 60;
  }
  r.file.minutes_left = minutes_left_of(minutes);
  r.file.ansi = !(equal_nocase(l[20], "NG") || equal_nocase(l[20], "7E"));
  r.ok = true;
}

void read_dorinfo(const Lines& l, std::string_view name, DropResult& r) {
  r.file.node = dorinfo_node(name).value_or(1);
  r.file.ansi = number(l[10]).value_or(1) != 0;
  r.file.minutes_left = minutes_left_of(number(l[12]));
  r.ok = true;
}

}  // namespace

DropResult drop_parse(std::string_view path, std::string_view text) {
  const std::string_view name = base_name(path);
  const Lines l = split(text);
  DropResult r;
  std::optional<DropKind> kind = kind_by_name(name);
  if (!kind) kind = kind_by_content(l);
  if (!kind) {
    r.error = "not a DOOR32.SYS, DOOR.SYS or DORINFO1.DEF drop file";
    return r;
  }
  r.file.kind = *kind;
  switch (*kind) {
    case DropKind::Door32: read_door32(l, r); break;
    case DropKind::DoorSys: read_door_sys(l, r); break;
    case DropKind::DorInfo: read_dorinfo(l, name, r); break;
  }
  return r;
}
