// The pages of the form in their order, from the applicant page to the operator
// questions; each is shown at most once.
#pragma once
#include "appform/answers.h"
#include "console/console.h"

// Every page the answers call for: applicant, rank selection, the pages of the chosen
// ranks, and the operator questions unless extra_enabled is "N". The session's end where
// it came before the last page was done.
[[nodiscard]] Ended fill_form(ApplicationAnswers& a);
