// The console options both programs take: --charset, --door and --idle.
#include "console/console_options.h"

#include <string>

#include "console/start_path.h"
#include "pc/name_table.h"

namespace {

// One day, 1440 minutes. The parser and the refusal text share this constant, so the range stated
// is the range checked.
constexpr int kMaxIdleMinutes = 24 * 60;

// Several spellings may share a value. The help and the refusal text name the spellings by hand,
// so a new charset has to be added there too.
constexpr NamedValue<Charset> kCharsets[] = {
    {"utf-8", Charset::Utf8}, {"utf8", Charset::Utf8},
    {"cp437", Charset::Cp437}, {"ibm437", Charset::Cp437},
    {"ascii", Charset::Ascii},
};

constexpr std::string_view kHelp =
    "  --charset=CS    cp437: code page 437 and ANSI-BBS colours, for a code page 437\n"
    "                  console or luit; utf-8: UTF-8; ascii: ASCII look-alikes;\n"
    "                  without it: the locale's codeset (C and POSIX: UTF-8)\n"
    "  --door FILE     run as a BBS door for the call the drop file FILE describes\n"
    "                  (DOOR32.SYS, DOOR.SYS or DORINFO1.DEF)\n"
    "  --idle=MINUTES  end after MINUTES without a key, warning a minute before\n"
    "                  (5 in a door; 0: no limit)\n";

std::optional<Charset> charset_named(std::string_view name) {
  return value_named(kCharsets, name);
}

std::optional<int> minutes_named(std::string_view text) {
  return number_within(text, 0, kMaxIdleMinutes);
}

// The value of "--name=VALUE", or nothing when `arg` is not that option.
ZRX_START_PATH std::optional<std::string_view> value_of(std::string_view arg,
                                                std::string_view name) {
  // The size test must come before the index: a bare "--idle" has no character at position 6.
  // Requiring '=' there also turns away longer names such as "--idlex=5".
  if (!arg.starts_with(name) || arg.size() <= name.size() || arg[name.size()] != '=')
    return std::nullopt;
  // "--idle=" yields an empty view rather than nullopt, so the caller still sees its option, with
  // the value missing.
  return arg.substr(name.size() + 1);
}

}  // namespace

ZRX_START_PATH OptionTaken console_take_option(std::string_view arg, const char* next,
                                               ConsoleOptions& o) {
  if (auto v = value_of(arg, "--charset")) {
    // Assigned before it is checked, so a bad name also clears a charset taken earlier.
    o.charset = charset_named(*v);
    return o.charset ? OptionTaken::Yes : OptionTaken::Bad;
  }
  if (auto v = value_of(arg, "--idle")) {
    o.idle_minutes = minutes_named(*v);
    // Tests whether a number was parsed, not its value: "--idle=0" is taken.
    return o.idle_minutes ? OptionTaken::Yes : OptionTaken::Bad;
  }
  if (auto v = value_of(arg, "--door")) {
    o.door_file = *v;
    return o.door_file.empty() ? OptionTaken::Bad : OptionTaken::Yes;
  }
  if (arg == "--door") {
    // The null test has to precede the dereference; an empty argument counts as missing.
    if (!next || !*next) return OptionTaken::Bad;
    o.door_file = next;
    return OptionTaken::WithValue;
  }
  return OptionTaken::No;
}

// Prefixes suffice because `arg` still carries its value: "--idle=2000" gives "MINUTES must be 0
// to 1440".
std::string console_option_takes(std::string_view arg) {
  if (arg.starts_with("--charset")) return "CS must be cp437, utf-8 or ascii";
  if (arg.starts_with("--idle"))
    return "MINUTES must be 0 to " + std::to_string(kMaxIdleMinutes);
  if (arg.starts_with("--door")) return "FILE must be the drop file's path";
  return "";
}

std::string_view console_options_help() { return kHelp; }
