// The tests' art pack: the bundled pictures with SAUCE records of their own, a text file,
// a folder with a picture, and members the viewer skips.
#pragma once
#include <string>
#include <vector>

#include "tests/support/pack_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/sauce_bytes.h"

namespace pack_test {

inline std::string art(const char* name) {
  return test_support::read_file(std::string(ZRX_SOURCE_DIR "/art/") + name);
}

// A picture as the art tools saved it: the text, Ctrl-Z, the record.
inline std::string with_sauce(const std::string& text, const std::string& title,
                              const std::string& author, const std::string& group = "") {
  sauce_test::Fields f;
  f.title = title;
  f.author = author;
  f.group = group;
  return text + "\x1A" + sauce_test::record(f);
}

inline std::vector<test_support::PackFile> art_files() {
  return {
      {"HELIX.ANS", with_sauce(art("helix.ans"), "Helix", "Zyx")},
      {"nightsky.ans", with_sauce(art("nightsky.ans"), "Night Sky", "", "ZyRNoX")},
      {"FILE_ID.DIZ", "ZyRNoX art pack 1994\r\n"},
      {"README", "no extension: a text\r\n"},
      {"LOGO.GIF", "GIF89a\x01\x00\x01\x00"},
      {"TUNE.MOD", std::string("M.K.\0\0", 6)},
      {"VIEW.EXE", std::string("MZ\x90\0", 4)},
      {"OLD.ZIP", std::string("PK\x03\x04", 4)},
      {"NOTES.XYZ", "sniffed: plain text\r\n"},
      {"DATA.XYZ", std::string("\x01\x02\0\x03", 4)},
      {"ART/", ""},
      {"ART/colours.ans", art("colours.ans")},
  };
}

}  // namespace pack_test
