// The application file ZYRNOX.APP: one record appended per run. The writer ends nothing
// itself; it says what came of the append, and the program decides what follows.
#pragma once

#include "appform/answers.h"
#include "appform/file_calls.h"
#include "appform/file_error.h"

inline constexpr const char* kAppFileName = "ZYRNOX.APP";

// Appends the record of `a` to the file at `path` through `sys`, after any other run
// that holds the file. The file is closed again on every way out.
AppendOutcome append_record_to(const char* path, const ApplicationAnswers& a,
                               FileCalls& sys);
