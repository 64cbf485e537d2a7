// Escape sequences to PC keys: xterm, VT220, rxvt, Linux console and CSI u forms.
#include "console/key_sequences.h"

#include <iterator>

#include "pc/cp437.h"
#include "console/key_tables.h"

using namespace keytab;

namespace {

constexpr int kMaxParams = 4;
constexpr uint32_t kParamLimit = 0x1FFFFF;  // larger numbers saturate

// The numbers of a sequence; of a parameter with colon sub-parameters the first counts.
struct Params {
  uint32_t v[kMaxParams] = {};
  int n = 0;
  bool foreign = false;  // a private prefix (< = > ?) or an intermediate byte
};

Params parse(std::string_view body) {
  Params p;
  if (body.empty()) return p;
  p.n = 1;
  bool in_sub = false;
  for (const char ch : body) {
    const auto b = static_cast<uint8_t>(ch);
    if (b >= '<' || b < '0') p.foreign = true;
    if (b == ';') {
      in_sub = false;
      if (p.n < kMaxParams) ++p.n;
      else in_sub = true;  // parameters past the last slot are skipped
    } else if (b == ':') {
      in_sub = true;
    } else if (b >= '0' && b <= '9' && !in_sub) {
      uint32_t& v = p.v[p.n - 1];
      v = v * 10 + (b - '0');
      if (v > kParamLimit) v = kParamLimit;
    }
  }
  return p;
}

// The modifier bits of a parameter (0 or 1: none). Meta and lock bits are ignored.
unsigned mods_of(uint32_t param) { return param > 1 ? (param - 1) & (kShift | kAlt | kCtrl) : 0; }

// The modifier of CSI 1;5A (second number), or of the older CSI 5A / ESC O 5A (only one).
unsigned letter_mods(const Params& p) {
  if (p.n >= 2) return mods_of(p.v[1]);
  return p.n == 1 ? mods_of(p.v[0]) : 0;
}

// Alt counts before Ctrl, and Ctrl before Shift, as in the PC keyboard handler.
void emit_key(Key k, unsigned mods, KeyList& out) {
  const Codes& c = kCodes[k];
  const uint8_t code = (mods & kAlt) ? c.alt : (mods & kCtrl) ? c.ctrl : (mods & kShift) ? c.shift : 0;
  key_emit_scan(code ? code : c.plain, out);
}

void emit_ctrl_char(uint8_t c, KeyList& out) {
  if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 0x20);
  if (c == ' ' || c == '2' || c == '@') return key_emit_scan(kCtrlAt, out);
  if (c == '6') c = '^';
  if (c == '-') c = '_';
  if (c >= '@' && c <= '_') c &= 0x1F;
  out.push_back(PcKey::of_char(c));
}

void emit_printable(uint8_t c, unsigned mods, KeyList& out) {
  if (mods & kAlt) return key_emit_alt_char(c, out);
  if (mods & kCtrl) return emit_ctrl_char(c, out);
  if ((mods & kShift) && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 0x20);
  out.push_back(PcKey::of_char(c));
}

constexpr uint32_t kKittyKeypadCount =
    static_cast<uint32_t>(kKittyKeypadChars.size() + std::size(kKittyKeypadKeys));

// A keypad key of the kitty keyboard protocol, by its place after the first.
void emit_kitty_keypad(uint32_t k, unsigned mods, KeyList& out) {
  if (k < kKittyKeypadChars.size()) {
    const auto c = static_cast<uint8_t>(kKittyKeypadChars[k]);
    if (c == '\r') {
      if (mods & kAlt) return key_emit_scan(kAltEnter, out);
      out.push_back(PcKey::of_char((mods & kCtrl) ? '\n' : '\r'));
      return;
    }
    return emit_printable(c, mods, out);
  }
  emit_key(kKittyKeypadKeys[k - kKittyKeypadChars.size()], mods, out);
}

