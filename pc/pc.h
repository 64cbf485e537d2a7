// The PC text display's vocabulary, written once: the cell layout of a page, the blank
// cell, and the order in which ANSI numbers the colours.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kCols = 80;
inline constexpr int kCellBytes = 2;                // character byte, attribute byte
inline constexpr int kRowBytes = kCols * kCellBytes;  // 160

// Byte offset of the cell at row, column (both from 0) of a page of 80-column rows.
constexpr int cell_offset(int row, int col) { return row * kRowBytes + col * kCellBytes; }

// Characters that show no ink: 0, the space and 255 (the no-break space).
constexpr bool is_blank(uint8_t ch) { return ch == 0 || ch == ' ' || ch == 255; }

// ANSI colour number n (30+n, 40+n) as the PC colour 0-7, and back: the PC counts blue
// first, ANSI red first. The order is its own inverse.
inline constexpr std::array<uint8_t, 8> kAnsiColourOrder = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr uint8_t pc_of_ansi(int n) { return kAnsiColourOrder[static_cast<size_t>(n & 7)]; }
constexpr uint8_t ansi_of_pc(int c) { return kAnsiColourOrder[static_cast<size_t>(c & 7)]; }

// Attribute byte: foreground bits 0-3, background bits 4-6, blink bit 7.
inline constexpr uint8_t kBlinkBit = 0x80;
inline constexpr uint8_t kBrightBit = 0x08;
