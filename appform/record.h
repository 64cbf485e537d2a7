// The record that one run appends to the application file ZYRNOX.APP.
#pragma once
#include <string>

#include "appform/answers.h"

// The record's bytes: the labelled lines under their conditions, CR LF line ends, then
// 80 separator bytes without a line end.
std::string build_record(const ApplicationAnswers& a);
