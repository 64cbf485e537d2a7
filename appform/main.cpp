// zrx_app: the membership application form. The answers live in one record from the
// first page until the application file has been appended; then the closing screen.
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "appform/answers.h"
#include "appform/app_file.h"
#include "appform/closing.h"
#include "appform/fatal.h"
#include "appform/form.h"
#include "console/console.h"
#include "console/console_options.h"
#include "console/terminal.h"
#include "door/door.h"
#include "pc/visible_text.h"

namespace {

constexpr int kUnknownOptionStatus = 2;
constexpr const char* kVersionLine = "zrx_app 1.0 - ZyRNoX Application Form\n";
constexpr const char* kUsage =
    "usage: zrx_app [OPTION]...\n"
    "The ZyRNoX application form: your answers are appended to ZYRNOX.APP in the\n"
    "current folder.\n\n"
    "Options:\n"
    "  -h, --help      this list\n"
    "  --version       the name and version\n";

// An unknown option, or a console option's value it does not take, with those it does;
// the status the program ends with.
int bad_option(std::string_view arg) {
  const std::string takes = console_option_takes(arg);
  if (takes.empty())
    std::fprintf(stderr, "zrx_app: unknown option '%s' (zrx_app --help lists the options)\n",
                 visible_text(arg).c_str());
  else
    std::fprintf(stderr, "zrx_app: %s: %s (zrx_app --help lists the options)\n",
                 visible_text(arg).c_str(), takes.c_str());
  return kUnknownOptionStatus;
}

// What the command line asks for: the console options to run with, or, after --help,
// --version or an option refused, the status to end with at once.
struct Command {
  ConsoleOptions options;
  std::optional<int> end_status;
};

Command command_of(int argc, char** argv) {
  Command c;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      std::fputs(std::string(console_options_help()).c_str(), stdout);
      c.end_status = 0;
      return c;
    }
    if (arg == "--version") {
      std::fputs(kVersionLine, stdout);
      c.end_status = 0;
      return c;
    }
    switch (console_take_option(arg, i + 1 < argc ? argv[i + 1] : nullptr, c.options)) {
      case OptionTaken::Yes: continue;
      case OptionTaken::WithValue: ++i; continue;
      default: c.end_status = bad_option(arg); return c;
    }
  }
  return c;
}

// The form, the append and the closing screen; how the session ended. An ended session
// appends nothing.
ConsoleEnd run_form() {
  ApplicationAnswers answers;
  init_answers(answers);
  if (Ended end = fill_form(answers)) return *end;
  if (const Ended& end = console_ended()) return *end;
  FileCalls host;
  ConsoleLockWait wait;
  if (Ended end = end_unless_appended(append_record_to(kAppFileName, answers, host, wait)))
    return *end;
  show_closing_screen();
  hold_closing_screen();
  return ConsoleEnd(0);
}


// What standard output could not take (--help or --version into a full disk) is said,
// and fails the run.
int output_checked(int status) {
  const std::string problem = term_stdout_problem();
  if (problem.empty()) return status;
  std::fprintf(stderr, "zrx_app: standard output: %s\n", problem.c_str());
  return status == 0 ? 1 : status;
}

}  // namespace

// Without a display the console stops at the first thing drawn: say so, status 1.
int main(int argc, char** argv) {
  const Command command = command_of(argc, argv);
  if (command.end_status) return output_checked(*command.end_status);
  const ConsoleStart start = console_start(Flavor::Form, command.options);
  if (!start.ready()) {
    if (!start.message.empty())
      std::fprintf(stderr, "%s: %s\n", visible_text(program_invocation_short_name).c_str(),
                   visible_text(start.message).c_str());
    return start.status;
  }
  return console_close(run_form(), program_invocation_short_name);
}
