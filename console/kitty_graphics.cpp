// The kitty graphics commands, written out key by key.
#include "console/kitty_graphics.h"

#include <algorithm>

#include "console/base64.h"

namespace {

// Builds graphics commands as text appended to the caller's string; sending them is left to the
// caller. Uploading and showing share one chunk loop, while placing and deleting are single
// commands without a payload. Each command carries q=2, so the terminal's answers don't mix with
// the keys.
constexpr std::string_view kStart = "\x1b_G";
constexpr std::string_view kEnd = "\x1b\\";

// `out` must already hold kStart: the comma is left out only straight after its G.
void append_key(std::string& out, char key, long value) {
  if (out.back() != 'G') out += ',';
  out += key;
  out += '=';
  out += std::to_string(value);
}

// The PNG in chunks; `first` are the keys of the first chunk.
void append_chunks(std::string& out, std::string_view first, std::string_view png) {
  std::string data;
  append_base64(data, png);
  size_t at = 0;
  // Runs once even for empty data. 10000 base64 bytes go as 4096, 4096 and 1808, with m=1, 1 and
  // 0.
  do {
    // kKittyChunk is a multiple of 4, so no base64 group is split.
    const size_t n = std::min(kKittyChunk, data.size() - at);
    const bool last = at + n == data.size();
    out += kStart;
    if (at == 0) out += first;
    append_key(out, 'q', 2);
    append_key(out, 'm', last ? 0 : 1);
    out += ';';
    out.append(data, at, n);
    out += kEnd;
    at += n;
  } while (at < data.size());
}

}  // namespace

void append_kitty_upload(std::string& out, uint32_t id, std::string_view png) {
  append_chunks(out, "a=t,f=100,i=" + std::to_string(id), png);
}

void append_kitty_show(std::string& out, std::string_view png) {
  append_chunks(out, "a=T,f=100", png);
}

void append_kitty_place(std::string& out, const KittyPlacement& p) {
  out += kStart;
  out += "a=p";
  append_key(out, 'i', p.id);
  append_key(out, 'p', p.placement);
  append_key(out, 'x', p.x);
  append_key(out, 'y', p.y);
  append_key(out, 'w', p.w);
  append_key(out, 'h', p.h);
  if (p.offset_x > 0) append_key(out, 'X', p.offset_x);
  if (p.offset_y > 0) append_key(out, 'Y', p.offset_y);
  append_key(out, 'C', 1);
  append_key(out, 'q', 2);
  out += kEnd;
}

void append_kitty_delete(std::string& out, uint32_t id) {
  out += kStart;
  out += "a=d,d=I";
  append_key(out, 'i', id);
  append_key(out, 'q', 2);
  out += kEnd;
}

void append_kitty_unplace(std::string& out, uint32_t id, uint32_t placement) {
  out += kStart;
  // Lower-case i keeps the image's data, so it can be placed again without an upload.
  out += "a=d,d=i";
  append_key(out, 'i', id);
  append_key(out, 'p', placement);
  append_key(out, 'q', 2);
  out += kEnd;
}
