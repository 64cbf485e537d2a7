// --index and --find: one row per picture of whole places (folders and the folders in
// them, packs, patterns), written as it is read, so that memory stays bounded however
// many pictures there are.
//
// A row holds the place, the format, the width and height in cells as the picture is
// drawn (the rows --print writes), the SAUCE record's title, author, group, date
// (CCYY-MM-DD when it is eight digits), font and flags, the size in bytes and the SHA-256
// of the bytes. --index writes TSV with a header row, or --index=json one JSON object a
// line; --find writes the places of the rows that match every term, one a line.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "picture/picture_format.h"
#include "picture/shape_options.h"

enum class IndexForm : uint8_t { Tsv, Json };
std::optional<IndexForm> index_form_named(std::string_view name);  // "tsv", "json"

struct IndexRow {
  std::string place;
  PictureFormat format = PictureFormat::Ansi;
  int width = 0, height = 0;  // in cells
  bool has_sauce = false;
  // The record's texts as UTF-8 in the picture's code page; control bytes kept as they
  // are, for the writers to escape.
  std::string title, author, group, date, font;
  std::vector<std::string> comments;
  uint8_t flags = 0;
  uint64_t size = 0;
  std::string sha256;  // "" when the bytes were too many to be read whole
};

// A term of --find: FIELD=VALUE.
struct FindTerm {
  enum class Field : uint8_t { Author, Group, Title, Year, Format, Width, Words } field{};
  std::string text;  // Author, Group, Title, Words: lower case
  PictureFormat format{};
  int64_t low = 0, high = 0;  // Year, Width: the range, both ends in it
};
// The term written "author=NAME", "width=80", "width=81-160", "year=1994-1996"...;
// none for an unknown field, an empty value or a range that is not one.
std::optional<FindTerm> find_term_named(std::string_view text);
// True when the row matches the term: a text field holds the value (letters A to Z
// compared without case); every word of a words term is in the title, author, group or a
// comment; the year of the record's date and the width lie in the range; the format is
// the one named.
bool row_matches(const IndexRow& row, const FindTerm& term);

// A text as a TSV field: tab, line feed, carriage return and backslash as \t \n \r \\,
// every other control byte (C0, DEL, C1 in UTF-8) and every byte that is not UTF-8 as
// \xHH; the rest as it is.
std::string tsv_field(std::string_view text);
// A place (a file's or a pack member's name) as a TSV field: as tsv_field, except that a
// byte that is not UTF-8 (a DOS name's code page 437 byte) is its glyph in UTF-8, as the
// viewer shows the name.
std::string tsv_name(std::string_view name);
// A text as a JSON string, quotes included: " and \ escaped, control characters as \n,
// \t, \r, \b, \f or \u00HH (C1 too), and a byte that is not UTF-8 as \udcHH (the way
// Python's surrogateescape reads it back).
std::string json_string(std::string_view text);

std::string tsv_header();
std::string tsv_line(const IndexRow& row);
std::string json_line(const IndexRow& row);

// The row of the picture `bytes` (all of them when `whole`, else its first bytes), named
// `place`, drawn in the shape `opt` gives.
IndexRow index_row(const std::string& place, std::span<const uint8_t> bytes, bool whole,
                   uint64_t size, const ShapeOptions& opt);

// Writes "zyrnox: N pictures" to `err` once a second from the first second on: on a
// terminal over the line before, else a line each time. `now_ms` is the clock.
class IndexProgress {
 public:
  IndexProgress(std::FILE* err, std::function<int64_t()> now_ms, bool terminal);
  void count(size_t done);
  void end(size_t done);

 private:
  std::FILE* err_;
  std::function<int64_t()> now_ms_;
  bool terminal_;
  int64_t start_;
  int64_t next_;
  bool shown_ = false;
};

struct IndexRequest {
  IndexForm form = IndexForm::Tsv;
  std::vector<FindTerm> find;  // --find: the places of matching rows only
  bool finding = false;
  ShapeOptions shape;
};

// --index or --find over `places`. A picture that cannot be read, and a place that
// cannot be walked, is reported on `err` and the others still go. 0, or 1 when one
// failed or `out` could not be written.
int run_index(const std::vector<std::string>& places, const IndexRequest& req, std::FILE* out,
              std::FILE* err, const std::function<int64_t()>& now_ms);
