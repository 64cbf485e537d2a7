/*
 * Feeds terminal bytes to the key decoder one at a time and compares the PC keys that come out,
 * written as a string, with the expected ones. A table holds byte chunks and the keys they should
 * give, with a simulated pause after each chunk. The same table then serves two more tests, one
 * that appends a probe byte to each case and one that joins the cases and cuts the stream at
 * random places. Half-read sequences live in the decoder object, so bytes that belong together
 * must go to the same one, and a pause must be signalled by calling the timeout function while it
 * reports itself pending.
 */
#include "console/keys.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

// These are macros so that they join neighbouring literals at compile time. A hex escape takes in
// every hex digit after it, so a letter from a to f must start a literal of its own: "\x1b" "a" is
// Esc and an a, while "\x1ba" would be one escape too large for a char.
#define ESC "\x1b"
#define CSI "\x1b["
#define SS3 "\x1bO"

namespace {

// A key without a character: a zero, then the scan code, as the BIOS gives it.
std::string x(int scan) { return "\0"s + static_cast<char>(scan); }

// The keys in that notation: each character, or a zero and the scan code.
std::string codes(const KeyList& keys) {
  // A key with a character adds one byte, a key without one adds two, so Up is a zero and 72. The
  // scan code is added only after a zero character, hence the scan code of an ordinary key is not
  // compared.
  std::string s;
  for (const PcKey& k : keys) {
    // Added even when it is zero, since that zero is what marks the next byte as a scan code.
    s += static_cast<char>(k.ch);
    if (k.ch == 0) s += static_cast<char>(k.scan);
  }
  return s;
}

// Feeds each chunk as a terminal sends it, with a pause after each: the decoder is timed
// out when it waits for more, as the console does after kEscTimeoutMs.
std::string decode(const std::vector<std::string>& chunks) {
  // One decoder serves all chunks, so whatever a pause fails to clear would spoil the next chunk.
  // For {"a\xc3", "\xa9"} the pause drops the lead byte, the second chunk is then a stray
  // continuation byte, and only the a is left.
  KeyDecoder d;
  KeyList out;
  for (const std::string& c : chunks) {
    for (const char b : c) key_feed(d, static_cast<uint8_t>(b), out);
    // A lone Esc gives its key only here, because until the pause it could still begin a sequence.
    // After a complete key nothing is pending and the timeout is not called.
    if (key_pending(d)) key_timeout(d, out);
  }
  return codes(out);
}

// A plain string is a single chunk, so its only pause comes at the end. Naming the vector type
// sends the call to the function above instead of back to this one.
std::string decode(const std::string& bytes) { return decode(std::vector<std::string>{bytes}); }

// One row of the table. More than one chunk means that the pause between them matters: Esc and a
// in one chunk would be Alt+A, in two chunks they are two keys.
struct Case {
  const char* name;
  std::vector<std::string> chunks;  // a pause follows each
  // In the notation of codes(), and empty where the bytes name no key. A cut-off sequence that has
  // parameters gives nothing, so ESC [ 1 ; and Enter is just Enter. With no parameters yet, ESC [
  // counts as Alt+[, so ESC [ and Enter gives x(26) and then Enter.
  std::string want;
};

// Built on the first call and then shared by reference among the tests that walk it. Entries
// holding a zero byte need the s suffix, as in "\0"s: from a plain literal the string would end
// before the zero and the case would feed nothing.
const std::vector<Case>& cases() {
  // The modifier number in a sequence is one more than a sum of bits: 1 Shift, 2 Alt, 4 Ctrl, 64
  // Caps Lock. So 5 is Ctrl, 7 is Ctrl+Alt, and 69 is 1+4+64, which must decode like 5. Where both
  // are held Alt beats Ctrl, and Ctrl beats Shift. Cursor keys have no Shift code of their own and
  // give the plain key, while F1 moves from 59 to 84 with Shift, 94 with Ctrl and 104 with Alt.
  static const std::vector<Case> table = {
      // Plain bytes.
      {"text", {"Hello, 1994!"}, "Hello, 1994!"},
      {"enter", {"\r"}, "\r"},
      {"ctrl j", {"\n"}, "\n"},
      {"backspace del", {"\x7f"}, "\b"},
      {"backspace bs", {"\b"}, "\b"},
      {"tab", {"\t"}, "\t"},
      {"ctrl c", {"\x03"}, "\x03"},
      {"ctrl z", {"\x1a"}, "\x1a"},
      {"ctrl space", {"\0"s}, x(3)},
      {"esc alone", {ESC}, "\x1b"},
      {"esc twice with pauses", {ESC, ESC}, "\x1b\x1b"},
      {"esc then key after pause", {ESC, "a"}, "\x1b" "a"},

      // CSI (xterm normal cursor mode, PC-style Home/End).
      {"csi up", {CSI "A"}, x(72)},
      {"csi down", {CSI "B"}, x(80)},
      {"csi right", {CSI "C"}, x(77)},
      {"csi left", {CSI "D"}, x(75)},
      {"csi home", {CSI "H"}, x(71)},
      {"csi end", {CSI "F"}, x(79)},
      {"csi shift tab", {CSI "Z"}, x(15)},
      {"csi keys in a row", {CSI "A" CSI "B" "q" CSI "D"}, x(72) + x(80) + "q" + x(75)},

      // ANSI-BBS clients' forms.
      {"bbs end", {CSI "K"}, x(79)},
      {"bbs page up", {CSI "V"}, x(73)},
      {"bbs page down", {CSI "U"}, x(81)},
      {"bbs insert", {CSI "@"}, x(82)},
      {"rxvt ctrl shift insert still", {CSI "2@"}, x(146)},
      {"numbered K is no key", {CSI "2K" "k"}, "k"},

      // SS3 (application cursor mode, F1-F4, keypad).
      {"ss3 up", {SS3 "A"}, x(72)},
      {"ss3 down", {SS3 "B"}, x(80)},
      {"ss3 right", {SS3 "C"}, x(77)},
      {"ss3 left", {SS3 "D"}, x(75)},
      {"ss3 home", {SS3 "H"}, x(71)},
      {"ss3 end", {SS3 "F"}, x(79)},
      {"ss3 f1", {SS3 "P"}, x(59)},
      {"ss3 f2", {SS3 "Q"}, x(60)},
      {"ss3 f3", {SS3 "R"}, x(61)},
      {"ss3 f4", {SS3 "S"}, x(62)},
      {"ss3 keypad enter", {SS3 "M"}, "\r"},
      {"ss3 keypad digits", {SS3 "p" SS3 "q" SS3 "u" SS3 "y"}, "0159"},
      {"ss3 keypad operators", {SS3 "j" SS3 "k" SS3 "l" SS3 "m" SS3 "n" SS3 "o" SS3 "X"}, "*+,-./="},

      // VT220 CSI n ~.
      {"vt home 1", {CSI "1~"}, x(71)},
      {"vt insert", {CSI "2~"}, x(82)},
      {"vt delete", {CSI "3~"}, x(83)},
      {"vt end 4", {CSI "4~"}, x(79)},
      {"vt page up", {CSI "5~"}, x(73)},
      {"vt page down", {CSI "6~"}, x(81)},
      {"vt home 7", {CSI "7~"}, x(71)},
      {"vt end 8", {CSI "8~"}, x(79)},
      {"vt f1-f5", {CSI "11~" CSI "12~" CSI "13~" CSI "14~" CSI "15~"}, x(59) + x(60) + x(61) + x(62) + x(63)},
      {"vt f6-f10", {CSI "17~" CSI "18~" CSI "19~" CSI "20~" CSI "21~"}, x(64) + x(65) + x(66) + x(67) + x(68)},
      {"vt f11", {CSI "23~"}, x(133)},
      {"vt f12", {CSI "24~"}, x(134)},
      {"vt gaps are nothing", {CSI "9~" CSI "16~" CSI "22~" CSI "27~" CSI "35~"}, ""},

      // rxvt: ^ Ctrl, $ Shift, @ Ctrl+Shift; lower-case arrows; F13-F20 as Shift+F3-F10.
      {"rxvt ctrl page up", {CSI "5^"}, x(132)},
      {"rxvt ctrl page down", {CSI "6^"}, x(118)},
      {"rxvt ctrl home", {CSI "7^"}, x(119)},
      {"rxvt ctrl end", {CSI "8^"}, x(117)},
      {"rxvt ctrl insert", {CSI "2^"}, x(146)},
      {"rxvt ctrl f1", {CSI "11^"}, x(94)},
      {"rxvt ctrl f12", {CSI "24^"}, x(138)},
      {"rxvt shift f11", {CSI "23$"}, x(135)},
      {"rxvt shift f12", {CSI "24$"}, x(136)},
      {"rxvt shift delete is delete", {CSI "3$"}, x(83)},
      {"rxvt ctrl shift insert", {CSI "2@"}, x(146)},
      {"rxvt shift f3", {CSI "25~"}, x(86)},
      {"rxvt shift f4-f10", {CSI "26~" CSI "28~" CSI "29~" CSI "31~" CSI "32~" CSI "33~" CSI "34~"},
       x(87) + x(88) + x(89) + x(90) + x(91) + x(92) + x(93)},
      {"rxvt ctrl shift f3", {CSI "25^"}, x(96)},
      {"rxvt shift up is up", {CSI "a"}, x(72)},
      {"rxvt shift left is left", {CSI "d"}, x(75)},
      {"rxvt ctrl up", {SS3 "a"}, x(141)},
      {"rxvt ctrl down", {SS3 "b"}, x(145)},
      {"rxvt ctrl right", {SS3 "c"}, x(116)},
      {"rxvt ctrl left", {SS3 "d"}, x(115)},

      // Linux console F1-F5.
      {"linux f1-f5", {CSI "[A" CSI "[B" CSI "[C" CSI "[D" CSI "[E"}, x(59) + x(60) + x(61) + x(62) + x(63)},
      {"linux unknown letter", {CSI "[F" "z"}, "z"},

      // Modifier parameters.
      {"ctrl up", {CSI "1;5A"}, x(141)},
      {"ctrl down", {CSI "1;5B"}, x(145)},
      {"ctrl right", {CSI "1;5C"}, x(116)},
      {"ctrl left", {CSI "1;5D"}, x(115)},
      {"ctrl home", {CSI "1;5H"}, x(119)},
      {"ctrl end", {CSI "1;5F"}, x(117)},
      {"ctrl page up", {CSI "5;5~"}, x(132)},
      {"ctrl page down", {CSI "6;5~"}, x(118)},
      {"ctrl insert", {CSI "2;5~"}, x(146)},
      {"ctrl delete", {CSI "3;5~"}, x(147)},
      {"alt up", {CSI "1;3A"}, x(152)},
      {"alt down", {CSI "1;3B"}, x(160)},
      {"alt left", {CSI "1;3D"}, x(155)},
      {"alt right", {CSI "1;3C"}, x(157)},
      {"alt home", {CSI "1;3H"}, x(151)},
      {"alt end", {CSI "1;3F"}, x(159)},
      {"alt page up", {CSI "5;3~"}, x(153)},
      {"alt page down", {CSI "6;3~"}, x(161)},
      {"alt insert", {CSI "2;3~"}, x(162)},
      {"alt delete", {CSI "3;3~"}, x(163)},
      {"shift up is up", {CSI "1;2A"}, x(72)},
      {"shift page down is page down", {CSI "6;2~"}, x(81)},
      {"shift f1", {CSI "1;2P"}, x(84)},
      {"ctrl f1", {CSI "1;5P"}, x(94)},
      {"alt f1", {CSI "1;3P"}, x(104)},
      {"shift f4", {CSI "1;2S"}, x(87)},
      {"shift f5", {CSI "15;2~"}, x(88)},
      {"ctrl f10", {CSI "21;5~"}, x(103)},
      {"alt f10", {CSI "21;3~"}, x(113)},
      {"shift f11 f12", {CSI "23;2~" CSI "24;2~"}, x(135) + x(136)},
      {"ctrl f11 f12", {CSI "23;5~" CSI "24;5~"}, x(137) + x(138)},
      {"alt f11 f12", {CSI "23;3~" CSI "24;3~"}, x(139) + x(140)},
      {"ctrl alt up: alt counts", {CSI "1;7A"}, x(152)},
      {"ctrl shift up: ctrl counts", {CSI "1;6A"}, x(141)},
      {"meta alone is plain", {CSI "1;9A"}, x(72)},
      {"caps lock bit ignored", {CSI "1;69A"}, x(141)},
      {"old form modifier only", {CSI "5A"}, x(141)},
      {"ss3 modifier", {SS3 "2P"}, x(84)},
      {"ss3 modifier with 1", {SS3 "1;5A"}, x(141)},
      {"empty modifier", {CSI "1;A"}, x(72)},

      // Ctrl+Enter and the other keys of CSI u and modifyOtherKeys.
      {"ctrl enter modify other keys", {CSI "27;5;13~"}, "\n"},
      {"ctrl enter csi u", {CSI "13;5u"}, "\n"},
      {"enter csi u", {CSI "13u"}, "\r"},
      {"alt enter csi u", {CSI "13;3u"}, x(28)},
      {"esc csi u", {CSI "27u"}, "\x1b"},
      {"tab csi u", {CSI "9u"}, "\t"},
      {"shift tab csi u", {CSI "9;2u"}, x(15)},
      {"ctrl tab csi u", {CSI "9;5u"}, x(148)},
      {"backspace csi u", {CSI "127u"}, "\b"},
      {"alt backspace csi u", {CSI "127;3u"}, x(14)},
      {"letter csi u", {CSI "97u"}, "a"},
      {"shift letter csi u", {CSI "97;2u"}, "A"},
      {"ctrl letter csi u", {CSI "97;5u"}, "\x01"},
      {"ctrl letter modify other keys", {CSI "27;5;99~"}, "\x03"},
      {"alt letter csi u", {CSI "97;3u"}, x(30)},
      {"alt digit csi u", {CSI "49;3u"}, x(120)},
      {"ctrl 2 csi u", {CSI "50;5u"}, x(3)},
      {"kitty sub-parameters", {CSI "97:65;2:1u"}, "A"},
      // The kitty keyboard protocol's keypad, and its reply to the query (no key).
      {"kitty keypad digit", {CSI "57399u" CSI "57408u"}, "09"},
      {"kitty keypad enter", {CSI "57414u" CSI "57414;5u"}, "\r\n"},
      {"kitty keypad plus", {CSI "57413u"}, "+"},
      {"kitty keypad arrows", {CSI "57419u" CSI "57420u" CSI "57417u" CSI "57418u"},
       x(72) + x(80) + x(75) + x(77)},
      {"kitty keypad page keys", {CSI "57421u" CSI "57422;5u"}, x(73) + x(118)},
      {"kitty keypad delete", {CSI "57426u"}, x(83)},
      {"kitty keys past the keypad", {CSI "57427u" CSI "57441u" CSI "57398u"}, ""},
      {"kitty ctrl c", {CSI "99;5u"}, "\x03"},
      {"kitty query reply", {CSI "?0u" CSI "?31u"}, ""},
      {"accented csi u", {CSI "233u"}, "\x82"},
      {"no code page 437 byte csi u", {CSI "8364u" CSI "57344u" CSI "0u"}, ""},  // 57399 on: keypad

      // Alt (Esc then a character).
      {"alt d", {ESC "d"}, x(32)},
      {"alt D", {ESC "D"}, x(32)},
      {"alt 1", {ESC "1"}, x(120)},
      {"alt 9", {ESC "9"}, x(128)},
      {"alt 0", {ESC "0"}, x(129)},
      {"alt minus equals", {ESC "-" ESC "="}, x(130) + x(131)},
      {"alt shifted digit", {ESC "!"}, x(120)},
      {"alt brackets and punctuation", {ESC "]" ESC ";" ESC "'" ESC "`" ESC "\\" ESC "," ESC "." ESC "/"},
       x(27) + x(39) + x(40) + x(41) + x(43) + x(51) + x(52) + x(53)},
      {"alt space has no code", {ESC " "}, "\x1b "},
      {"alt enter", {ESC "\r"}, x(28)},
      {"alt backspace", {ESC "\x7f"}, x(14)},
      {"alt tab", {ESC "\t"}, x(165)},
      {"esc esc: first is esc", {ESC ESC "x"}, "\x1b" + x(45)},
      {"esc esc cursor", {ESC ESC "[A"}, "\x1b" + x(72)},
      {"esc ctrl key", {ESC "\x03"}, "\x1b\x03"},
      {"esc utf-8", {ESC "\xc3\xa9"}, "\x1b\x82"},
      {"alt [ by pause", {ESC "["}, x(26)},
      {"alt O by pause", {ESC "O"}, x(24)},
      {"alt O then enter", {ESC "O\r"}, x(24) + "\r"},
      {"alt [ then esc", {ESC "[" ESC "[B"}, x(26) + x(80)},

      // UTF-8 characters to code page 437.
      {"utf-8 accented", {"\xc3\xa9"}, "\x82"},
      {"utf-8 box and block", {"\xe2\x94\x80\xe2\x96\xa0"}, "\xc4\xfe"},
      {"utf-8 no-break space", {"\xc2\xa0"}, "\xff"},
      {"utf-8 without a byte", {"\xe2\x82\xac" "\xe4\xb8\xad" "\xf0\x9f\x98\x80"}, ""},
      {"utf-8 control glyphs are not keys", {"\xe2\x98\xba" "\xe2\x86\x90" "\xe2\x99\xaa" "\xe2\x8c\x82"}, ""},
      {"utf-8 mixed with ascii", {"a\xc3\xa9z"}, "a\x82z"},

      // Bad UTF-8: dropped, and the byte that broke it read afresh.
      {"stray continuation", {"\x80\xbf"}, ""},
      {"bytes that never lead", {"\xc0\xc1\xf5\xff"}, ""},
      {"overlong nul and slash", {"\xc0\x80" "\xe0\x80\xaf" "\xf0\x80\x80\xaf"}, ""},
      {"overlong letter", {"\xe0\x81\x81"}, ""},
      {"overlong accented", {"\xe0\x83\xa9" "\xf0\x80\x83\xa9"}, ""},
      {"surrogate", {"\xed\xa0\x80"}, ""},
      {"beyond unicode", {"\xf4\x90\x80\x80"}, ""},
      {"cut off by ascii", {"\xc3" "a"}, "a"},
      {"cut off by esc", {"\xe2\x94" CSI "A"}, x(72)},
      {"cut off by pause", {"a\xc3", "\xa9"}, "a"},

      // Cut-off sequences followed by a pause.
      {"cut csi params", {CSI "1;5"}, ""},
      {"cut csi then letter", {CSI "1;5", "A"}, "A"},
      {"cut ss3 param", {SS3 "2"}, ""},
      {"cut linux", {CSI "["}, ""},
      {"cut mouse", {CSI "M!", "b"}, "b"},
      {"cut by esc", {CSI "1;5" CSI "B"}, x(80)},
      {"cut by control", {CSI "1;\r"}, "\r"},
      {"empty csi cut by control", {CSI "\r"}, x(26) + "\r"},
      {"empty ss3 cut by del", {SS3 "\x7f"}, x(24) + "\b"},
      {"cut by high byte", {CSI "1\xc3\xa9"}, "\x82"},

      // Sequences that name no key: swallowed whole.
      {"unknown tilde", {CSI "99~z"}, "z"},
      {"unknown final", {CSI "1;5Xz"}, "z"},
      {"unknown ss3", {SS3 "zq"}, "q"},
      {"device attributes reply", {CSI "?1;2c"}, ""},
      {"mode report reply", {CSI "?2026;2$y" CSI "4;2$y"}, ""},
      {"intermediate byte", {CSI "2 q"}, ""},
      {"sgr mouse", {CSI "<0;10;5M" CSI "<0;10;5m"}, ""},
      {"x10 mouse", {CSI "M !!" "k"}, "k"},
      {"x10 mouse with high bytes", {CSI "M\xe0\xff\xc3" "k"}, "k"},
      {"focus reports", {CSI "I" CSI "O"}, ""},
      {"many parameters", {CSI "12;34;56;78;90;11;1q"}, ""},
      {"huge number saturates", {CSI "99999999999999999999~" CSI "4294967297~"}, ""},
      {"linux form runaway", {CSI "[12345A" "z"}, "z"},
      {"bracketed paste", {CSI "200~" "hi\r" CSI "201~"}, "hi\r"},
      {"paste with utf-8", {CSI "200~" "\xe2\x94\x82" CSI "201~"}, "\xb3"},
  };
  return table;
}

// Each case gets a new decoder inside decode(), so a failing row cannot disturb the next. EXPECT
// lets the loop go on, and the name tells which rows failed.
TEST(KeyDecoder, Table) {
  for (const Case& c : cases()) EXPECT_EQ(decode(c.chunks), c.want) << c.name;
}

// A code page 437 client: high bytes are characters of their own, sequences as before.
TEST(KeyDecoder, EightBitBytesAreCodePage437) {
  KeyDecoder d;
  // Set before the first byte, as it changes how high bytes are read. In the default mode 0xC3
  // 0xA9 is one UTF-8 character and gives the single key 0x82; here the two bytes are two keys.
  d.eight_bit = true;
  KeyList out;
  for (char b : std::string("\x82\xc3\xa9\xdb\xff" CSI "A" "\x7f\x08\r"))
    key_feed(d, static_cast<uint8_t>(b), out);
  // Five high bytes come back unchanged, the cursor sequence is still Up, and both 0x7F and 0x08
  // arrive as backspace.
  EXPECT_EQ(codes(out), "\x82\xc3\xa9\xdb\xff" + x(72) + "\b\b\r");
  EXPECT_FALSE(key_pending(d));
}

// A completed key leaves nothing half read: a byte right after it is a key of its own.
TEST(KeyDecoder, NothingLingersAfterACompleteKey) {
  for (const Case& c : cases()) {
    KeyDecoder d;
    KeyList out;
    // Feeds every chunk but the last, each with its pause. The last one is fed separately below
    // without a pause, because this test asks what state the final byte itself leaves behind.
    // Writing i + 1 on the left avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < c.chunks.size(); ++i) {
      for (const char b : c.chunks[i]) key_feed(d, static_cast<uint8_t>(b), out);
      if (key_pending(d)) key_timeout(d, out);
    }
    for (const char b : c.chunks.back()) key_feed(d, static_cast<uint8_t>(b), out);
    // Such a case needs its closing pause to give the expected keys. A lone Esc followed by the
    // probe would turn into Alt+X, which says nothing about leftovers.
    if (key_pending(d)) continue;  // the case ends cut off: its pause is part of it
    // The probe has to come out as itself. If a mouse report, say, were thought one byte short,
    // the x would be swallowed and the comparison below would fail.
    key_feed(d, 'x', out);
    // The output gathers the keys of all chunks, so it is compared with the whole expected string
    // and not only with the last chunk's part.
    EXPECT_EQ(codes(out), c.want + "x") << c.name;
    EXPECT_FALSE(key_pending(d)) << c.name;
  }
}

