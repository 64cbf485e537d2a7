// The one record of all answers of the application form, in record order.
#pragma once
#include <string>

struct ApplicationAnswers {
  // Start-up settings, fixed in the program (see settings in answers.cpp).
  std::string extra_enabled, extra_question1, extra_question2, extra_question3;

  // Applicant and board page.
  std::string real_name, handle, phone, birth_date, city;
  std::string group_key, previous_group;
  std::string sysop_key;
  std::string board_name, board_phone, board_nup, board_orientation, board_groups,
      board_distro, board_days, board_disk, board_other;

  // Rank selection page: key answers and their flags (1.0 yes, 0.0 no).
  std::string programming_key;
  float rank_programming = 0.0f;
  std::string ansi_key;
  float rank_ansi = 0.0f;
  std::string vga_key;
  float rank_vga = 0.0f;
  std::string music_key;
  float rank_music = 0.0f;
  std::string distro_key;
  float rank_distro = 0.0f;

  // Programming page.
  std::string language_count, language1, language2, language3, help_offer, animation_key,
      coding_years;
  // ANSi artist page.
  std::string ansi_per_month, ansi_kind, ansi_lines;
  // VGA artist page.
  std::string vga_per_month, vga_kind, vga_mode;
  // Musician page.
  std::string songs_per_month, songs_kind, songs_format;
  // Distribution site page.
  std::string board_users, board_months, board_nodes, board_quality, file_area_key,
      calls_per_month;
  // Operator questions page.
  std::string extra_answer1, extra_answer2, extra_answer3;
};

// Every answer empty, every flag 0.0, and the start-up settings of this build.
void init_answers(ApplicationAnswers& a);
