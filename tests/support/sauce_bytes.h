// Building SAUCE records byte by byte for the tests.
#pragma once
#include <cstdint>
#include <string>

namespace sauce_test {

struct Fields {
  std::string title, author, group, date;
  uint16_t width = 80, height = 25;
  uint8_t comments = 0, flags = 0;
  std::string font;
  char pad = ' ';  // what fills the texts (the font is always zero-filled)
};

inline void put_text(std::string& rec, size_t at, size_t len, const std::string& s, char pad) {
  for (size_t i = 0; i < len; ++i) rec[at + i] = i < s.size() ? s[i] : pad;
}

inline void put_u16(std::string& rec, size_t at, uint16_t v) {
  rec[at] = char(v & 0xFF);
  rec[at + 1] = char(v >> 8);
}

// The 128 bytes of a record: id, texts, file size 0x00012345, data and file type 1.
inline std::string record(const Fields& f) {
  std::string rec(128, '\0');
  put_text(rec, 0, 7, "SAUCE00", ' ');
  put_text(rec, 7, 35, f.title, f.pad);
  put_text(rec, 42, 20, f.author, f.pad);
  put_text(rec, 62, 20, f.group, f.pad);
  put_text(rec, 82, 8, f.date, f.pad);
  put_u16(rec, 90, 0x2345);
  put_u16(rec, 92, 0x0001);
  rec[94] = 1;
  rec[95] = 1;
  put_u16(rec, 96, f.width);
  put_u16(rec, 98, f.height);
  put_u16(rec, 100, 0x0102);
  put_u16(rec, 102, 0xFFFF);
  rec[104] = char(f.comments);
  rec[105] = char(f.flags);
  put_text(rec, 106, 22, f.font, '\0');
  return rec;
}

// A comment block: "COMNT" and 64 blank-padded bytes per line.
inline std::string comment_block(std::initializer_list<std::string> lines) {
  std::string s = "COMNT";
  for (const std::string& l : lines) {
    std::string line(64, ' ');
    put_text(line, 0, 64, l, ' ');
    s += line;
  }
  return s;
}

}  // namespace sauce_test
