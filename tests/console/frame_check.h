// Frames for the presenter tests, and the check that a libvterm terminal shows one.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "console/presenter.h"
#include "cell_check.h"

void set_cell(Frame& f, int row, int col, uint8_t ch, uint8_t attr);  // 1-based
uint8_t char_at(const Frame& f, int row, int col);
uint8_t attr_at(const Frame& f, int row, int col);

// A page of `rows` rows, all blanks in `attr`, cursor hidden at 1,1.
std::unique_ptr<Frame> blank_frame(int rows, uint8_t attr = 0x07);

void randomize_cell(Frame& f, int row, int col, std::mt19937& rng);

// The terminal shows `f`: every cell inside the terminal, the rows and columns beyond
// the page blank in the default colours, and the cursor where the page says. `ice`: the
// attributes are read with iCE colours.
testing::AssertionResult shows(const VtScreen& vt, const Frame& f, ColorMode mode,
                               bool ice = false);

// A terminal and the presenter's knowledge of it.
struct Link {
  VtScreen vt;
  PresenterState st;
  TermAbilities abilities;
  TermSize size;
  Link(ColorMode m, TermSize s) : vt(s.rows, s.cols), abilities{m}, size(s) {}

  // Presents `f`, feeds the bytes to the terminal and returns them.
  std::string show(const Frame& f);
};
