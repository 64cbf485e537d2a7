// The application form's record of answers, set to its starting values.
#include "appform/answers.h"

// The build decides the operator questions page (CMake options ZRX_EXTRA_*).
#ifndef ZRX_EXTRA_ENABLED
#define ZRX_EXTRA_ENABLED "N"
#endif
#ifndef ZRX_EXTRA_QUESTION1
#define ZRX_EXTRA_QUESTION1 "Question a Definir"
#endif
#ifndef ZRX_EXTRA_QUESTION2
#define ZRX_EXTRA_QUESTION2 "Question a Definir"
#endif
#ifndef ZRX_EXTRA_QUESTION3
#define ZRX_EXTRA_QUESTION3 "Question a Definir"
#endif

void init_answers(ApplicationAnswers& a) {
  a = ApplicationAnswers{};
  a.extra_enabled = ZRX_EXTRA_ENABLED;
  a.extra_question1 = ZRX_EXTRA_QUESTION1;
  a.extra_question2 = ZRX_EXTRA_QUESTION2;
  a.extra_question3 = ZRX_EXTRA_QUESTION3;
}
