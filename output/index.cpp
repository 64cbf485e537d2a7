// --index and --find: rows of pictures, escaped as TSV or JSON, written as they are read.
#include "output/index.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>

#include "output/draw_room.h"
#include "output/print.h"
#include "output/sha256.h"
#include "pc/code_pages.h"
#include "pc/cp437.h"
#include "pc/name_table.h"
#include "pc/visible_text.h"
#include "picture/art_font.h"
#include "picture/draw.h"
#include "picture/format.h"
#include "sources/collection.h"

namespace {

// Turns each picture of a collection into a row, then writes the row as TSV or JSON, or only its
// place when it meets all the find terms. run_index drives this: walk_collection hands items to a
// visitor, row_in loads and draws each one, and the writers or row_matches take the row. One
// DrawRoom serves the whole walk and is overwritten by the next picture, so a row holds its own
// texts. Those texts keep their control characters until a writer escapes them, so terms are
// matched against unescaped text. Terms must come from find_term_named, which lowers them:
// matching lowers only the row's side.
constexpr NamedValue<IndexForm> kForms[] = {{"tsv", IndexForm::Tsv}, {"json", IndexForm::Json}};

// find_term_named lowers the typed name before looking here, so these must stay in lower case:
// "Year=1994" finds "year".
constexpr NamedValue<FindTerm::Field> kFields[] = {
    {"author", FindTerm::Field::Author}, {"group", FindTerm::Field::Group},
    {"title", FindTerm::Field::Title},   {"year", FindTerm::Field::Year},
    {"format", FindTerm::Field::Format}, {"width", FindTerm::Field::Width},
    {"words", FindTerm::Field::Words},
};

constexpr int64_t kProgressMs = 1000;
constexpr char kHex[] = "0123456789abcdef";

// The length of the UTF-8 sequence at s[i], or 0 when the bytes there are not one
// (overlong forms, surrogates and code points past U+10FFFF are not).
size_t utf8_length(std::string_view s, size_t i) {
  const auto b = uint8_t(s[i]);
  if (b < 0x80) return 1;
  size_t n = 0;
  // The bounds of the second byte, narrower after four lead bytes: E0 needs A0 or more and F0
  // needs 90 or more (less would be overlong), ED stops at 9F before the surrogates, and F4 at 8F,
  // which is U+10FFFF. So ED A0 80 gives 0.
  uint8_t lo = 0x80, hi = 0xBF;
  // C0 and C1 are no lead bytes: they could only spell ASCII in two bytes.
  if (b >= 0xC2 && b <= 0xDF) n = 2;
  else if (b >= 0xE0 && b <= 0xEF) n = 3, lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
  else if (b >= 0xF0 && b <= 0xF4) n = 4, lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
  else return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto c = uint8_t(s[i + k]);
    if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return 0;
  }
  return n;
}

void hex_byte(std::string& out, std::string_view prefix, uint8_t b) {
  // Two digits even for small values, so that text after the escape cannot be taken for part of
  // it: 0x0A gives "0a".
  out += prefix;
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

// Calls `plain(char)` for a character shown as it is, `control(code)` for a control
// character (C0, DEL, C1) and `bad(byte)` for a byte that is not UTF-8.
template <class Plain, class Control, class Bad>
void each_char(std::string_view s, Plain plain, Control control, Bad bad) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = utf8_length(s, i);
    const auto b = uint8_t(s[i]);
    if (n == 0) {
      // Steps over one byte only, so good characters after a broken sequence survive: E2 41 gives
      // bad(E2), then plain('A').
      bad(b);
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      control(uint32_t(b));
      ++i;
    } else if (b == 0xC2 && uint8_t(s[i + 1]) < 0xA0) {
      // C2 80 to C2 9F are U+0080 to U+009F, so the second byte is the code itself. It is there to
      // read, as utf8_length has found a whole sequence.
      control(uint32_t(uint8_t(s[i + 1])));
      i += 2;
    } else {
      for (size_t k = 0; k < n; ++k) plain(s[i + k]);
      i += n;
    }
  }
}

// A record's text as UTF-8 in `page`, its control bytes kept for the writers to escape.
std::string record_text(const std::string& text, CodePage page) {
  std::string s;
  for (char c : text) {
    const auto b = uint8_t(c);
    if (b < 0x20 || b == 0x7F) s += c;
    else s += code_page_glyph(page, b);
  }
  return s;
}

