// --print and --info: pictures as coloured UTF-8 text, SAUCE records as labelled lines.
#include "output/extras.h"

#include <algorithm>
#include <cstring>

#include <memory>

#include "pc/code_pages.h"
#include "pc/name_table.h"
#include "console/glyph_set.h"
#include "console/term_info.h"
#include "pc/visible_text.h"
#include "picture/draw.h"
#include "output/paced_out.h"
#include "output/png_export.h"
#include "console/iterm_image.h"
#include "console/kitty_graphics.h"
#include "console/sixel.h"
#include "image/page_painter.h"
#include "picture/picture.h"
#include "output/print.h"
#include "sources/pack_problem.h"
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
// others still go. An unexamined target that turns out to be a pack stands for its
// members, and what is to be said of the pack is said on `err` as it comes. 0, or 1 when
// one failed, a pack had something to say or `out` could not be written.
template <class Write, class TextOf>
int write_each_file(const std::vector<Target>& targets, std::FILE* out, std::FILE* err,
                    Write write, TextOf text_of, size_t budget = kMemberBudget) {
  int status = 0;
  auto each = [&](TargetReader& reader, size_t i) {
    const Target& target = reader.target(i);
    std::string problem;
    std::unique_ptr<PictureSource> source = reader.open(i, problem);
    if (!source) {
      report(err, target.name, problem);
      status = 1;
      return;
    }
    if (source->cut_short()) report(err, target.name, cut_short_problem(budget));
    if (!write(out, text_of(target.name, *source))) status = 1;
  };
  TargetReader reader(targets, budget);
  for (size_t i = 0; i < reader.size(); ++i) {
    std::vector<Target> members;
    std::vector<std::string> notes;
    const bool pack = reader.examine(i, members, notes);
    for (const std::string& n : notes) std::fprintf(err, "zyrnox: %s\n", visible_text(n).c_str());
    if (!notes.empty()) status = 1;
    if (!pack) {
      each(reader, i);
      continue;
    }
    TargetReader inner(std::move(members), budget, kReadAheadBytes, reader.shelf());
    for (size_t k = 0; k < inner.size(); ++k) each(inner, k);
  }
  if (std::fflush(out) != 0) status = 1;
  return status;
}

// A record's text in code page `page` as UTF-8; control bytes come out as glyphs or
// blanks (code_page_glyph), so nothing of a record reaches the terminal as a control.
std::string utf8_of(const std::string& text, CodePage page = CodePage::Cp437) {
  std::string s;
  for (char c : text) s += code_page_glyph(page, uint8_t(c));
  return s;
}

// A comment line as UTF-8, escaped as names are: its control bytes (0-31, 127) as octal
// escapes and a backslash doubled, every other byte the character of `page`.
std::string comment_text(const std::string& line, CodePage page) {
  std::string s;
  for (char c : line) {
    const auto b = uint8_t(c);
    if (b < 0x20 || b == 0x7F)
      s += c;
    else
      s += code_page_glyph(page, b);
  }
  return visible_text(s);
}

// What the text of the picture is read as, when it is not plain code page 437: the code
// page, the Amiga's ISO-8859-1, or code page 437 for a font this program does not have.
std::string text_line(const SauceRecord& rec, CodePage page) {
  const ArtFontName font = art_font_named(rec.font);
  if (font.machine == ArtMachine::Unshown && page == CodePage::Cp437)
    return "code page 437; drawn for the " + utf8_of(rec.font) + " font, which cannot be shown";
  if (page == CodePage::Latin1)
    return font.machine == ArtMachine::Amiga ? "ISO-8859-1, the Amiga's" : "ISO-8859-1 (819)";
  if (page == CodePage::Cp437) return "";
  return "code page " + std::string(code_page_name(page));
}

// CCYYMMDD as CCYY-MM-DD; anything else as it stands.
std::string date_text(const std::string& date) {
  bool digits = date.size() == 8 &&
                date.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) return utf8_of(date);
  return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

void add_line(std::string& out, std::string_view label, const std::string& value) {
  // A line without a label goes on the one above it, under its value.
  std::string head = label.empty() ? "" : std::string(label) + ":";
  if (!value.empty() || label.empty()) head.resize(kLabelWidth, ' ');
  out += head + value + "\n";
}

