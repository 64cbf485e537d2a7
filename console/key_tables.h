// The PC codes of the keys the key decoder knows, and the terminal forms that name them.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace keytab {

// Keys without a character.
enum Key : uint8_t {
  Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  kKeyCount,
  None = 0xFF,
};

// Modifier bits as terminals send them (the parameter minus one).
inline constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4;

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

// Scan codes of keys with a character but a code of their own in some combination.
inline constexpr uint8_t kShiftTab = 15, kCtrlTab = 148, kAltTab = 165, kAltEnter = 28,
                         kAltBackspace = 14, kAltEsc = 1, kCtrlAt = 3;

// CSI n ~ (and rxvt's CSI n ^ / $ / @): the key of each number, with the modifier the
// number itself implies (25-34 are F13-F20, which rxvt and the Linux console send for
// Shift+F3 to Shift+F10).
struct TildeKey {
  Key key = None;
  unsigned mods = 0;
};
inline constexpr std::array<TildeKey, 35> kTilde = {{
    {},                                                               // 0
    {Home}, {Ins}, {Del}, {End}, {PgUp}, {PgDn}, {Home}, {End}, {},   // 1-9
    {}, {F1}, {F2}, {F3}, {F4}, {F5}, {}, {F6}, {F7}, {F8},           // 10-19
    {F9}, {F10}, {}, {F11}, {F12}, {F3, kShift}, {F4, kShift}, {},    // 20-27
    {F5, kShift}, {F6, kShift}, {}, {F7, kShift}, {F8, kShift},       // 28-32
    {F9, kShift}, {F10, kShift},                                      // 33-34
}};

// Final bytes of CSI and SS3 that name a key (CSI A, ESC O A, CSI 1;5A ...).
inline constexpr std::string_view kFinalLetters = "ABCDHFPQRS";
inline constexpr Key kFinalKeys[] = {Up, Down, Right, Left, Home, End, F1, F2, F3, F4};

// ANSI-BBS clients (SyncTERM and the like): CSI K End, CSI U Page Down, CSI V Page Up,
// CSI @ Insert, each without numbers.
inline constexpr std::string_view kBbsLetters = "KUV@";
inline constexpr Key kBbsKeys[] = {End, PgDn, PgUp, Ins};

// rxvt's lower-case arrows: CSI a-d with Shift, ESC O a-d with Ctrl.
inline constexpr std::string_view kRxvtArrowLetters = "abcd";
inline constexpr Key kRxvtArrowKeys[] = {Up, Down, Right, Left};

// SS3 forms of the keypad in application mode, and the character of each.
inline constexpr std::string_view kKeypadFinals = "jklmnopqrstuvwxyXM";
inline constexpr std::string_view kKeypadChars = "*+,-./0123456789=\r";

// The kitty keyboard protocol's keypad keys, CSI n u with n from kKittyKeypadFirst:
// 0-9 . / * - + Enter = , as characters, then the keys of the cursor block.
inline constexpr uint32_t kKittyKeypadFirst = 57399;
inline constexpr std::string_view kKittyKeypadChars = "0123456789./*-+\r=,";
inline constexpr Key kKittyKeypadKeys[] = {Left, Right, Up, Down, PgUp, PgDn, Home, End, Ins, Del};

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

}  // namespace keytab