// A key named by its Unicode code point (CSI u, xterm's CSI 27;m;c ~).
void emit_code_point(uint32_t cp, unsigned mods, KeyList& out) {
  const bool alt = mods & kAlt, ctrl = mods & kCtrl, shift = mods & kShift;
  switch (cp) {
    case '\r':
      if (alt) return key_emit_scan(kAltEnter, out);
      out.push_back(PcKey::of_char(ctrl ? '\n' : '\r'));
      return;
    case '\t':
      if (alt || ctrl || shift) return key_emit_scan(alt ? kAltTab : ctrl ? kCtrlTab : kShiftTab, out);
      out.push_back(PcKey::of_char('\t'));
      return;
    case 27:
      if (alt) return key_emit_scan(kAltEsc, out);
      out.push_back(PcKey::of_char('\x1b'));
      return;
    case 8:
    case 127:
      if (alt) return key_emit_scan(kAltBackspace, out);
      out.push_back(PcKey::of_char('\b'));
      return;
  }
  if (cp >= 0x20 && cp < 0x7F) return emit_printable(static_cast<uint8_t>(cp), mods, out);
  if (cp >= kKittyKeypadFirst && cp - kKittyKeypadFirst < kKittyKeypadCount)
    return emit_kitty_keypad(cp - kKittyKeypadFirst, mods, out);
  const int b = cp >= 0x80 ? cp437_from_unicode(cp) : -1;
  if (b >= 0x80) out.push_back(PcKey::of_char(b));
}

// CSI n ~ and rxvt's variants, whose final byte carries the modifier.
void emit_tilde(const Params& p, unsigned mods, KeyList& out) {
  if (p.v[0] == 27 && p.n >= 3) return emit_code_point(p.v[2], mods_of(p.v[1]), out);
  if (p.v[0] >= kTilde.size()) return;  // bracketed paste markers and the unknown
  const TildeKey& t = kTilde[p.v[0]];
  if (t.key != None) emit_key(t.key, t.mods | mods, out);
}

// The keys of final letters (A-D, H, F, P-S) and rxvt's lower-case arrows.
bool emit_letter(uint8_t final, unsigned mods, unsigned lower_mods, KeyList& out) {
  const size_t i = kFinalLetters.find(static_cast<char>(final));
  if (i != std::string_view::npos) {
    emit_key(kFinalKeys[i], mods, out);
    return true;
  }
  const size_t j = kRxvtArrowLetters.find(static_cast<char>(final));
  if (j != std::string_view::npos) {
    emit_key(kRxvtArrowKeys[j], lower_mods, out);
    return true;
  }
  return false;
}

}  // namespace

void key_emit_scan(uint8_t scan, KeyList& out) {
  out.push_back(PcKey::of_scan(scan));
}

void key_emit_alt_char(uint8_t c, KeyList& out) {
  const uint8_t scan = c < kAltScan.size() ? kAltScan[c] : 0;
  if (scan) return key_emit_scan(scan, out);
  out.push_back(PcKey::of_char('\x1b'));
  out.push_back(PcKey::of_char(c));
}

int key_emit_csi(std::string_view body, uint8_t final, KeyList& out) {
  const Params p = parse(body);
  if (p.foreign) return 0;  // mouse reports, terminal replies: swallowed
  const size_t bbs = kBbsLetters.find(static_cast<char>(final));
  if (p.n == 0 && bbs != std::string_view::npos) {
    emit_key(kBbsKeys[bbs], 0, out);
    return 0;
  }
  switch (final) {
    case '~': emit_tilde(p, mods_of(p.v[1]), out); return 0;
    case '^': emit_tilde(p, kCtrl, out); return 0;
    case '$': emit_tilde(p, kShift, out); return 0;
    case '@': emit_tilde(p, kCtrl | kShift, out); return 0;
    case 'u': emit_code_point(p.v[0], mods_of(p.v[1]), out); return 0;
    case 'Z': key_emit_scan(kShiftTab, out); return 0;
    case 'M': return p.n == 0 ? 3 : 0;
  }
  emit_letter(final, letter_mods(p), kShift, out);
  return 0;
}

void key_emit_ss3(std::string_view body, uint8_t final, KeyList& out) {
  const Params p = parse(body);
  if (p.foreign) return;
  if (emit_letter(final, letter_mods(p), kCtrl, out)) return;
  const size_t k = kKeypadFinals.find(static_cast<char>(final));
  if (k != std::string_view::npos) out.push_back(PcKey::of_char(kKeypadChars[k]));
}
