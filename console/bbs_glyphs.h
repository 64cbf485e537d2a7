// The page bytes that code page 437 displays act on instead of drawing, and the nearest
// glyph that display draws, sent in their place; all other bytes go out as they are.
// The page keeps its own bytes: only what is sent changes.
// - BBS clients (SyncTERM, NetRunner, mTelnet and the like, ANSI-BBS): NUL is dropped,
//   BEL rings, BS, TAB, LF and CR move the cursor, FF clears the screen, ESC starts a
//   sequence, DEL is dropped or deletes. The other bytes below 32 are glyphs there.
// - A local terminal that shows code page 437 (the local --charset=cp437): under luit
//   every byte below 32 and DEL reach the terminal as controls, which draw nothing; the
//   Linux console with a code page 437 font obeys most of them and takes 0x9B as a CSI.
//   All of these go out as look-alikes that neither acts on.
#pragma once
#include <array>
#include <cstdint>

enum class Cp437Display : uint8_t { BbsClient, LocalTerminal };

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

// Every look-alike here is printable ASCII or a glyph from 0xA0 up.
inline constexpr SafeGlyph kLocalActedOn[] = {
    {0x00, ' '},  {0x01, 'o'},  {0x02, 'o'},  {0x03, 'v'},   // blank ☺ ☻ ♥
    {0x04, '+'},  {0x05, '*'},  {0x06, '*'},  {0x07, 0xF9},  // ♦ ♣ ♠ •
    {0x08, 0xDB}, {0x09, 'o'},  {0x0A, 0xDB}, {0x0B, 'o'},   // ◘ ○ ◙ ♂
    {0x0C, '+'},  {0x0D, 'd'},  {0x0E, 'd'},  {0x0F, '*'},   // ♀ ♪ ♫ ☼
    {0x10, '>'},  {0x11, '<'},  {0x12, 0xB3}, {0x13, '!'},   // ► ◄ ↕ ‼
    {0x14, 'P'},  {0x15, 'S'},  {0x16, 0xDC}, {0x17, 0xB3},  // ¶ § ▬ ↨
    {0x18, '^'},  {0x19, 'v'},  {0x1A, '>'},  {0x1B, '<'},   // ↑ ↓ → ←
    {0x1C, 0xC0}, {0x1D, '-'},  {0x1E, '^'},  {0x1F, 'v'},   // ∟ ↔ ▲ ▼
    {0x7F, '^'},                                             // ⌂
    {0x9B, 'c'},                                             // ¢, a CSI on the console
    {0xFF, ' '},                                             // no-break blank
};

constexpr std::array<uint8_t, 256> build_sent(Cp437Display d) {
  std::array<uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
  if (d == Cp437Display::BbsClient)
    for (const SafeGlyph& g : kBbsActedOn) t[g.byte] = g.sent;
  else
    for (const SafeGlyph& g : kLocalActedOn) t[g.byte] = g.sent;
  return t;
}

// The byte sent for each page byte, for each kind of display.
inline constexpr std::array<uint8_t, 256> kSentBbs = build_sent(Cp437Display::BbsClient);
inline constexpr std::array<uint8_t, 256> kSentLocal = build_sent(Cp437Display::LocalTerminal);

constexpr const std::array<uint8_t, 256>& sent_for(Cp437Display d) {
  return d == Cp437Display::LocalTerminal ? kSentLocal : kSentBbs;
}

// No look-alike is itself a byte its display acts on.
constexpr bool look_alikes_are_safe(const std::array<uint8_t, 256>& sent) {
  for (uint8_t b : sent)
    if (sent[b] != b) return false;
  return true;
}
static_assert(look_alikes_are_safe(kSentBbs) && look_alikes_are_safe(kSentLocal));

}  // namespace bbs