// "19940501" becomes "1994-05-01"; anything else stays as it is. Either way the year, if there is
// one, comes first, where year_of looks for it.
std::string date_text(const std::string& date) {
  const bool digits = date.size() == 8 && date.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) return date;
  return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

// ASCII letters only. The bytes of longer UTF-8 sequences are left alone, so the text stays valid,
// but accented capitals do not match their small letters.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

bool holds(std::string_view text, std::string_view lower_word) {
  // Only `text` is lowered here; a capital in `lower_word` would never be found.
  return lower(text).find(lower_word) != std::string::npos;
}

std::optional<int64_t> whole_number(std::string_view s) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character that is no digit, so the test of `end` refuses "80x";
  // a number too large for int64_t comes back in `ec`.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty() || v < 0) return std::nullopt;
  return v;
}

// "N", "N-M", "N-" or "-M".
bool read_range(std::string_view v, FindTerm& t) {
  // Split at the first dash: "1990-1995" gives both ends, "1990-" runs up to the largest int64_t
  // and "-80" starts at 0. A lone "-" and a backward range such as "95-90" are refused.
  const size_t dash = v.find('-');
  if (dash == std::string_view::npos) {
    const auto n = whole_number(v);
    if (!n) return false;
    t.low = t.high = *n;
    return true;
  }
  const std::string_view a = v.substr(0, dash), b = v.substr(dash + 1);
  if (a.empty() && b.empty()) return false;
  const auto lo = a.empty() ? std::optional<int64_t>(0) : whole_number(a);
  const auto hi = b.empty() ? std::optional<int64_t>(std::numeric_limits<int64_t>::max())
                            : whole_number(b);
  if (!lo || !hi || *lo > *hi) return false;
  t.low = *lo, t.high = *hi;
  return true;
}

std::optional<int64_t> year_of(const IndexRow& row) {
  if (!row.has_sauce || row.date.size() < 4) return std::nullopt;
  return whole_number(std::string_view(row.date).substr(0, 4));
}

// Every word must be found, but each may be in a different field: with "blue fish", "blue" may be
// in the title and "fish" in a comment. `words` must already be lowered.
bool all_words(const IndexRow& row, std::string_view words) {
  size_t i = 0;
  while (i < words.size()) {
    const size_t start = words.find_first_not_of(' ', i);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(words.find(' ', start), words.size());
    const std::string_view w = words.substr(start, end - start);
    bool found = holds(row.title, w) || holds(row.author, w) || holds(row.group, w);
    for (const std::string& c : row.comments) found = found || holds(c, w);
    if (!found) return false;
    i = end;
  }
  return true;
}

std::string number_or_empty(bool has, uint64_t n) { return has ? std::to_string(n) : ""; }

IndexRow row_in(DrawRoom& room, const std::string& place, std::span<const uint8_t> bytes,
                bool whole, uint64_t size, const ShapeOptions& opt) {
  std::unique_ptr<PictureSource> src = bytes_source(bytes, whole);
  // Fills room.picture, which `pic` below reads, so it has to come first.
  const DrawnPage drawn = load_and_draw(*src, opt, room.picture, room.page, room.saved, place);
  const Picture& pic = room.picture;
  IndexRow row;
  row.place = place;
  row.format = pic.format.format;
  row.width = drawn.page.width;
  // print_last_row gives an index from 0, so a last row of 24 means a height of 25.
  row.height = print_last_row(drawn.page, drawn.max_row) + 1;
  row.size = size;
  if (pic.sauce) {  // listed with --dos too, which only draws without it
    const SauceRecord& rec = *pic.sauce;
    const CodePage page = picture_code_page(opt.text, opt.dos, pic.sauce);
    row.has_sauce = true;
    row.title = record_text(rec.title, page);
    row.author = record_text(rec.author, page);
    row.group = record_text(rec.group, page);
    row.date = date_text(record_text(rec.date, CodePage::Cp437));
    row.font = record_text(rec.font, CodePage::Cp437);
    for (const std::string& c : rec.comments) row.comments.push_back(record_text(c, page));
    row.flags = rec.flags;
  }
  std::string problem;
  // A digest of part of the bytes would not be the file's, so it is left empty then, as it is when
  // hashing fails.
  if (whole) row.sha256 = sha256_hex(bytes, problem).value_or("");
  return row;
}

}  // namespace

