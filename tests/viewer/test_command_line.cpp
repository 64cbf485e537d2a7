// zyrnox's command line read through its option table: every option of the table is
// taken and listed by --help, every option --help lists is taken, the list fits 80
// columns, and the outcomes of the line that ends early.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/option_names.h"
#include "tests/support/temp_dir.h"
#include "viewer/command_line.h"

namespace {

using Outcome = CommandLine::Outcome;
using test_support::man_names_option;
using test_support::option_names;

CommandLine read(std::vector<std::string> args) {
  args.insert(args.begin(), "zyrnox");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return read_command_line(int(argv.size()), argv.data());
}

// The option's arguments with its example value.
std::vector<std::string> with_example(const ViewerOption& o) {
  const std::string name(o.name);
  if (o.value.starts_with('=')) return {name + "=" + std::string(o.example)};
  if (o.value.starts_with(' ')) return {name, std::string(o.example)};
  return {name};
}

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CommandLine, EveryOptionOfTheTableIsTakenAndListed) {
  const std::string text(options_text());
  for (const ViewerOption& o : viewer_options()) {
    if (o.name.empty()) continue;
    SCOPED_TRACE(std::string(o.name));
    std::vector<std::string> args = with_example(o);
    // The options that act in one mode only are given with it, as the manual says.
    const struct {
      std::string_view option, mode;
    } kModeOf[] = {{"--colors", "--print"}, {"--output", "--png"},   {"--9px", "--png"},
                   {"--scale", "--png"},    {"--aspect", "--png"},   {"--shuffle", "--slideshow"}};
    for (const auto& m : kModeOf)
      if (m.option == o.name) args.emplace_back(m.mode);
    args.push_back("pic.ans");
    const CommandLine cl = read(args);
    EXPECT_NE(cl.outcome, Outcome::Refused);
    EXPECT_NE(cl.outcome, Outcome::NoPlace);
    EXPECT_NE(text.find(" " + std::string(o.name) + std::string(o.value) + " "),
              std::string::npos);
  }
}

// A name --help lists is taken by the viewer's table or by the console's options: none is
// refused as unknown.
TEST(CommandLine, EveryOptionTheListNamesIsKnown) {
  const std::vector<std::string> names = option_names(options_text());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ConsoleOptions console;
    const bool console_knows = console_take_option(name + "=x", "x", console) != OptionTaken::No ||
                               console_take_option(name, "x", console) != OptionTaken::No;
    bool table_knows = false;
    for (const ViewerOption& o : viewer_options())
      table_knows = table_knows || (!o.name.empty() && (o.name == name || o.alias == name));
    EXPECT_TRUE(console_knows || table_knows);
  }
  EXPECT_GE(names.size(), viewer_options().size());
}

TEST(CommandLine, TheManualPageHasEveryOption) {
  const std::string man = test_support::read_file(ZRX_SOURCE_DIR "/man/zyrnox.1");
  ASSERT_FALSE(man.empty());
  for (const std::string& name : option_names(options_text()))
    EXPECT_TRUE(man_names_option(man, name)) << name;
  EXPECT_FALSE(man_names_option(man, "--no-such-option"));
  EXPECT_FALSE(man_names_option(man, "--make"));  // a part of --make-menu is not an entry
}

TEST(CommandLine, TheListFitsEightyColumns) {
  for (const std::string& line : lines_of(options_text())) EXPECT_LE(line.size(), 80u) << line;
}

TEST(CommandLine, RequestsAndEndings) {
  const CommandLine png = read({"--png", "--9px", "--scale=3", "--font=bios", "--output=o",
                                "--aspect", "--ice", "--columns=120", "--long", "a", "b"});
  EXPECT_EQ(png.outcome, Outcome::Run);
  EXPECT_EQ(png.req.mode, Request::Mode::Png);
  EXPECT_TRUE(png.req.png.nine_dots && png.req.png.aspect && png.req.print.ice);
  EXPECT_EQ(png.req.png.scale, 3);
  EXPECT_EQ(png.req.png.font, PcFontId::Bios);
  EXPECT_EQ(png.req.png.output_dir, "o");
  EXPECT_EQ(png.req.print.shape.columns, 120);
  EXPECT_TRUE(png.req.print.shape.long_pictures);
  ASSERT_EQ(png.req.patterns.size(), 2u);

  const CommandLine menu = read({"--make-menu", "--dos"});  // the next argument is the place
  EXPECT_EQ(menu.req.mode, Request::Mode::MakeMenu);
  EXPECT_EQ(menu.req.place, "--dos");
  EXPECT_FALSE(menu.req.print.shape.dos);

  const CommandLine dashed = read({"--", "-x.ans", "--help"});
  EXPECT_EQ(dashed.outcome, Outcome::Run);
  EXPECT_EQ(dashed.req.patterns.size(), 2u);

  // A refused value names the values its option takes; an unknown option names none.
  struct Case {
    std::vector<std::string> args;
    Outcome outcome;
    std::string arg, takes;
  };
  const Case cases[] = {
      {{"-h", "--bogus"}, Outcome::Help, "", ""},  // the options act as they are met
      {{"--bogus", "-h"}, Outcome::Refused, "--bogus", ""},
      {{"--version"}, Outcome::Version, "", ""},
      {{"-"}, Outcome::Refused, "-", ""},
      {{"--menu"}, Outcome::NoPlace, "--menu", ""},
      {{"--scale=9"}, Outcome::Refused, "--scale=9", "N must be 1 to 8"},
      {{"--scale=0"}, Outcome::Refused, "--scale=0", "N must be 1 to 8"},
      {{"--font=cga"}, Outcome::Refused, "--font=cga", "FONT must be vga, ega, bios or topaz"},
      {{"--output="}, Outcome::Refused, "--output=", "DIR must be a folder's name"},
      {{"--colors=8"}, Outcome::Refused, "--colors=8", "FORM must be 24bit, 256, 16 or none"},
      {{"--colors=bogus"}, Outcome::Refused, "--colors=bogus",
       "FORM must be 24bit, 256, 16 or none"},
      {{"--baud=100"}, Outcome::Refused, "--baud=100", "N must be 300 to 115200"},
      {{"--baud"}, Outcome::Refused, "--baud", "write --baud=N; N must be 300 to 115200"},
      {{"--columns=256"}, Outcome::Refused, "--columns=256", "N must be 80 to 255"},
      {{"--png=1"}, Outcome::Refused, "--png=1", ""},  // a switch takes no value
      {{"--idle=x"}, Outcome::Refused, "--idle=x", "MINUTES must be 0 to 1440"},
      {{"--charset=latin1"}, Outcome::Refused, "--charset=latin1",
       "CS must be cp437, utf-8 or ascii"},
      {{"--door="}, Outcome::Refused, "--door=", "FILE must be the drop file's path"},
      {{"--find=year=abc"}, Outcome::Refused, "--find=year=abc",
       "FIELD=VALUE must be author, group, title or words=TEXT; year or width=N, N-M, N- or "
       "-M; format=ansi, bin, xbin, adf, idf, tundra, pcboard or avatar"},
  };
  for (const Case& c : cases) {
    const CommandLine cl = read(c.args);
    EXPECT_EQ(cl.outcome, c.outcome) << c.args[0];
    EXPECT_EQ(cl.arg, c.arg) << c.args[0];
    EXPECT_EQ(cl.takes, c.takes) << c.args[0];
  }
}

}  // namespace
