// zrx_app: the membership application form. The answers live in one record from the
// first page until the application file has been appended; then the closing screen.
#include <cerrno>
#include <cstdio>

#include "appform/answers.h"
#include "appform/app_file.h"
#include "appform/closing.h"
#include "appform/fatal.h"
#include "appform/form.h"
#include "console/console.h"

// Without a display the console stops at the first thing drawn: say so, status 1.
int main() {
  console_init(Flavor::Form);
  try {
    ApplicationAnswers answers;
    init_answers(answers);
    fill_form(answers);
    FileCalls host;
    ConsoleLockWait wait;
    end_unless_appended(append_record_to(kAppFileName, answers, host, wait));
    show_closing_screen();
  } catch (const ConsoleFailure& failure) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name,
                 console_fault_text(failure.fault));
    console_exit(1);
  }
  console_exit(0);
}
