// Shared pieces of the application file tests: answers with a value in every field,
// and the writer run on a headless console.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "appform/answers.h"
#include "tests/support/headless_console.h"
#include "pc/cp437.h"
#include "tests/support/page_rows.h"
#include "tests/support/utf8.h"

namespace appfile_test {

// The code page 437 bytes of a UTF-8 text ('?' for a glyph the code page lacks).
using test_support::cp437_of_utf8;

// Every section on; each field its own value, some with bytes a careless writer
// would change (quotes, commas, blanks at the ends, glyphs, a 255-byte answer).
inline ApplicationAnswers every_section() {
  ApplicationAnswers a;
  init_answers(a);
  a.extra_enabled = "Y";
  a.extra_question1 = "Q one?";
  a.extra_question2 = "";
  a.extra_question3 = "Q \"three\"";
  a.real_name = "Ann Reader";
  a.handle = " Zy, \"the\" Nox ";
  a.phone = "514)555-0199";
  a.birth_date = "01/02/75";
  a.city = "Montr\x82" "al";
  a.group_key = "Y";
  a.previous_group = "ACiD, art";
  a.sysop_key = "y";
  a.board_name = "The Pit";
  a.board_phone = "514)555-0100";
  a.board_nup = "s\xFE" "cret";
  a.board_orientation = "Art";
  a.board_groups = "none";
  a.board_distro = "";
  a.board_days = "0";
  a.board_disk = "540 meg";
  a.board_other = std::string(255, '\xB1');
  a.programming_key = "Y";
  a.rank_programming = 1.0f;
  a.ansi_key = "y";
  a.rank_ansi = 1.0f;
  a.vga_key = "Y";
  a.rank_vga = 1.0f;
  a.music_key = "Y";
  a.rank_music = 1.0f;
  a.distro_key = "y";
  a.rank_distro = 1.0f;
  a.language_count = "3";
  a.language1 = "Pascal";
  a.language2 = "C";
  a.language3 = "asm";
  a.help_offer = "loaders";
  a.animation_key = "y";
  a.coding_years = "4";
  a.ansi_per_month = "6";
  a.ansi_kind = "logos";
  a.ansi_lines = "50";
  a.vga_per_month = "2";
  a.vga_kind = "raytraced";
  a.vga_mode = "320x200";
  a.songs_per_month = "1";
  a.songs_kind = "techno";
  a.songs_format = "MOD";
  a.board_users = "120";
  a.board_months = "18";
  a.board_nodes = "2";
  a.board_quality = "fast";
  a.file_area_key = "Y";
  a.calls_per_month = "10";
  a.extra_answer1 = "A1";
  a.extra_answer2 = "  ";
  a.extra_answer3 = "A3";
  return a;
}

// No to both questions of the first page, no rank, no operator page.
inline ApplicationAnswers no_to_everything() {
  ApplicationAnswers a;
  init_answers(a);
  a.extra_enabled = "N";
  a.real_name = "Bo";
  a.handle = "b0";
  a.phone = "1";
  a.birth_date = "";
  a.city = "X";
  a.group_key = "n";
  a.sysop_key = "N";
  a.programming_key = a.ansi_key = a.vga_key = a.music_key = a.distro_key = "n";
  return a;
}

// Row `row` of the page as bytes, trailing blanks dropped.
inline std::string page_row(int row) {
  return test_support::trim_end(test_support::page_row(console_page(), row));
}

}  // namespace appfile_test
