// Checks of the SGR builder shared by the plain and the iCE colour tests: a table of
// single changes, and a run of attributes read back from a libvterm terminal.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pc/palette.h"

// One change of attribute from a known terminal state, and the bytes it takes.
struct SgrCase {
  const char* what;
  SgrState from;
  uint8_t attr;
  ColorMode mode;
  const char* want;
};

// Each case appended after other text gives exactly `want`, and the same attribute
// once more from the state it left gives nothing.
void expect_sgr_cases(std::span<const SgrCase> cases, bool ice);

// `attrs`, 80 to a row, each sent as its SGR change plus an X: "" when the terminal
// shows every cell in its attribute's colours and blink, else the first cell that differs.
std::string sgr_run_fault(const std::vector<uint8_t>& attrs, ColorMode mode, bool ice);
