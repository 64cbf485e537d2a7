// Feeds arbitrary bytes to every loader: the first byte forces a format (or, past the
// eight, leaves the choice to the record, the header and the name) and picks --dos and a
// width; the rest is the file. (--long's pages of 100000 rows are fuzz_stream's: here
// their allocation alone would slow every run.) Checks that the page stays within its
// bounds whatever a header claims, that a refused picture has no rows, and prints the
// page in 24-bit colour and in 16 colours, which reads every cell and colour it has. A
// TundraDraw picture fed in steps (as --baud plays it) must end as the loader drew it;
// the places of a board's codes must give, byte by byte of the file, a translation that
// only grows and ends whole. A PCBoard picture must draw what the ANSI text a board sent
// for its codes draws, its colours past the sixteen included; an Avatar picture read from
// its file what its translation draws, and what the bound left out.
// AddressSanitizer guards the page, its colours and the bytes read.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/avatar_reference.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/pcboard_reference.h"
#include "output/print.h"
#include "picture/cell_formats.h"
#include "picture/draw.h"
#include "picture/picture.h"
#include "picture/picture_source.h"
#include "picture/shape.h"

using fuzz::check;

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

namespace {

// Draws `sent`, the ANSI text a board sent for a PCBoard or Avatar picture, as a board's
// text on a page of its own and checks that the picture was drawn alike.
void check_against_sent(const DrawnPage& d, const std::vector<uint8_t>& sent, bool avatar,
                        const std::string& format) {
  const int n = int(sent.size());
  PageStore ref;
  ref.reset(d.page.width, kVirtualRows);
  if (d.shape.extended && has_extended_colours(sent.data(), n)) ref.add_colours();
  AnsiStream r;
  r.extended = r.clears = true;
  r.avatar = avatar;
  PageCursor ref_saved;
  ansi_finish(r, sent.data(), n, ref.view(), ref_saved);
  const PageView f = ref.view();
  const size_t cells = size_t(f.width) * size_t(f.rows);
  check(f.rows == d.page.rows && std::equal(f.cells, f.cells + cells * 2, d.page.cells),
        (format + "'s cells against the text sent for it").c_str());
  check((f.colours == nullptr) == (d.page.colours == nullptr), (format + "'s colours or none").c_str());
  if (f.colours) check(std::equal(f.colours, f.colours + cells, d.page.colours), (format + "'s colours").c_str());
  check(r.max_row == d.max_row, (format + "'s max_row").c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 70000) return 0;
  static const char* kNames[] = {"a.ans", "a.bin", "a.xb", "a.adf", "a.idf", "a.tnd", "a.pcb", "a.avt"};
  const uint8_t pick = data[0];
  ShapeOptions opt;
  if ((pick & 15) < 8) opt.format = PictureFormat(pick & 7);
  opt.dos = pick & 0x10;
  if (pick & 0x40) opt.columns = 80 + pick % 176;
  MemorySource src(data + 1, size - 1);
  static auto pic = std::make_unique<Picture>();
  PageStore page;
  PageCursor saved;
  const DrawnPage d = load_and_draw(src, opt, *pic, page, saved, kNames[pick >> 7 ? 2 : pick & 7]);
  check(d.page.width >= 1 && d.page.width <= kMaxPageColumns, "width within the widest page");
  check(d.page.rows >= 0 && d.page.rows <= kLongRows, "rows within --long's bound");
  if (is_cell_format(pic->format.format))
    check(size_t(d.page.width) * size_t(d.page.rows) * 2 <= kMaxCellPageBytes, "cells within bound");
  if (!d.refused.empty()) check(d.page.rows == 0, "a refused picture has no rows");
  if (d.page.rows > 0 && int64_t(d.page.rows) * d.page.width <= 20000) {
    std::string out;
    append_print_picture(out, d.page, d.max_row, ColorMode::Truecolor, false);
    append_print_picture(out, d.page, d.max_row, ColorMode::Colors16, true);
  }
  if (pic->format.format == PictureFormat::PcBoard && d.page.rows > 0 && !d.shape.long_rows)
    check_against_sent(d, fuzz::pcboard_as_ansi(pic->text), false, "PCBoard");
  if (pic->format.format == PictureFormat::Avatar && d.page.rows > 0 && !d.shape.long_rows) {
    namespace ref_ = fuzz::avatar_ref;
    std::string cut;
    std::vector<ref_::TextCode> codes;
    const std::vector<uint8_t> ansi = ref_::avatar_as_ansi(pic->content(), &codes, &cut);
    // --baud paces the bytes the translation was made of, where the reading stops too.
    const size_t paced = d.text_end < 0 ? pic->content().size() : size_t(d.text_end);
    check(paced == ref_::source_of(codes, ansi.size()), "Avatar's paced bytes against its translation");
    size_t before = 0;
    for (size_t fed = 0; fed <= paced; ++fed) {
      const size_t now = ref_::translated_of(codes, ansi.size(), fed);
      check(now >= before && now <= ansi.size(), "the translation paced by the file only grows");
      before = now;
    }
    check(before == ansi.size(), "the whole file gives the whole translation");
    check_against_sent(d, ansi, true, "Avatar");
    check(cut == d.missing, "Avatar's bound");
  }
  if (pic->format.format == PictureFormat::Tundra && d.page.rows > 0 &&
      int64_t(d.page.rows) * d.page.width <= 20000) {
    const std::span<const uint8_t> bytes = pic->content();
    PageStore frames;
    frames.reset(d.page.width, d.page.rows);
    TundraStream s;
    for (size_t fed = 0, k = 0; fed < bytes.size(); ++k) {
      fed = std::min(bytes.size(), fed + 1 + data[k % size] % 61);
      tundra_feed(s, bytes, fed, frames);
    }
    const PageView f = frames.view();
    const size_t cells = size_t(f.width) * size_t(f.rows);
    check(std::equal(f.cells, f.cells + cells * 2, d.page.cells), "stepped cells");
    check((f.colours == nullptr) == (d.page.colours == nullptr), "stepped colours or none");
    if (f.colours) check(std::equal(f.colours, f.colours + cells, d.page.colours), "stepped colours");
  }
  return 0;
}
