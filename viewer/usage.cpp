// The usage screen as a table of its 19 lines, built into one constant at compile time.
// Each line is a list of runs (a text and how many times it stands there); a line feed
// follows every line. 0xC4 is the line "─", 0xF9 the dot "∙".
#include "viewer/usage.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cstddef>
#include <span>

#include "console/console.h"
#include "output/print.h"
#include "pc/pc.h"
#include "picture/ansi.h"
#include "picture/page_store.h"

namespace {

#define ESC "\x1b"

struct Run {
  std::string_view text;
  int times = 1;
};

constexpr Run kLine1[] = {{ESC "[1;32m" "Zy"}, {ESC "[0;32m" "RN"}, {ESC "[1;30m" "oX"},
                          {" ", 6}, {ESC "[36m" " "}, {ESC "[0;36m" "   "},
                          {ESC "[1;37m" " "}, {ESC "[0;31m" " "}};
constexpr Run kLine2[] = {{ESC "[A" ESC "[14C"}, {ESC "[1m" " "}, {ESC "[0;31m" " "},
                          {ESC "[14C"}, {ESC "[1;37m" " "}, {ESC "[0m" "  "},
                          {ESC "[1;30m" "   "}, {ESC "[37m" " "}, {ESC "[0m" "  "},
                          {ESC "[1m" " "}};
constexpr Run kLine3[] = {{ESC "[A" ESC "[40C"}, {ESC "[33m" " "}, {ESC "[31m" "  "},
                          {ESC "[0;31m" "   "}, {ESC "[1;37m" " "}, {ESC "[34m" " "},
                          {ESC "[0;34m" "  "}, {ESC "[1;30m" " "}, {ESC "[37m"}};
constexpr Run kLine4[] = {{ESC "[A" ESC "[51C"}, {" "}, {ESC "[36m" " "},
                          {ESC "[0;36m" " "}, {ESC "[1;30m" "  "}, {ESC "[37m" " "},
                          {ESC "[0m" " "}, {ESC "[1;30m" " "}};
constexpr Run kLine5[] = {{ESC "[32m"}, {"\xC4", 3}, {ESC "[0;32m"}, {"\xC4", 9},
                          {ESC "[1;30m"}, {"\xC4", 29}, {" \xC4\xC4 \xC4 \xF9"}};
constexpr Run kLine6[] = {{" ", 26}};
constexpr Run kLine7[] = {{ESC "[32m" "Usage:"}};
constexpr Run kLine8[] = {
    {" "},
    {ESC "[1;34m" "ZyRNoX [File_Name] -> Where File_Name is the ANSi you wanna view."},
    {" ", 9}};
// An empty run leaves just the line feed, which makes a blank row.
constexpr Run kLine9[] = {{""}};
constexpr Run kLine10[] = {{""}};
constexpr Run kLine11[] = {{ESC "[1;32m" "Notes: "}};
constexpr Run kLine12[] = {
    {" "}, {ESC "[1;34m" "By pressing the \"M\" Key, you'll be thrown in da mode 50"}};
constexpr Run kLine13[] = {{ESC "[A" ESC "[56C"}, {"/43 Lines..."}, {" ", 5}};
constexpr Run kLine14[] = {{" Pressing It Again Will Take You Out."}, {" ", 30}};
constexpr Run kLine15[] = {{ESC "[A" ESC "[67C"}, {" ", 10}};
constexpr Run kLine16[] = {{" ", 67}};
constexpr Run kLine17[] = {{ESC "[1;32m"}, {"\xC4", 3}, {ESC "[0;32m"}, {"\xC4", 9},
                           {ESC "[1;30m"}, {"\xC4", 46}, {" \xC4\xC4 \xC4 \xF9"}};
constexpr Run kLine18[] = {{ESC "[1;32m" "Zy"}, {ESC "[0;32m" "RN"}, {ESC "[1;30m" "oX"},
                           {" ", 48}};
// Resets the colours and moves left by more than a row's width, which stops at the first column.
constexpr Run kLine19[] = {{ESC "[0m" ESC "[255D"}};

#undef ESC

// The order here is the order of the text. Spans let arrays of different lengths share one table.
constexpr std::span<const Run> kLines[] = {
    kLine1,  kLine2,  kLine3,  kLine4,  kLine5,  kLine6,  kLine7,  kLine8,  kLine9, kLine10,
    kLine11, kLine12, kLine13, kLine14, kLine15, kLine16, kLine17, kLine18, kLine19};

// An array's size must be known before it is filled, so the same walk is made twice, here to count
// and in build_usage() to copy. The two must agree: a count too small would write past the array,
// which the compiler rejects in a constant, and one too large would leave zeros at the end of the
// text.
constexpr size_t usage_length() {
  size_t n = 0;
  for (std::span<const Run> line : kLines) {
    for (const Run& r : line) n += r.text.size() * r.times;
    ++n;  // the line feed
  }
  return n;
}

// The text, zero-terminated.
constexpr std::array<char, usage_length() + 1> build_usage() {
  // Zeroed at the start, so the extra last element, which the loops don't reach, is the
  // terminator.
  std::array<char, usage_length() + 1> out{};
  size_t at = 0;
  for (std::span<const Run> line : kLines) {
    for (const Run& r : line) {
      for (int k = 0; k < r.times; ++k) {
        for (char ch : r.text) out[at++] = ch;
      }
    }
    out[at++] = '\n';
  }
  return out;
}

constexpr auto kUsage = build_usage();

}  // namespace

// The size leaves out the terminating zero.
std::string_view usage_text() { return {kUsage.data(), kUsage.size() - 1}; }

void show_usage() { write_stdout_ansi(usage_text()); }

// Draws the text on a page of its own and prints the cells, because dropping the escape sequences
// alone would leave the pieces joined by cursor moves on separate lines. The saved cursor is a
// local one, so the viewer's is not touched.
std::string usage_plain_text() {
  PageStore page;
  page.reset(kCols, kVirtualRows);
  const std::string_view usage = usage_text();
  PageCursor saved;
  const RenderResult drawn = render_ansi(
      {reinterpret_cast<const uint8_t*>(usage.data()), usage.size()}, page.view(), saved);
  std::string plain;
  append_print_picture(plain, page.view(), drawn.max_row, ColorMode::None, false);
  return plain;
}
