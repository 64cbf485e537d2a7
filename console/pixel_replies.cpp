// The reader of the pixel queries' answers: one state machine over CSI, APC and DCS.
#include "console/pixel_replies.h"

#include <algorithm>
#include <vector>

namespace {

using State = ReplyReader::State;

// Longer sequences are no answer of ours: they go on as keys.
constexpr size_t kMaxCsi = 64;
constexpr size_t kMaxString = 512;

// The numbers of a CSI's parameters ("6;16;8" gives 6, 16, 8); an empty one is 0.
std::vector<int> numbers_of(std::string_view params) {
  std::vector<int> n(1, 0);
  for (char ch : params) {
    if (ch == ';') n.push_back(0);
    else if (ch >= '0' && ch <= '9') n.back() = std::min(n.back() * 10 + (ch - '0'), 1 << 20);
  }
  return n;
}

// A CSI answer: true when it was one of ours.
bool take_csi(PixelReplies& got, std::string_view seq) {
  const char final = seq.back();
  std::string_view body = seq.substr(2, seq.size() - 3);
  const bool private_marker = !body.empty() && body.front() == '?';
  if (private_marker) body.remove_prefix(1);
  if (!body.empty() && (body.front() < '0' || body.front() > ';')) return false;
  const std::vector<int> n = numbers_of(body);
  if (final == 'c' && private_marker) {
    got.answered = true;
    got.sixel = std::find(n.begin() + 1, n.end(), 4) != n.end();
    return true;
  }
  if (final == 't' && !private_marker && n.size() == 3) {
    if (n[0] == 6) got.cell_height = n[1], got.cell_width = n[2];
    else if (n[0] == 4) got.window_height = n[1], got.window_width = n[2];
    else if (n[0] == 8) got.text_rows = n[1], got.text_cols = n[2];
    else return false;
    return true;
  }
  if (final == 'S' && private_marker && n.size() >= 3) {
    if (n[0] == 1 && n[1] == 0) got.registers = n[2];
    else if (n[0] == 2 && n[1] == 0 && n.size() == 4) got.max_width = n[2], got.max_height = n[3];
    return n[0] == 1 || n[0] == 2;
  }
  return false;
}

// An APC or DCS answer, from its ESC to its ST: true when it was one of ours.
bool take_string(PixelReplies& got, std::string_view seq) {
  const std::string_view body = seq.substr(2, seq.size() - 4);
  if (seq[1] == '_' && body.starts_with('G')) {
    if (body.find("i=31") != std::string_view::npos && body.ends_with(";OK")) got.kitty = true;
    return true;
  }
  if (seq[1] == 'P' && body.starts_with(">|")) {
    got.version = std::string(body.substr(2));
    return true;
  }
  return false;
}

void to_ground(ReplyReader& r) {
  r.state = State::Ground;
  r.seq.clear();
}

}  // namespace

void reply_feed(ReplyReader& r, uint8_t b, std::string& keys) {
  const char ch = char(b);
  switch (r.state) {
    case State::Ground:
      if (b == 0x1b) {
        r.state = State::Escape;
        r.seq = ch;
      } else {
        keys += ch;
      }
      return;
    case State::Escape:
      if (b == '[') {
        r.state = State::Csi;
        r.seq += ch;
      } else if (b == '_' || b == 'P') {
        r.state = State::String;
        r.seq += ch;
      } else if (b == 0x1b) {
        keys += r.seq;  // a lone Esc key; this one may start a sequence
      } else {
        keys += r.seq + ch;
        to_ground(r);
      }
      return;
    case State::Csi:
      r.seq += ch;
      if (b >= 0x40 && b <= 0x7e) {
        if (!take_csi(r.got, r.seq)) keys += r.seq;
        to_ground(r);
      } else if (r.seq.size() > kMaxCsi) {
        keys += r.seq;
        to_ground(r);
      }
      return;
    case State::String:
    case State::StringEscape:
      r.seq += ch;
      if (r.state == State::StringEscape && b == '\\') {
        if (!take_string(r.got, r.seq)) keys += r.seq;
        to_ground(r);
      } else if (r.seq.size() > kMaxString) {
        keys += r.seq;
        to_ground(r);
      } else {
        r.state = b == 0x1b ? State::StringEscape : State::String;
      }
      return;
  }
}

void reply_flush(ReplyReader& r, std::string& keys) {
  keys += r.seq;
  to_ground(r);
}
