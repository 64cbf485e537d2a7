// The terminal forms that name the PC's keys (pc/pc_keys.h): escape sequences, their
// numbers and final bytes, and the modifiers they carry.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "pc/pc_keys.h"

namespace keytab {

using namespace pckey;

// Modifier bits as terminals send them (the parameter minus one).
inline constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4;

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

}  // namespace keytab
