// Finding rows of a frame that moved up or down since the frame on the terminal, as the
// viewer's scrolling moves them, so the presenter can scroll them on the terminal.
#pragma once
#include <cstdint>

// Rows top..bottom (1-based) whose content moved by `shift` rows: negative up, positive
// down. After the move, row r shows what row r - shift showed; the |shift| rows that come
// in (at the bottom when moving up, at the top when moving down) are unknown.
struct RowShift {
  int top, bottom, shift;
};

inline constexpr int kMaxRowShifts = 4;

// Candidate shifts of the block of rows 2..rows (row 1 never moves) from `shown` to
// `next` (160 bytes a row, row 1 first), the most promising first: for each direction
// the shift that saves most rows, over the whole block and over the tightest block that
// holds the moved rows. Returns how many were written to `out`; 0 when no shift helps.
int find_row_shifts(const uint8_t* shown, const uint8_t* next, int rows,
                    RowShift out[kMaxRowShifts]);