std::optional<IndexForm> index_form_named(std::string_view name) { return value_named(kForms, name); }

std::optional<FindTerm> find_term_named(std::string_view text) {
  // The first "=" splits, so a value may hold more of them: "title=a=b" looks for "a=b".
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const auto field = value_named(kFields, lower(text.substr(0, eq)));
  const std::string_view value = text.substr(eq + 1);
  if (!field || value.empty()) return std::nullopt;
  FindTerm t;
  t.field = *field;
  switch (t.field) {
    case FindTerm::Field::Year:
    case FindTerm::Field::Width:
      if (!read_range(value, t)) return std::nullopt;
      break;
    case FindTerm::Field::Format: {
      const auto f = format_named(lower(value));
      if (!f) return std::nullopt;
      t.format = *f;
      break;
    }
    default:
      t.text = lower(value);
      // A value of blanks alone has no word that could fail in all_words and would match every
      // picture.
      if (t.text.find_first_not_of(' ') == std::string::npos) return std::nullopt;
  }
  return t;
}

// Author, group and title look for the whole value as one run of text, blanks included; only Words
// takes it apart. Without a SAUCE record the texts are empty and there is no year, so only format
// and width can match.
bool row_matches(const IndexRow& row, const FindTerm& t) {
  switch (t.field) {
    case FindTerm::Field::Author: return holds(row.author, t.text);
    case FindTerm::Field::Group: return holds(row.group, t.text);
    case FindTerm::Field::Title: return holds(row.title, t.text);
    case FindTerm::Field::Words: return all_words(row, t.text);
    case FindTerm::Field::Format: return row.format == t.format;
    case FindTerm::Field::Width: return row.width >= t.low && row.width <= t.high;
    case FindTerm::Field::Year: {
      const auto y = year_of(row);
      return y && *y >= t.low && *y <= t.high;
    }
  }
  return false;
}

namespace {

// A text as a TSV field, `stray` appending each byte that is not UTF-8.
template <class Stray>
std::string tsv_text(std::string_view text, Stray stray) {
  std::string out;
  // Tabs and line ends are escaped so that a field cannot break its column or row, and the
  // backslash is doubled so that a real one is not read as an escape. U+0085 is written as its two
  // bytes, \xc2\x85.
  each_char(
      text, [&](char c) { out += c == '\\' ? std::string("\\\\") : std::string(1, c); },
      [&](uint32_t code) {
        if (code == '\t') out += "\\t";
        else if (code == '\n') out += "\\n";
        else if (code == '\r') out += "\\r";
        else if (code >= 0x80) hex_byte(out, "\\xc2\\x", uint8_t(code));
        else hex_byte(out, "\\x", uint8_t(code));
      },
      [&](uint8_t b) { stray(out, b); });
  return out;
}

}  // namespace

std::string tsv_field(std::string_view text) {
  return tsv_text(text, [](std::string& out, uint8_t b) { hex_byte(out, "\\x", b); });
}

// For names a stray byte becomes its code page 437 glyph, which reads better than an escape but
// does not give the byte back.
std::string tsv_name(std::string_view name) {
  return tsv_text(name, [](std::string& out, uint8_t b) { out += cp437::kGlyphs[b]; });
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  each_char(
      text,
      [&](char c) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
      },
      [&](uint32_t code) {
        if (code == '\n') out += "\\n";
        else if (code == '\t') out += "\\t";
        else if (code == '\r') out += "\\r";
        else if (code == '\b') out += "\\b";
        else if (code == '\f') out += "\\f";
        else hex_byte(out, "\\u00", uint8_t(code));
      },
      [&](uint8_t b) { hex_byte(out, "\\udc", b); });
  return out + "\"";
}

std::string tsv_header() {
  // The order must stay that of the fields in tsv_line.
  return "place\tformat\twidth\theight\ttitle\tauthor\tgroup\tdate\tfont\tflags\tsize\tsha256\n";
}

std::string tsv_line(const IndexRow& r) {
  std::string s = tsv_name(r.place);
  for (const std::string& f :
       {std::string(format_title(r.format)), std::to_string(r.width), std::to_string(r.height),
        tsv_field(r.title), tsv_field(r.author), tsv_field(r.group), tsv_field(r.date),
        tsv_field(r.font), number_or_empty(r.has_sauce, r.flags), std::to_string(r.size),
        r.sha256})
    s += "\t" + f;
  return s + "\n";
}

