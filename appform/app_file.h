// The application file ZYRNOX.APP: one record appended per run. The writer ends nothing
// itself; it says what came of the append, and the program decides what follows.
#pragma once

#include "appform/answers.h"
#include "appform/file_calls.h"
#include "appform/file_error.h"
#include "appform/lock_wait.h"

inline constexpr const char* kAppFileName = "ZYRNOX.APP";

// Appends the record of `a` to the file at `path` through `sys`. While another run
// holds the file, `wait` is told and paused, up to its limit. The file is closed again
// on every way out.
//
// The file is never created through a symbolic link, and a link to an existing file is
// followed only where the kernel's protected_symlinks would follow it: in a sticky,
// world-writable folder, only a link owned by the user or by the folder's owner.
AppendOutcome append_record_to(const char* path, const ApplicationAnswers& a,
                               FileCalls& sys, LockWait& wait);
