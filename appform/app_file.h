// The application file ZYRNOX.APP: one record of labelled lines appended per run.
#pragma once
#include <string>

#include "appform/answers.h"

// The record's bytes: the labelled lines under their conditions, CR LF line ends, then
// 80 separator bytes without a line end.
std::string build_record(const ApplicationAnswers& a);

// Appends the record to ZYRNOX.APP in the current directory. Any failure ends the program
// through the fatal-error stop.
void write_application_file(const ApplicationAnswers& a);

// write_application_file on the file at `path` (tests give a file of their own).
void append_record_to(const char* path, const ApplicationAnswers& a);