std::string json_line(const IndexRow& r) {
  // null tells a picture without a record from one whose field is empty; in TSV both are empty.
  auto text = [&](const std::string& t) { return r.has_sauce ? json_string(t) : "null"; };
  return "{\"place\":" + json_string(r.place) + ",\"format\":" +
         json_string(format_title(r.format)) + ",\"width\":" + std::to_string(r.width) +
         ",\"height\":" + std::to_string(r.height) + ",\"title\":" + text(r.title) +
         ",\"author\":" + text(r.author) + ",\"group\":" + text(r.group) +
         ",\"date\":" + text(r.date) + ",\"font\":" + text(r.font) +
         ",\"flags\":" + (r.has_sauce ? std::to_string(r.flags) : "null") +
         ",\"size\":" + std::to_string(r.size) +
         ",\"sha256\":" + (r.sha256.empty() ? "null" : "\"" + r.sha256 + "\"") + "}\n";
}

IndexRow index_row(const std::string& place, std::span<const uint8_t> bytes, bool whole,
                   uint64_t size, const ShapeOptions& opt) {
  auto room = std::make_unique<DrawRoom>();
  return row_in(*room, place, bytes, whole, size, opt);
}

IndexProgress::IndexProgress(std::FILE* err, std::function<int64_t()> now_ms, bool terminal)
    : err_(err), now_ms_(std::move(now_ms)), terminal_(terminal) {
  // Reads the clock through the member, as the parameter has been moved from. The first count is
  // due a second later, so a shorter run shows none.
  start_ = now_ms_();
  next_ = start_ + kProgressMs;
}

void IndexProgress::count(size_t done) {
  const int64_t now = now_ms_();
  if (now < next_) return;
  // Counted from now, not from the time that was due, so a slow picture is not followed by a
  // burst: due at 1000 but called at 1300, the next is due at 2300.
  next_ = now + kProgressMs;
  std::fprintf(err_, terminal_ ? "\rzyrnox: %zu pictures" : "zyrnox: %zu pictures\n", done);
  std::fflush(err_);
  shown_ = true;
}

void IndexProgress::end(size_t done) {
  // On a terminal the counts rewrite one line that has no line end yet; this gives the final count
  // and ends it. Elsewhere each count was a line of its own.
  if (shown_ && terminal_) std::fprintf(err_, "\rzyrnox: %zu pictures\n", done);
}

int run_index(const std::vector<std::string>& places, const IndexRequest& req, std::FILE* out,
              std::FILE* err, const std::function<int64_t()>& now_ms) {
  int status = 0;
  size_t done = 0;
  IndexProgress progress(err, now_ms, isatty(fileno(err)) == 1);
  auto room = std::make_unique<DrawRoom>();
  const size_t cap = std::max(kRawBytes, 2 * text_cap(req.shape) + kSauceTailBytes);
  auto write = [&](const std::string& s) {
    if (std::fwrite(s.data(), 1, s.size(), out) != s.size()) status = 1;
  };
  auto note = [&](const std::string& n) {
    std::fprintf(err, "zyrnox: %s\n", visible_text(n).c_str());
    status = 1;
  };
  // JSON lines name their own fields, and a find prints places alone, so neither has a header.
  if (!req.finding && req.form == IndexForm::Tsv) write(tsv_header());
  auto visit = [&](const CollectionItem& item) {
    // An item that cannot be read makes the status 1, but the walk goes on and the item is not
    // counted.
    if (!item.read) {
      note(item.target.name + ": " + item.problem);
      return;
    }
    const IndexRow row = row_in(*room, item.target.name, item.bytes, item.whole, item.size, req.shape);
    progress.count(++done);
    if (!req.finding) {
      write(req.form == IndexForm::Tsv ? tsv_line(row) : json_line(row));
      return;
    }
    // All terms must hold; with no terms every picture is printed.
    const bool all = std::all_of(req.find.begin(), req.find.end(),
                                 [&](const FindTerm& t) { return row_matches(row, t); });
    if (all) write(tsv_name(row.place) + "\n");
  };
  walk_collection(places, cap, visit, note);
  progress.end(done);
  // Output still in the buffer may fail only here, so the status is settled after the flush.
  if (std::fflush(out) != 0) status = 1;
  return status;
}