// Says on `err` what a picture of cells lacked, or why it is not shown (true then).
bool report_drawn(std::FILE* err, const std::string& name, const DrawnPage& drawn) {
  if (!drawn.refused.empty()) report(err, name, drawn.refused + "; not shown");
  else if (!drawn.missing.empty()) report(err, name, "shown without " + drawn.missing);
  return !drawn.refused.empty();
}

}  // namespace

std::optional<ColorMode> color_mode_named(std::string_view name) {
  return value_named(kModeNames, name);
}

int print_targets(const std::vector<Target>& files, const PrintOptions& opt, std::FILE* out,
                  std::FILE* err) {
  ColorMode mode = opt.colors ? *opt.colors : terminal_color_mode();
  // The pages, the picture and the saved cursor serve every file in turn, as in the viewer.
  auto picture = std::make_unique<Picture>();
  PageStore page;
  PageCursor saved;
  PacedOut pace{opt.baud};
  auto write = [&](std::FILE* to, const std::string& text) {
    return opt.baud ? write_paced(to, text, pace) : write_all(to, text);
  };
  const std::optional<GlyphSet> glyphs = print_glyph_set(opt.charset);
  // One output buffer for every file: a picture's text is built in room already grown.
  std::string text;
  bool refused = false;
  auto text_of = [&](const std::string& name, PictureSource& source) -> const std::string& {
    const DrawnPage drawn =
        load_and_draw(source, opt.shape, *picture, page, saved, name);
    refused = report_drawn(err, name, drawn) || refused;
    text.clear();
    // A code page 437 terminal gets an IBM code page's bytes as they are, as a door's
    // caller does, and ISO-8859-1 letters (the Amiga's) nearest in code page 437.
    CodePage code_page = code_page_of(opt.shape, *picture);
    if (glyphs && code_page != CodePage::Latin1) code_page = CodePage::Cp437;
    append_print_picture(text, drawn.page, drawn.max_row, mode,
                         ice_of(opt.ice, opt.shape, *picture), code_page, drawn.drawn_rows);
    if (glyphs) text = in_glyph_set(text, *glyphs);
    return text;
  };
  const int status =
      write_each_file(files, out, err, write, text_of, member_budget(text_cap(opt.shape)));
  return refused ? 1 : status;
}

int print_pixel_targets(const std::vector<Target>& files, const PrintOptions& opt,
                        const PngRequest& look, PixelProtocol protocol, std::FILE* out,
                        std::FILE* err) {
  auto picture = std::make_unique<Picture>();
  PageStore page;
  PageCursor saved;
  std::string text;
  IndexedImage image;
  bool refused = false;
  auto image_of = [&](const std::string& name, PictureSource& source) -> const std::string& {
    const DrawnPage drawn = load_and_draw(source, opt.shape, *picture, page, saved, name);
    refused = report_drawn(err, name, drawn) || refused;
    ImageOptions io = image_options_for(look, opt.shape.dos ? std::nullopt : picture->sauce);
    io.ice = ice_of(opt.ice, opt.shape, *picture);
    if (const PageLook* own = drawn.page.look) {
      io.own_font = own->font;
      io.palette = own->palette;
      io.ice = io.ice || own->ice;
    }
    // The colours past the sixteen, a cell each from the picture's first row on: exact in
    // the PNGs of kitty and iTerm2, and as sixel colour registers of their own, up to
    // the 256 a terminal commonly holds.
    const RowOptions colours{.colours = drawn.page.colours, .max_colours = kSixelRegisters};
    const std::shared_ptr<const RowPainter> painter = make_page_painter(io);
    const int rows = print_last_row(drawn.page, drawn.max_row, drawn.drawn_rows) + 1;
    const int scale = std::clamp(look.scale, 1, kMaxScale);
    text.clear();
    if (protocol == PixelProtocol::Sixel) {
      painter->draw(drawn.page.cells, rows, drawn.page.width, scale, image, colours);
      append_sixel(text, image, 0, image.height);
    } else {
      const std::string png =
          painter->png(drawn.page.cells, rows, drawn.page.width, scale, colours);
      if (protocol == PixelProtocol::Kitty) {
        append_kitty_show(text, png);
      } else {
        io.scale = scale;
        io.columns = drawn.page.width;
        const ImageShape shape = image_shape(rows, io);
        append_iterm_image(text, png, shape.width, shape.height);
      }
    }
    text += '\n';
    return text;
  };
  const int status =
      write_each_file(files, out, err, write_all, image_of, member_budget(text_cap(opt.shape)));
  return refused ? 1 : status;
}