// Alt plus every letter in either case, each followed by a pause (ESC O alone needs one).
// The reply to the kitty keyboard query is told apart from every other sequence.
TEST(KeyDecoder, KeyboardProtocolReply) {
  // The near misses differ from a reply in one respect each: "?1;2c" has another final byte, ">1u"
  // another prefix, "97u" no prefix at all. The last row has no ESC [ in front and is therefore
  // just typed characters. This local array hides the cases() function within the test.
  const struct {
    const char* bytes;
    bool reply;
  } cases[] = {
      {CSI "?0u", true}, {CSI "?15u", true}, {CSI "97u", false}, {CSI "27u", false},
      {CSI "?1;2c", false}, {CSI ">1u", false}, {"?0u", false},
  };
  for (const auto& c : cases) {
    // A new decoder for each row, since nothing here clears the flag and a reply seen in one row
    // would otherwise count for the rows after it.
    KeyDecoder d;
    KeyList out;
    for (const char* b = c.bytes; *b; ++b) key_feed(d, static_cast<uint8_t>(*b), out);
    // The message starts at the second byte so that a failure does not print a raw Esc, which the
    // terminal showing the test log would act on.
    EXPECT_EQ(d.keyboard_protocol_reply, c.reply) << c.bytes + 1;
  }
}

