// The page bytes that code page 437 displays act on instead of drawing, and the nearest
// glyph every such display draws, sent in their place; all other bytes go out as they
// are. The page keeps its own bytes: only what is sent changes.
// - BBS clients (SyncTERM, NetRunner, mTelnet and the like, ANSI-BBS): NUL is dropped,
//   BEL rings, BS, TAB, LF and CR move the cursor, FF clears the screen, ESC starts a
//   sequence, DEL is dropped or deletes. The other bytes below 32 are glyphs there.
// - The Linux console with a code page 437 font (the local --charset=cp437) also obeys
//   VT, SO, SI, CAN and SUB, and takes 0x9B as a CSI.
#pragma once
#include <array>
#include <cstdint>

enum class Cp437Display : uint8_t { BbsClient, LinuxConsole };

namespace bbs {

struct SafeGlyph {
  uint8_t byte;  // what the page holds
  uint8_t sent;  // what is sent for it
};

inline constexpr SafeGlyph kBbsActedOn[] = {
    {0x00, ' '},   // blank          NUL
    {0x07, 0xF9},  // • as ∙         BEL rings
    {0x08, 0xDB},  // ◘ as █         BS moves left
    {0x09, 'o'},   // ○ as o         TAB moves right
    {0x0A, 0xDB},  // ◙ as █         LF moves down, may scroll
    {0x0C, '+'},   // ♀ as +         FF clears the screen
    {0x0D, 'd'},   // ♪ as d         CR moves to column 1
    {0x1B, 0x11},  // ← as ◄         ESC starts a sequence
    {0x7F, 0x1E},  // ⌂ as ▲         DEL is dropped or deletes
    {0xFF, ' '},   // no-break blank (doubled in telnet): a plain blank is shorter
};

inline constexpr SafeGlyph kConsoleAlsoActedOn[] = {
    {0x0B, 'o'},   // ♂ as o         VT moves down
    {0x0E, 'd'},   // ♫ as d         SO shifts to another character set
    {0x0F, '*'},   // ☼ as *         SI shifts back
    {0x18, 0x1E},  // ↑ as ▲         CAN cancels a sequence
    {0x1A, 0x10},  // → as ►         SUB cancels a sequence
    {0x9B, 'c'},   // ¢ as c         CSI
};

constexpr std::array<uint8_t, 256> build_sent(bool console) {
  std::array<uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
  for (const SafeGlyph& g : kBbsActedOn) t[g.byte] = g.sent;
  if (console)
    for (const SafeGlyph& g : kConsoleAlsoActedOn) t[g.byte] = g.sent;
  return t;
}

// The byte sent for each page byte, for each kind of display.
inline constexpr std::array<uint8_t, 256> kSentBbs = build_sent(false);
inline constexpr std::array<uint8_t, 256> kSentConsole = build_sent(true);

constexpr const std::array<uint8_t, 256>& sent_for(Cp437Display d) {
  return d == Cp437Display::LinuxConsole ? kSentConsole : kSentBbs;
}

}  // namespace bbs