PixelProtocol print_protocol_of(PixelWish wish, const char* term, const char* kitty_window,
                                const char* term_program) {
  if (wish == PixelWish::Kitty) return PixelProtocol::Kitty;
  if (wish == PixelWish::Sixel) return PixelProtocol::Sixel;
  if (wish == PixelWish::Iterm) return PixelProtocol::Iterm;
  if ((term && std::string_view(term) == "xterm-kitty") || (kitty_window && *kitty_window))
    return PixelProtocol::Kitty;
  PixelReplies none;
  none.answered = true;
  if (pixel_protocol_of(PixelWish::Auto, none, term_program) == PixelProtocol::Iterm)
    return PixelProtocol::Iterm;
  return PixelProtocol::Sixel;
}

std::string sauce_info_text(const SauceRecord& rec, const TextOptions& text, bool dos) {
  const CodePage page = picture_code_page(text, dos, rec);
  std::string s;
  add_line(s, "Title", utf8_of(rec.title, page));
  add_line(s, "Author", utf8_of(rec.author, page));
  add_line(s, "Group", utf8_of(rec.group, page));
  add_line(s, "Date", date_text(rec.date));
  add_line(s, "Width", std::to_string(rec.tinfo1));
  add_line(s, "Height", std::to_string(rec.tinfo2));
  add_line(s, "iCE colours", rec.ice() ? "yes" : "no");
  add_line(s, "Font", utf8_of(rec.font));
  if (const std::string t = text_line(rec, page); !t.empty()) add_line(s, "Text", t);
  for (size_t i = 0; i < rec.comments.size(); ++i)
    add_line(s, i == 0 ? "Comments" : "", comment_text(rec.comments[i], page));
  return s;
}

// The format a picture was read in and why, its size in cells, and what of its look is
// its own.
std::string drawn_info_text(const Picture& pic, const DrawnPage& drawn) {
  std::string s;
  add_line(s, "Format", std::string(format_title(pic.format.format)) + ", " + pic.format.reason);
  const int rows = print_last_row(drawn.page, drawn.max_row, drawn.drawn_rows) + 1;
  add_line(s, "Size", std::to_string(drawn.page.width) + " x " + std::to_string(rows) + " cells");
  const PageLook* look = drawn.page.look;
  std::string font = "no", palette = "no";
  if (look && look->font)
    font = "yes, " + std::to_string(look->font->count) + " glyphs of " +
           std::to_string(look->font->width) + "x" + std::to_string(look->font->height);
  if (look && look->palette) palette = "yes";
  if (drawn.page.colours) palette += ", and colours past the 16";
  add_line(s, "Own font", font);
  add_line(s, "Own palette", palette);
  return s;
}

int info_targets(const std::vector<Target>& files, std::FILE* out, std::FILE* err,
                 const ShapeOptions& opt) {
  auto picture = std::make_unique<Picture>();
  PageStore page;
  PageCursor saved;
  bool first = true;
  auto text_of = [&](const std::string& name, PictureSource& source) {
    const DrawnPage drawn = load_and_draw(source, opt, *picture, page, saved, name);
    std::string text = first ? "" : "\n";
    first = false;
    add_line(text, "File", visible_name(name));
    text += picture->sauce     ? sauce_info_text(*picture->sauce, opt.text, opt.dos)
            : source.cut_short() ? cut_short_info(kMemberBudget) + "\n"
                                 : std::string("no SAUCE record\n");
    text += drawn_info_text(*picture, drawn);
    return text;
  };
  return write_each_file(files, out, err, write_all, text_of);
}
