// zrx_app: the membership application form. The answers live in one record from the
// first page until the application file has been appended; then the closing screen.
#include "appform/answers.h"
#include "appform/app_file.h"
#include "appform/closing.h"
#include "appform/fatal.h"
#include "appform/form.h"
#include "console/console.h"

int main() {
  console_init(Flavor::Form);
  ApplicationAnswers answers;
  init_answers(answers);
  fill_form(answers);
  FileCalls host;
  end_unless_appended(append_record_to(kAppFileName, answers, host));
  show_closing_screen();
  console_exit(0);
}
