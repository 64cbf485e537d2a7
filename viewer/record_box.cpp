// The SAUCE record in a box over the picture.
#include "viewer/record_box.h"

#include <algorithm>

#include "console/console.h"
#include "pc/code_pages.h"
#include "pc/pc.h"

namespace {

// High digit 1 is the background, low digit F the letters.
constexpr uint8_t kBoxColour = 0x1F;  // white on blue
constexpr int kFirstRow = 3;
constexpr size_t kLabelWidth = 9;      // "Comments "

// The frame's pieces: top left, top right, bottom left, bottom right, across, down.
constexpr uint32_t kFrame[] = {0x250C, 0x2510, 0x2514, 0x2518, 0x2500, 0x2502};
// Runs in step with kFrame, one character per piece: four corners, then across (4) and down (5). A
// piece number indexes both, so they must keep the same order.
constexpr char kAsciiFrame[] = "++++-|";

// The byte of `page` that shows code point `cp`, else the ASCII stand-in.
uint8_t frame_byte(CodePage page, int piece) {
  // Only the upper half of the page is searched, and the first byte that matches wins.
  for (int b = 0x80; b < 256; ++b)
    if (code_page_point(page, uint8_t(b)) == kFrame[piece]) return uint8_t(b);
  return uint8_t(kAsciiFrame[piece]);
}

// Pads the label to nine characters, so every value starts in the same column; a longer label
// would be cut there.
std::string labelled(const char* label, const std::string& value) {
  std::string s = label;
  s.resize(kLabelWidth, ' ');
  return s + value;
}

// Eight digits gain dashes, "19940315" becoming "1994-03-15"; a date of another length or with
// other characters stays as it stands.
std::string date_of(const std::string& d) {
  const bool digits = d.size() == 8 && d.find_first_not_of("0123456789") == d.npos;
  return digits ? d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) : d;
}

// TFlags: bit 0 iCE colours, bits 1-2 the letter spacing, bits 3-4 the aspect ratio.
std::string flags_of(uint8_t flags) {
  // With flags 0x0B, bit 0 gives iCE colours, 0x0B >> 1 & 3 is 1 (8-dot cells) and 0x0B >> 3 & 3
  // is 1 (stretched). Values 0 and 3 of either pair add nothing.
  std::string s = flags & 1 ? "iCE colours" : "blink";
  const int spacing = flags >> 1 & 3, aspect = flags >> 3 & 3;
  if (spacing == 1) s += ", 8-dot cells";
  if (spacing == 2) s += ", 9-dot cells";
  if (aspect == 1) s += ", stretched to the old monitor";
  if (aspect == 2) s += ", square pixels";
  return s;
}

}  // namespace

std::vector<std::string> record_box_lines(const Picture& pic) {
  if (!pic.sauce) return {"no SAUCE record"};
  const SauceRecord& r = *pic.sauce;
  std::vector<std::string> lines = {
      labelled("Title", r.title),
      labelled("Author", r.author),
      labelled("Group", r.group),
      labelled("Date", date_of(r.date)),
      labelled("Size", std::to_string(r.file_size) + " bytes, " + std::to_string(r.tinfo1) +
                           " x " + std::to_string(r.tinfo2)),
      labelled("Format", std::string(format_title(pic.format.format))),
      labelled("Font", r.font),
      labelled("Flags", flags_of(r.flags)),
  };
  // Later comment lines get an empty label, whose nine blanks line them up under the first.
  for (size_t i = 0; i < r.comments.size(); ++i)
    lines.push_back(labelled(i == 0 ? "Comments" : "", r.comments[i]));
  return lines;
}

void draw_record_box(const std::vector<std::string>& lines, CodePage page) {
  size_t inner = 0;
  for (const std::string& l : lines) inner = std::max(inner, l.size());
  // Four columns go to the two sides and a blank inside each: a longest line of 30 makes a box 34
  // wide.
  inner = std::min(inner, size_t(kCols - 4));
  const int width = int(inner) + 4;
  const int left = (kCols - width) / 2;
  // On 25 rows the bottom edge may reach row 24, leaving rows 4 to 23 for at most 20 lines. On a
  // tiny screen the maximum keeps `shown` from going negative, and just the two edges are drawn.
  const int last_row = std::max(kFirstRow + 1, screen_rows() - 1);
  const int shown = std::min(int(lines.size()), last_row - kFirstRow - 1);
  uint8_t* cells = screen_cells();
  CellColour* colours = screen_colours();  // the picture's under the box, if it has any
  // Rows count from 1 here, columns from 0.
  auto put = [&](int row, int col, uint8_t ch) {
    uint8_t* cell = cells + cell_offset(row - 1, col);
    cell[0] = ch;
    cell[1] = kBoxColour;
    if (colours) colours[(row - 1) * kCols + col] = {};
  };
  auto frame_row = [&](int row, int left_piece, int right_piece) {
    put(row, left, frame_byte(page, left_piece));
    for (int c = 1; c < width - 1; ++c) put(row, left + c, frame_byte(page, 4));
    put(row, left + width - 1, frame_byte(page, right_piece));
  };
  frame_row(kFirstRow, 0, 1);
  for (int i = 0; i < shown; ++i) {
    const int row = kFirstRow + 1 + i;
    const std::string& l = lines[size_t(i)];
    put(row, left, frame_byte(page, 5));
    for (int c = 0; c < width - 2; ++c) {
      // At c = 0 this wraps to a huge value, which the test c >= 1 keeps away from the text. That
      // cell and the last one (k == inner) stay blank as margins.
      const size_t k = size_t(c - 1);
      put(row, left + 1 + c, c >= 1 && k < l.size() && k < inner ? uint8_t(l[k]) : ' ');
    }
    put(row, left + width - 1, frame_byte(page, 5));
  }
  frame_row(kFirstRow + 1 + shown, 2, 3);
}
