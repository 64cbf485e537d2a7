// zrx_app: the membership application form. The answers live in one record from the
// first page until the application file has been appended; then the closing screen.
#include "appform/answers.h"
#include "appform/app_file.h"
#include "appform/closing.h"
#include "appform/form.h"
#include "console/console.h"

namespace {
ApplicationAnswers answers;
}

int main() {
  console_init(Flavor::Form);
  init_answers(answers);
  fill_form(answers);
  write_application_file(answers);
  show_closing_screen();
  console_exit(0);
}
