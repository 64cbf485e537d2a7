// shot_form OUT.png: the form's first page with its first answers typed.
#include "appform/answers.h"
#include "appform/form.h"
#include "tests/pictures/shot.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: shot_form OUT.png\n", stderr);
    return 2;
  }
  ApplicationAnswers answers;
  return shots::shot(argv[1], Flavor::Form, {"Jean\rTarnwolf\r514)555-0199\r1976-03-14\r"}, [&] {
    init_answers(answers);
    static_cast<void>(fill_form(answers));  // the keys run out at the fifth answer
  });
}
