// zyrnox's option table, its reading of the command line and its --help lines.
#include "viewer/command_line.h"

#include <algorithm>
#include <optional>

#include "pc/code_pages.h"
#include "pc/name_table.h"
#include "image/page_image.h"
#include "image/pc_fonts.h"
#include "output/pace.h"
#include "picture/format.h"
#include "picture/shape.h"

// The options that act only in some modes (or with --pixels, for the look it takes from
// --png): given without one of them they would do nothing, so the line is refused.
struct BoundOption {
  std::string_view name;
  uint32_t modes;         // a bit for each mode it goes with
  bool with_pixels;       // it goes with --pixels too
  std::string_view with;  // those, for the line refusing it
};

namespace {

using Mode = Request::Mode;
using Outcome = CommandLine::Outcome;

constexpr size_t kHelpColumn = 18;  // where the text of an option's line starts

// The N of --scale=N: a whole number from 1 to kMaxScale.
std::optional<int> scale_named(std::string_view text) { return number_within(text, 1, kMaxScale); }

template <Mode M>
bool set_mode(std::string_view, CommandLine& cl) {
  cl.req.mode = M;
  return true;
}

template <Mode M>
bool set_place(std::string_view place, CommandLine& cl) {
  cl.req.mode = M;
  cl.req.place = place;
  return true;
}

template <Outcome O>
bool end_with(std::string_view, CommandLine& cl) {
  cl.outcome = O;
  return true;
}

// Sets `field` to `value` when it is there.
template <class T, class Field>
bool set_if(std::optional<T> value, Field& field) {
  if (value) field = *value;
  return value.has_value();
}

bool take_colors(std::string_view v, CommandLine& cl) {
  return set_if(color_mode_named(v), cl.req.print.colors);
}
bool take_output(std::string_view v, CommandLine& cl) {
  cl.req.png.output_dir = v;
  return !v.empty();
}
bool take_font(std::string_view v, CommandLine& cl) {
  if (!set_if(pc_font_named(v), cl.req.png.font)) return false;
  // The text is the Amiga's in every output, --png's look (also that of --pixels) too.
  cl.req.print.shape.text.topaz = cl.req.png.font == PcFontId::Topaz;
  cl.req.png.shape.text = cl.req.print.shape.text;
  return true;
}
bool take_code_page(std::string_view v, CommandLine& cl) {
  if (!set_if(code_page_named(v), cl.req.print.shape.text.code_page)) return false;
  cl.req.png.shape.text = cl.req.print.shape.text;
  return true;
}
bool take_scale(std::string_view v, CommandLine& cl) {
  return set_if(scale_named(v), cl.req.png.scale);
}
bool take_baud(std::string_view v, CommandLine& cl) {
  return set_if(baud_named(v), cl.req.print.baud);
}
bool take_pixels(std::string_view v, CommandLine& cl) {
  return set_if(v.empty() ? std::optional(PixelWish::Auto) : pixel_wish_named(v), cl.req.pixels);
}
bool take_format(std::string_view v, CommandLine& cl) {
  return set_if(format_named(v), cl.req.print.shape.format);
}
bool take_index(std::string_view v, CommandLine& cl) {
  cl.req.mode = Mode::Index;
  return set_if(v.empty() ? std::optional(IndexForm::Tsv) : index_form_named(v), cl.req.index.form);
}
bool take_find(std::string_view v, CommandLine& cl) {
  const std::optional<FindTerm> term = find_term_named(v);
  if (!term) return false;
  cl.req.mode = Mode::Find;
  cl.req.index.finding = true;
  cl.req.index.find.push_back(*term);
  return true;
}
bool take_slideshow(std::string_view v, CommandLine& cl) {
  cl.req.mode = Mode::Slideshow;
  return v.empty() || set_if(number_within(v, 1, 3600), cl.req.slide_seconds);
}
bool set_shuffle(std::string_view, CommandLine& cl) { return cl.req.shuffle = true; }
bool take_columns(std::string_view v, CommandLine& cl) {
  return set_if(columns_named(v), cl.req.print.shape.columns);
}

// The switches: each sets one flag of the request.
bool set_ice(std::string_view, CommandLine& cl) { return cl.req.print.ice = true; }
bool set_long(std::string_view, CommandLine& cl) { return cl.req.print.shape.long_pictures = true; }
bool set_dos(std::string_view, CommandLine& cl) { return cl.req.print.shape.dos = true; }
bool set_nine_dots(std::string_view, CommandLine& cl) { return cl.req.png.nine_dots = true; }
bool set_aspect(std::string_view, CommandLine& cl) { return cl.req.png.aspect = true; }

// A row with its defaults: no value, no example, not under another option, no alias.
constexpr ViewerOption row(std::string_view name, std::string_view value, std::string_view help,
                 bool (*take)(std::string_view, CommandLine&) = nullptr,
                 std::string_view example = {}, bool under = false, std::string_view alias = {}) {
  return ViewerOption{name, value, help, take, example, under, alias, {}};
}

// The row of an option with a value, and the values it takes.
constexpr ViewerOption takes(ViewerOption o, std::string_view values) {
  o.takes = values;
  return o;
}

constexpr ViewerOption kOptions[] = {
    row("--print", "", "write the pictures to standard output as UTF-8 text in colour",
        set_mode<Mode::Print>),
    takes(row("--colors", "=FORM", "the colours of --print: 24bit, 256, 16 or none", take_colors,
              "256"),
          "24bit, 256, 16 or none"),
    row("--info", "", "write the SAUCE record (title, author, group...) of each file",
        set_mode<Mode::Info>),
    row("--ice", "", "bright backgrounds instead of blinking (iCE colours)", set_ice),
    row("--png", "", "write each picture as FILE.png in the VGA font, with:", set_mode<Mode::Png>),
    takes(row("--output", "=DIR", "into DIR instead of the current directory", take_output, "out",
              true),
          "a folder's name"),
    row("--9px", "", "9-dot cells, as the VGA shows them", set_nine_dots, "", true),
    takes(row("--font", "=FONT", "vga (8x16), ega (8x14), bios (8x8) or topaz (the Amiga's)",
              take_font, "ega", true),
          "vga, ega, bios or topaz"),
    takes(row("--scale", "=N", "N pixels a dot, 1 to 8", take_scale, "2", true), "1 to 8"),
    row("--aspect", "", "the 4:3 shape of the monitor", set_aspect, "", true),
    takes(row("--baud", "=N", "draw as a modem of N bits a second brought it (300 to 115200)",
              take_baud, "2400"),
          "300 to 115200"),
    takes(row("--columns", "=N", "wrap at N columns (80 to 255), not at 80 or the SAUCE width",
              take_columns, "160"),
          "80 to 255"),
    takes(row("--codepage", "=N", "read the text in code page N (850, 866, MIK...), not SAUCE's",
              take_code_page, "866"),
          "437, 737, 775, 819, 850, 852, 855, 857, 858, 860-866, 869 or MIK"),
    row("--long", "", "past 400 rows and 60000 characters, to 100000 rows and 16 MiB", set_long),
    row("--dos", "", "no SAUCE hints (width, iCE colours, font): the 1994 view", set_dos),
    row("--pixels", "[=HOW]", "show the pixels --png draws: auto, kitty, sixel, iterm",
        take_pixels, "sixel"),
    row("", "", "  (with --print: each picture as one image; viewing: Tab for glyphs)"),
    takes(row("--format", "=NAME", "read as NAME, whatever SAUCE, header or name say",
              take_format, "bin"),
          "ansi, bin, xbin, adf, idf, tundra, pcboard or avatar"),
    row("--menu", " PLACE", "the picture menu of a folder's or a pack's pictures",
        set_place<Mode::Menu>, "art"),
    row("--make-menu", " PLACE", "write an mv.dat for them to standard output",
        set_place<Mode::MakeMenu>, "art"),
    takes(row("--index", "[=FORM]", "one line per picture of folders and packs: tsv or json",
              take_index, "json"),
          "tsv or json"),
    takes(row("--find", "=FIELD=VALUE", "the pictures whose FIELD holds VALUE (see the manual)",
              take_find, "author=zyx"),
          "author, group, title or words=TEXT; year or width=N, N-M, N- or -M; "
          "format=ansi, bin, xbin, adf, idf, tundra, pcboard or avatar"),
    takes(row("--slideshow", "[=SECONDS]", "each picture scrolled, held SECONDS (5), then the next",
              take_slideshow, "2"),
          "1 to 3600"),
    row("--shuffle", "", "in an order of chance", set_shuffle, "", true),
    row("--sheet", "", "a PNG of thumbnails for each folder and pack (--output)",
        set_mode<Mode::Sheet>),
    row("", "", "A pack (ZIP, LHA, RAR, 7z, tar) stands for its pictures; PACK/*.ANS for some"),
    row("", "", "On a picture, S (or Delete) shows its SAUCE record in a box; any key closes it"),
    row("--help", "", "the usage screen and this list", end_with<Outcome::Help>, "", false, "-h"),
    row("--version", "", "the name and version", end_with<Outcome::Version>),
};

constexpr uint32_t bit(Mode m) { return 1u << static_cast<unsigned>(m); }

constexpr BoundOption kBound[] = {
    {"--colors", bit(Mode::Print), false, "--print"},
    {"--output", bit(Mode::Png) | bit(Mode::Sheet), false, "--png or --sheet"},
    {"--9px", bit(Mode::Png), true, "--png or --pixels"},
    {"--scale", bit(Mode::Png), true, "--png or --pixels"},
    {"--aspect", bit(Mode::Png), true, "--png or --pixels"},
    {"--shuffle", bit(Mode::Slideshow), false, "--slideshow"},
};

// The option of kBound that `o` is, or null.
const BoundOption* bound_of(const ViewerOption& o) {
  for (const BoundOption& b : kBound)
    if (b.name == o.name) return &b;
  return nullptr;
}

// Refuses the first option of kBound on the line given without a mode it goes with.
void check_bound(CommandLine& cl) {
  for (const auto& [b, arg] : cl.bound) {
    if ((b->modes & bit(cl.req.mode)) || (b->with_pixels && cl.req.pixels)) continue;
    cl.outcome = Outcome::Refused, cl.arg = arg;
    cl.takes = "goes only with " + std::string(b->with);
    return;
  }
}

// The row `arg` names, with its value (from `next` for a " VALUE" option); null for none.
// An "=VALUE" option written without its '=' is named too, with no value, to be refused.
const ViewerOption* option_of(std::string_view arg, std::string_view& value) {
  for (const ViewerOption& o : kOptions) {
    if (o.name.empty()) continue;
    if (o.value.starts_with("[=") && arg == o.name) {
      value = {};
      return &o;
    }
    if (o.value.starts_with('=') || o.value.starts_with("[=")) {
      if (arg.size() > o.name.size() && arg.starts_with(o.name) && arg[o.name.size()] == '=') {
        value = arg.substr(o.name.size() + 1);
        return &o;
      }
      if (arg == o.name) {
        value = {};
        return &o;
      }
    } else if (arg == o.name || (!o.alias.empty() && arg == o.alias)) {
      value = {};
      return &o;
    }
  }
  return nullptr;
}

// What option `o` takes, for the line refusing `arg`: "N must be 1 to 8", and how to
// write the option when `arg` left out its "=VALUE".
std::string takes_text(const ViewerOption& o, std::string_view arg) {
  std::string text;
  if (o.value.starts_with('=') && arg == o.name)
    text = "write " + std::string(o.name) + std::string(o.value) + "; ";
  std::string_view value = o.value.substr(1);  // "FONT" of "=FONT", "FORM" of "[=FORM]"
  if (o.value.starts_with("[=")) value = o.value.substr(2, o.value.size() - 3);
  return text + std::string(value) + " must be " +
         std::string(o.takes.empty() ? "one that --help names" : o.takes);
}

// Acts on the option argv[i], moving i past a value it takes from the next argument;
// false when the line ends there.
bool take_option(int argc, const char* const* argv, int& i, CommandLine& cl) {
  const std::string_view arg = argv[i];
  switch (console_take_option(arg, i + 1 < argc ? argv[i + 1] : nullptr, cl.req.console)) {
    case OptionTaken::Yes: return true;
    case OptionTaken::WithValue: ++i; return true;
    case OptionTaken::Bad:
      cl.outcome = Outcome::Refused, cl.arg = arg;
      cl.takes = console_option_takes(arg);
      return false;
    case OptionTaken::No: break;
  }
  std::string_view value;
  const ViewerOption* o = option_of(arg, value);
  if (o && o->value.starts_with(' ')) {
    if (i + 1 >= argc) {
      cl.outcome = Outcome::NoPlace, cl.arg = arg;
      return false;
    }
    value = argv[++i];
  }
  const Mode before = cl.req.mode;
  const bool refused = !o || (o->value.starts_with('=') && arg == o->name) || !o->take(value, cl);
  if (refused) {
    cl.outcome = Outcome::Refused, cl.arg = arg;
    if (o && !o->value.empty()) cl.takes = takes_text(*o, arg);
    return false;
  }
  if (cl.req.mode != before) {
    if (before != Mode::View) {  // no option chooses the viewer, so another chose `before`
      cl.outcome = Outcome::Refused, cl.arg = arg;
      cl.takes = "cannot be combined with " + std::string(cl.mode_option);
      return false;
    }
    cl.mode_option = o->name;
  }
  if (const BoundOption* b = bound_of(*o)) cl.bound.emplace_back(b, arg);
  return cl.outcome == Outcome::Run;
}

// "  --name=VALUE    help", the help from kHelpColumn on, or two blanks after a long name.
void add_option_line(std::string& text, const ViewerOption& o) {
  std::string line = o.under ? "    " : "  ";
  if (!o.alias.empty()) line += std::string(o.alias) + ", ";
  line += std::string(o.name) + std::string(o.value);
  line.resize(std::max(line.size() + 2, kHelpColumn), ' ');
  text += line + std::string(o.help) + "\n";
}

std::string table_text() {
  std::string text = "Options:\n";
  for (const ViewerOption& o : kOptions) {
    if (o.name.empty())
      text += "  " + std::string(o.help) + "\n";
    else
      add_option_line(text, o);
  }
  return text + std::string(console_options_help());
}

}  // namespace

CommandLine read_command_line(int argc, const char* const* argv) {
  CommandLine cl;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options_ended || !arg.starts_with('-')) {
      cl.req.patterns.push_back(argv[i]);
    } else if (arg == "--") {
      options_ended = true;
    } else if (!take_option(argc, argv, i, cl)) {
      return cl;
    }
  }
  check_bound(cl);
  return cl;
}

std::span<const ViewerOption> viewer_options() { return kOptions; }

std::string_view options_text() {
  static const std::string text = table_text();
  return text;
}
