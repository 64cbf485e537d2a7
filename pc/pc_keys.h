// The PC keyboard as the BIOS reports it: a key with a character gives its code page 437
// byte, a key without one a zero character and its scan code. Every name of a key, a
// character the programs act on and a scan code is here, once; the key decoder maps the
// terminals' forms onto them (console/key_tables.h).
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// One key press, from the key decoder to the programs.
struct PcKey {
  uint8_t ch = 0;    // the character; 0 for a key without one
  uint8_t scan = 0;  // the scan code of a key without a character, else 0

  static constexpr PcKey of_char(uint8_t c) { return {c, 0}; }
  static constexpr PcKey of_scan(uint8_t s) { return {0, s}; }
  // The one code a 1994 program saw when it read a key as a single value: the
  // character, or for a key without one its scan code.
  constexpr uint8_t code() const { return ch != 0 ? ch : scan; }
  constexpr bool operator==(const PcKey&) const = default;
};

namespace pckey {

// Characters the programs act on.
inline constexpr uint8_t kCtrlC = 3, kBackspace = 8, kTab = 9, kEnter = 13, kCtrlZ = 26,
                         kEsc = 27;

// Keys without a character.
enum Key : uint8_t {
  Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  kKeyCount,
  None = 0xFF,
};

// PC scan codes of each key: plain, with Shift, with Ctrl, with Alt. A 0 means the PC has
// no code for the combination and the plain key stands for it.
struct Codes {
  uint8_t plain, shift, ctrl, alt;
};
inline constexpr Codes kCodes[kKeyCount] = {
    {72, 0, 141, 152},   // Up
    {80, 0, 145, 160},   // Down
    {75, 0, 115, 155},   // Left
    {77, 0, 116, 157},   // Right
    {71, 0, 119, 151},   // Home
    {79, 0, 117, 159},   // End
    {73, 0, 132, 153},   // Page Up
    {81, 0, 118, 161},   // Page Down
    {82, 0, 146, 162},   // Insert
    {83, 0, 147, 163},   // Delete
    {59, 84, 94, 104},   // F1
    {60, 85, 95, 105},   // F2
    {61, 86, 96, 106},   // F3
    {62, 87, 97, 107},   // F4
    {63, 88, 98, 108},   // F5
    {64, 89, 99, 109},   // F6
    {65, 90, 100, 110},  // F7
    {66, 91, 101, 111},  // F8
    {67, 92, 102, 112},  // F9
    {68, 93, 103, 113},  // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
};

// The scan code of a key pressed alone.
constexpr uint8_t scan_of(Key k) { return kCodes[k].plain; }

// Scan codes of keys with a character but a code of their own in some combination.
inline constexpr uint8_t kShiftTab = 15, kCtrlTab = 148, kAltTab = 165, kAltEnter = 28,
                         kAltBackspace = 14, kAltEsc = 1, kCtrlAt = 3;

// Alt plus a character: the PC scan code of its key, by keyboard row, unshifted and
// shifted (the PC gives the same code for both). Characters not here have none.
struct AltRow {
  std::string_view plain, shifted;
  uint8_t first;
};
inline constexpr AltRow kAltRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 120},
    {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
    {"\\", "|", 43},
    {"zxcvbnm,./", "ZXCVBNM<>?", 44},
};

constexpr std::array<uint8_t, 128> build_alt_scan() {
  std::array<uint8_t, 128> t{};
  for (const AltRow& r : kAltRows)
    for (size_t i = 0; i < r.plain.size(); ++i) {
      t[static_cast<uint8_t>(r.plain[i])] = static_cast<uint8_t>(r.first + i);
      t[static_cast<uint8_t>(r.shifted[i])] = static_cast<uint8_t>(r.first + i);
    }
  return t;
}
inline constexpr std::array<uint8_t, 128> kAltScan = build_alt_scan();

}  // namespace pckey
