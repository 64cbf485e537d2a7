// Feeds arbitrary bytes to the door's readers and writer: the drop file reader (under
// each recognised name and an unknown one), the telnet reader in chunks, with the checks
// that its data never grows past its input and its answers stay whole commands, and the
// code page 437 presenter over two frames made of the input, cursor values included.
// The frames take a quarter page of the input each, which reaches every path at a
// fraction of the cost of whole pages.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/bbs_presenter.h"
#include "door/drop_file.h"
#include "door/telnet.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void drop_files(std::string_view text) {
  for (const char* name : {"DOOR32.SYS", "door.sys", "DORINFO1.DEF", "dorinfoZ.def", "drop"}) {
    DropResult r = drop_parse(name, text);
    check(r.ok || !r.error.empty());
  }
}

void telnet_stream(const uint8_t* data, size_t size) {
  Telnet t;
  std::string offer, keys, reply;
  telnet_open(t, offer);
  for (size_t i = 0; i < size; i += 7) {
    telnet_read(t, data + i, size - i < 7 ? size - i : 7, keys, reply);
  }
  check(keys.size() <= size);
  check(reply.size() % 3 == 0 && reply.size() <= size);
  for (size_t i = 0; i < reply.size(); i += 3) check(static_cast<uint8_t>(reply[i]) == 255);
}

constexpr size_t kClientPage = 25 * 160;
constexpr size_t kQuarterPage = kClientPage / 4;

void frames(const uint8_t* data, size_t size) {
  static Frame f, blank = [] {
    Frame b;
    for (size_t i = 0; i < sizeof b.cells; i += 2) {  // blanks in the reset colours
      b.cells[i] = ' ';
      b.cells[i + 1] = 0x07;
    }
    return b;
  }();
  BbsState st;
  for (int pass = 0; pass < 2; ++pass) {
    std::memcpy(f.cells, blank.cells, sizeof f.cells);
    // At most a quarter of the client's page, at its top, then at its bottom right.
    const size_t n = size < kQuarterPage ? size : kQuarterPage;
    if (n) std::memcpy(f.cells + (pass ? kClientPage - n : 0), data, n);
    int v[3] = {};
    for (size_t k = 0; k < 9 && k < size; ++k) v[k % 3] = v[k % 3] * 256 + data[k];
    for (int& x : v) x -= 1 << 23;  // negative values too
    f.rows = v[0];
    f.cursor_row = v[1];
    f.cursor_col = v[2];
    f.cursor_visible = size % 2;
    std::string out;
    present_bbs(out, st, f, size % 3 == 0);
    for (char ch : out) check(ch != '\x0d' && ch != '\x07' && ch != '\x08' && ch != '\x0c');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  drop_files(std::string_view(reinterpret_cast<const char*>(data), size));
  telnet_stream(data, size);
  frames(data, size);
  return 0;
}