// ESCDELAY as ncurses reads it: milliseconds, a whole number.
TEST(KeyDecoder, EscDelayFromTheEnvironment) {
  // Anything but plain digits gives the default of 100: unset, empty, a sign, a unit, a leading
  // space, or a number too large. Zero is a valid value and stays 0, so it must not be taken to
  // mean unset.
  const struct {
    const char* value;
    int ms;
  } cases[] = {
      {nullptr, 100}, {"", 100},   {"60", 60},  {"0", 0},       {"1000", 1000},
      {"abc", 100},   {"-5", 100}, {"25ms", 100}, {" 30", 100}, {"99999999999999", 100},
  };
  for (const auto& c : cases) EXPECT_EQ(esc_delay_ms(c.value), c.ms) << (c.value ? c.value : "(unset)");
}

// The scan codes follow the key's place on the keyboard, not the alphabet: the three letter rows
// start at 16, 30 and 44. The two lists run in step, so letters[10], the A, belongs to scans[10],
// which is 30.
TEST(KeyDecoder, AltLetters) {
  const std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  const int scans[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                       33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (size_t i = 0; i < letters.size(); ++i) {
    // In ASCII a small letter lies 32 above its capital, so Q at 81 gives q at 113. Both cases
    // must lead to the same scan code.
    const char upper = letters[i], lower = static_cast<char>(letters[i] + 32);
    // The pause that decode() adds is what makes capital O work: ESC O also opens the SS3
    // sequences, so it becomes Alt+O, x(24), only on the timeout.
    EXPECT_EQ(decode({ESC + std::string(1, upper)}), x(scans[i])) << upper;
    EXPECT_EQ(decode({ESC + std::string(1, lower)}), x(scans[i])) << lower;
  }
}

TEST(KeyDecoder, RunawaySequencesAreBounded) {
  const std::string digits(5000, '1');
  const std::string intermediates(5000, ' ');
  struct Run {
    const char* name;
    std::vector<std::string> chunks;
    std::string want;
  };
  // An overlong sequence loses its key but still ends where a short one would. ESC [ A is Up, yet
  // with 5000 digits before the A it gives nothing, and the x behind it is read normally. In the
  // rows ended by Enter or by Esc, the interrupting byte is kept: Enter comes through, and the Esc
  // begins the Down sequence, x(80).
  const Run runs[] = {
      {"csi digits then final", {CSI + digits + "A" + "x"}, "x"},
      {"csi intermediates then final", {CSI + intermediates + "~x"}, "x"},
      {"ss3 digits then final", {SS3 + digits + "P" + "x"}, "x"},
      {"linux digits then final", {CSI "[" + digits + "A" + "x"}, "x"},
      {"ended by a pause", {CSI + digits, "x"}, "x"},
      {"ended by a control byte", {CSI + digits + "\r"}, "\r"},
      {"ended by esc", {CSI + digits + CSI "B"}, x(80)},
      {"dollar after overflow", {CSI + digits + "$x"}, "x"},
  };
  for (const Run& r : runs) EXPECT_EQ(decode(r.chunks), r.want) << r.name;
}

// Any split of a stream into reads, with no pause between, gives the same keys.
TEST(KeyDecoder, SplitReadsGiveTheSameKeys) {
  std::string stream, want;
  for (const Case& c : cases()) {
    // Keeps only cases that need no pause, which is tested by decoding them with an x behind. A
    // lone Esc drops out because Esc and x is Alt+X, and so does a cut-off ESC [ 1 ; 5, which
    // would take the x as its final byte.
    if (c.chunks.size() != 1 || decode(c.chunks[0] + "x") != c.want + "x") continue;
    stream += c.chunks[0] + "x";
    want += c.want + "x";
  }
  // The generator's output is laid down by the C++ standard, so a fixed seed gives the same splits
  // in each run and a failing round can be repeated.
  std::mt19937 rng(1994);
  for (int round = 0; round < 20; ++round) {
    // The decoder lives for the whole round, across the reads, because a sequence cut by a read
    // boundary is finished by the next one. No timeout is called in between: a boundary alone is
    // not a pause.
    KeyDecoder d;
    std::string out;
    size_t i = 0;
    while (i < stream.size()) {
      // Reads of 1 to 7 bytes, the last one shortened to what is left. The type is spelled out
      // because the two arguments may have different unsigned types.
      const size_t n = std::min<size_t>(stream.size() - i, rng() % 7 + 1);
      KeyList read;
      for (size_t k = 0; k < n; ++k) key_feed(d, static_cast<uint8_t>(stream[i + k]), read);
      // Each read is turned to text on its own, so a key split over two reads shows up in the
      // later one and the order is kept.
      out += codes(read);
      i += n;
    }
    ASSERT_EQ(out, want) << "round " << round;
  }
}

// Random bytes with random pauses: every key has a character or a scan code and never
// both, a pause leaves nothing pending, and a good key decodes right afterwards.
TEST(KeyDecoder, RandomBytesStayWellFormed) {
  std::mt19937 rng(437);
  // Esc and [ are repeated to make them more likely, so that many rounds get deep into a sequence
  // instead of feeding mostly plain characters.
  const std::string alphabet = "\x1b\x1b\x1b[[O;:0123456789~^$@<?ABCDHFPQRSZMuabcd \r\x7f\xc3\xa9\xe2\x94\x80"s;
  for (int round = 0; round < 2000; ++round) {
    KeyDecoder d;
    const int n = static_cast<int>(rng() % 64);
    for (int i = 0; i < n; ++i) {
      // Two bytes in three come from the alphabet, the third can be any value from 0 to 255.
      const uint8_t b = rng() % 3 ? static_cast<uint8_t>(alphabet[rng() % alphabet.size()])
                                  : static_cast<uint8_t>(rng());
      // A new list for each byte, so the checks below look only at the keys which this byte, or
      // the pause after it, produced.
      KeyList out;
      key_feed(d, b, out);
      // A pause follows about one byte in eight. The random number is drawn before the decoder is
      // asked, so the byte sequence does not depend on the decoder's answers.
      if (rng() % 8 == 0 && key_pending(d)) key_timeout(d, out);
      ASSERT_LE(d.len, sizeof d.buf);
      // Comparing the two truth values is an exclusive or: a character with scan 0 passes, while a
      // key with neither or with both fails.
      for (const PcKey& k : out)
        ASSERT_NE(k.ch != 0, k.scan != 0) << "malformed key, round " << round;
    }
    KeyList out;
    if (key_pending(d)) key_timeout(d, out);
    EXPECT_FALSE(key_pending(d));
    KeyList after;
    // The suffix applies to the joined literal and makes it a string. Without it the loop would
    // walk a char array including its closing zero, and that zero would be read as one more key,
    // x(3).
    for (const char b : CSI "A"s) key_feed(d, static_cast<uint8_t>(b), after);
    ASSERT_EQ(codes(after), x(72)) << "round " << round;
  }
}

TEST(KeyDecoder, PendingOnlyWhileHalfRead) {
  struct Step {
    const char* bytes;
    bool pending;
  };
  // The rows are one continuous stream and not separate cases. The first six bytes spell Ctrl+Up,
  // the next three are one UTF-8 character, and CSI M opens a mouse report that stays pending
  // until its third data byte, the c.
  const Step steps[] = {
      {ESC, true}, {"[", true}, {"1", true}, {";", true}, {"5", true}, {"A", false},
      {"\xe2", true}, {"\x94", true}, {"\x80", false}, {CSI "M", true}, {"a", true},
      {"b", true}, {"c", false}, {"q", false},
  };
  KeyDecoder d;
  KeyList out;
  for (const Step& s : steps) {
    for (const char* p = s.bytes; *p; ++p) key_feed(d, static_cast<uint8_t>(*p), out);
    EXPECT_EQ(key_pending(d), s.pending) << "after " << s.bytes;
  }
  // The a, b and c belong to the mouse report and give no keys, so Ctrl+Up, the line character and
  // the q are all that is left.
  EXPECT_EQ(codes(out), x(141) + "\xc4" "q");
}

}  // namespace
