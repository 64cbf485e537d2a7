// --print and --info: pictures as coloured UTF-8 text, SAUCE records as labelled lines.
#include "output/extras.h"

#include <cstring>

#include <memory>

#include "pc/cp437.h"
#include "pc/name_table.h"
#include "console/glyph_set.h"
#include "console/term_info.h"
#include "pc/visible_text.h"
#include "picture/draw.h"
#include "output/paced_out.h"
#include "picture/picture.h"
#include "output/print.h"
#include "sources/target_reader.h"

namespace {

constexpr NamedValue<ColorMode> kModeNames[] = {
    {"24bit", ColorMode::Truecolor},
    {"256", ColorMode::Colors256},
    {"16", ColorMode::Colors16},
    {"none", ColorMode::None},
};

constexpr int kLabelWidth = 13;  // "iCE colours: "

void report(std::FILE* err, const std::string& name, const std::string& problem) {
  std::fprintf(err, "zyrnox: %s: %s\n", visible_text(name).c_str(), visible_text(problem).c_str());
}

// The glyphs --print writes for a --charset other than UTF-8: code page 437 bytes, with
// ASCII look-alikes for the bytes a code page 437 terminal acts on (control bytes), or
// ASCII look-alikes alone. None: the UTF-8 text as it is.
std::optional<GlyphSet> print_glyph_set(std::optional<Charset> charset) {
  if (charset == Charset::Ascii) return ascii_glyph_set();
  if (charset == Charset::Cp437) return codeset_glyph_set("IBM437").value_or(ascii_glyph_set());
  return std::nullopt;
}

bool write_all(std::FILE* out, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

// Opens every target in turn and writes to `out`, through `write`, what `text_of(name,
// source)` gives for it; one that cannot be opened or read is reported on `err` and the
// others still go. 0, or 1 when one failed or `out` could not be written.
template <class Write, class TextOf>
int write_each_file(const std::vector<Target>& targets, std::FILE* out, std::FILE* err,
                    Write write, TextOf text_of, size_t budget = kMemberBudget) {
  int status = 0;
  TargetReader reader(targets, budget);
  for (size_t i = 0; i < targets.size(); ++i) {
    const Target& target = targets[i];
    std::string problem;
    std::unique_ptr<PictureSource> source = reader.open(i, problem);
    if (!source) {
      report(err, target.name, problem);
      status = 1;
    } else if (!write(out, text_of(target.name, *source))) {
      status = 1;
    }
  }
  if (std::fflush(out) != 0) status = 1;
  return status;
}

// Code page 437 text as UTF-8; control bytes come out as their glyphs, so nothing of a
// record reaches the terminal as a control.
std::string utf8_of(const std::string& cp437) {
  std::string s;
  for (char c : cp437) s += cp437_glyph(uint8_t(c));
  return s;
}

// CCYYMMDD as CCYY-MM-DD; anything else as it stands.
std::string date_text(const std::string& date) {
  bool digits = date.size() == 8 &&
                date.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) return utf8_of(date);
  return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

void add_line(std::string& out, std::string_view label, const std::string& value) {
  std::string head = std::string(label) + ":";
  if (!value.empty()) head.resize(kLabelWidth, ' ');
  out += head + value + "\n";
}

}  // namespace

std::optional<ColorMode> color_mode_named(std::string_view name) {
  return value_named(kModeNames, name);
}

int print_targets(const std::vector<Target>& files, const PrintOptions& opt, std::FILE* out,
                  std::FILE* err) {
  ColorMode mode = opt.colors.value_or(terminal_color_mode());
  // The pages, the picture and the saved cursor serve every file in turn, as in the viewer.
  auto page = std::make_unique<VirtualScreen>();
  auto picture = std::make_unique<Picture>();
  PageStore store;
  TextCursor saved;
  PacedOut pace{opt.baud};
  auto write = [&](std::FILE* to, const std::string& text) {
    return opt.baud ? write_paced(to, text, pace) : write_all(to, text);
  };
  const std::optional<GlyphSet> glyphs = print_glyph_set(opt.charset);
  // One output buffer for every file: a picture's text is built in room already grown.
  std::string text;
  auto text_of = [&](const std::string&, PictureSource& source) -> const std::string& {
    const DrawnPage drawn = load_and_draw(source, opt.shape, *picture, *page, store, saved);
    text.clear();
    append_print_picture(text, drawn.page, drawn.max_row, mode,
                         ice_of(opt.ice, opt.shape, *picture));
    if (glyphs) text = in_glyph_set(text, *glyphs);
    return text;
  };
  return write_each_file(files, out, err, write, text_of, member_budget(text_cap(opt.shape)));
}

std::string sauce_info_text(const SauceRecord& rec) {
  std::string s;
  add_line(s, "Title", utf8_of(rec.title));
  add_line(s, "Author", utf8_of(rec.author));
  add_line(s, "Group", utf8_of(rec.group));
  add_line(s, "Date", date_text(rec.date));
  add_line(s, "Width", std::to_string(rec.tinfo1));
  add_line(s, "Height", std::to_string(rec.tinfo2));
  add_line(s, "iCE colours", rec.ice() ? "yes" : "no");
  add_line(s, "Font", utf8_of(rec.font));
  return s;
}

int info_targets(const std::vector<Target>& files, std::FILE* out, std::FILE* err) {
  auto picture = std::make_unique<Picture>();
  bool first = true;
  auto text_of = [&](const std::string& name, PictureSource& source) {
    load_picture(source, *picture);
    std::string text = first ? "" : "\n";
    first = false;
    add_line(text, "File", visible_text(name));
    text += picture->sauce ? sauce_info_text(*picture->sauce) : "no SAUCE record\n";
    return text;
  };
  return write_each_file(files, out, err, write_all, text_of);
}
