// --sheet: thumbnails of first screens in a grid, one PNG a folder or a pack.
#include "output/sheet.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "image/page_image.h"
#include "image/png_page.h"
#include "output/draw_room.h"
#include "output/png_export.h"
#include "pc/cp437.h"
#include "pc/palette.h"
#include "pc/pc.h"
#include "pc/visible_text.h"
#include "picture/draw.h"
#include "sources/collection.h"

namespace {

// Collects pictures as a walk over the places delivers them, one group at a time, and turns each
// batch into a grid image. Sheets::add gathers entries and flushes when the group changes or the
// batch is full; flush sizes the image, has threads draw the tiles, then reports problems and
// writes the PNG. A tile goes from picture bytes through a drawn page and an 80 x 25 cell grid to
// full-size pixels, which are averaged down into the shared Sheet. Threads share that image
// without a lock because their tiles do not overlap. A last flush after the walk is needed, as
// nothing else ends the final batch.
constexpr int kScreenColumns = 80, kScreenRows = 25;
constexpr int kLabelChars = kThumbWidth / 8;
constexpr uint8_t kLabelAttribute = 0x07;  // light grey on black
constexpr int kBackground = 8;             // dark grey, the VGA's colour 8
// Size of a tile with the gap after it, 168 x 124 pixels; the sheet adds one more gap at the left
// and top.
constexpr int kTileWidth = kThumbWidth + kSheetGap;
constexpr int kTileHeight = kThumbHeight + kThumbLabelRows + kSheetGap;

struct Entry {
  std::string name;  // the file name, without its folder or pack
  std::vector<uint8_t> bytes;
  bool whole = false;
};

// An RGB image of 3 bytes a pixel, rows top to bottom without padding. put checks no bounds, so
// callers must keep x and y inside and size rgb first.
struct Sheet {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  void put(int x, int y, Rgb c) {
    uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
  }
};

std::string base_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name as code page 437 cells of the label: UTF-8 characters by their glyph ('?'
// for one the code page has not), a byte that is not UTF-8 as the code page's.
std::vector<uint8_t> label_cells(const std::string& name) {
  // Cells past the end of the name stay 0, black on black, so the band is filled to its full 20
  // characters.
  std::vector<uint8_t> cells(size_t(kLabelChars) * kCellBytes, 0);
  size_t i = 0;
  for (int col = 0; col < kLabelChars && i < name.size(); ++col) {
    // utf8_next moves i, so the start is kept for reading the raw byte when the decoding fails.
    const size_t at = i;
    const int32_t cp = cp437::utf8_next(name, i);
    int b = cp < 0 ? uint8_t(name[at]) : cp437_from_unicode(uint32_t(cp));
    if (cp >= 0 && cp < 0x20) b = '?';
    cells[size_t(col) * kCellBytes] = uint8_t(b < 0 ? '?' : b);
    cells[size_t(col) * kCellBytes + 1] = kLabelAttribute;
  }
  return cells;
}

// The pixels of `rows` rows of opt.columns cells, 3 bytes a pixel.
std::vector<uint8_t> cell_pixels(const uint8_t* cells, const CellColour* colours, int rows,
                                 const ImageOptions& opt, ImageShape& shape) {
  // Handed back to the caller, who needs the width and height to read the returned pixels.
  shape = image_shape(rows, opt);
  std::vector<uint8_t> rgb(size_t(shape.width) * size_t(shape.height) * 3);
  // Rows are stepped by opt.columns, so the cells and colours passed in must be laid out at
  // exactly that width.
  const size_t row_bytes = size_t(opt.columns) * kCellBytes;
  for (int t = 0; t < shape.text_rows; ++t)
    for (int y = 0; y < shape.cell_height; ++y)
      draw_rgb_row(cells + size_t(t) * row_bytes, colours ? colours + size_t(t) * size_t(opt.columns) : nullptr,
                   font_row_of(y, shape, opt), shape, opt,
                   &rgb[(size_t(t) * size_t(shape.cell_height) + size_t(y)) * size_t(shape.width) * 3]);
  return rgb;
}

// The image `rgb` of `w` x `h` averaged into the box of kThumbWidth x kThumbHeight at x0, y0.
void put_scaled(Sheet& sheet, int x0, int y0, const std::vector<uint8_t>& rgb, int w, int h) {
  for (int ty = 0; ty < kThumbHeight; ++ty) {
    // The source rows this pixel row covers: at h = 400, ty = 1 takes rows 4 to 7. The max keeps
    // at least one row when the image is smaller than the box, so n below is never 0.
    const int sy0 = ty * h / kThumbHeight, sy1 = std::max(sy0 + 1, (ty + 1) * h / kThumbHeight);
    for (int tx = 0; tx < kThumbWidth; ++tx) {
      // Widths that do not divide evenly give spans of differing size: at w = 720, tx = 0 takes
      // columns 0 to 3 and tx = 1 takes 4 to 8.
      const int sx0 = tx * w / kThumbWidth, sx1 = std::max(sx0 + 1, (tx + 1) * w / kThumbWidth);
      uint32_t sum[3] = {0, 0, 0};
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx)
          for (int k = 0; k < 3; ++k) sum[k] += rgb[(size_t(sy) * size_t(w) + size_t(sx)) * 3 + size_t(k)];
      const uint32_t n = uint32_t((sy1 - sy0) * (sx1 - sx0));
      // Adding n / 2 before dividing rounds to the nearest value instead of down.
      sheet.put(x0 + tx, y0 + ty, Rgb{uint8_t((sum[0] + n / 2) / n), uint8_t((sum[1] + n / 2) / n),
                                      uint8_t((sum[2] + n / 2) / n)});
    }
  }
}

// Draws the first screen of `e` into its tile; false when it cannot be drawn.
bool draw_tile(DrawRoom& room, const Entry& e, const SheetRequest& req, Sheet& sheet, int x0,
               int y0, std::string& problem) {
  std::unique_ptr<PictureSource> src = bytes_source(e.bytes, e.whole);
  const DrawnPage drawn =
      load_and_draw(*src, req.shape, room.picture, room.page, room.saved, e.name);
  if (!drawn.refused.empty()) {
    problem = drawn.refused;
    return false;
  }
  PngRequest look;
  look.ice = req.ice;
  // Comes after load_and_draw, which fills room.picture; with --dos no record is passed, so it has
  // no say in the options.
  ImageOptions opt = image_options_for(look, req.shape.dos ? std::nullopt : room.picture.sauce);
  opt.columns = kScreenColumns;
  // A look of the page's own replaces the font and palette, while iCE is on if either side asks
  // for it.
  if (const PageLook* l = drawn.page.look) {
    opt.own_font = l->font;
    opt.palette = l->palette;
    opt.ice = opt.ice || l->ice;
  }
  // The first 80 x 25 cells, blank where the page has none.
  std::vector<uint8_t> cells(size_t(kScreenColumns) * kScreenRows * kCellBytes, 0);
  // Left empty when the page has no colours of its own, which becomes a null pointer for
  // cell_pixels.
  std::vector<CellColour> colours(drawn.page.colours ? size_t(kScreenColumns) * kScreenRows : 0);
  const int rows = std::min(kScreenRows, drawn.page.rows);
  const int cols = std::min(kScreenColumns, drawn.page.width);
  // Copied row by row because the page's width may differ from 80: of a 132-column page the first
  // 80 cells are taken, and a 40-column page leaves the right half blank.
  for (int r = 0; r < rows; ++r) {
    std::copy_n(drawn.page.cells + size_t(r) * size_t(drawn.page.width) * kCellBytes,
                size_t(cols) * kCellBytes, &cells[size_t(r) * kScreenColumns * kCellBytes]);
    if (drawn.page.colours)
      std::copy_n(drawn.page.colours + size_t(r) * size_t(drawn.page.width), size_t(cols),
                  &colours[size_t(r) * kScreenColumns]);
  }
  ImageShape shape{};
  const std::vector<uint8_t> rgb =
      cell_pixels(cells.data(), colours.empty() ? nullptr : colours.data(), kScreenRows, opt, shape);
  put_scaled(sheet, x0, y0, rgb, shape.width, shape.height);
  return true;
}

void draw_label(const std::string& name, Sheet& sheet, int x0, int y0) {
  ImageOptions opt;
  opt.columns = kLabelChars;
  const std::vector<uint8_t> cells = label_cells(name);
  ImageShape shape{};
  const std::vector<uint8_t> rgb = cell_pixels(cells.data(), nullptr, 1, opt, shape);
  // Cropped to the band, so a label cannot run into the next tile whatever size the font gives.
  for (int y = 0; y < std::min(shape.height, kThumbLabelRows); ++y)
    for (int x = 0; x < std::min(shape.width, kThumbWidth); ++x) {
      const uint8_t* p = &rgb[(size_t(y) * size_t(shape.width) + size_t(x)) * 3];
      sheet.put(x0 + x, y0 + y, Rgb{p[0], p[1], p[2]});
    }
}

// Gathers the entries of one sheet at a time and remembers whether anything went wrong. Used from
// a single thread; the drawing threads live only inside flush.
class Sheets {
 public:
  Sheets(const SheetRequest& req, std::FILE* err) : req_(req), err_(err) {}

  void add(const CollectionItem& item) {
    // The old batch must go out before group_ changes, as flush names the file from group_.
    // Numbering restarts here, so the items of a group have to arrive together.
    if (item.group != group_) {
      flush();
      group_ = item.group;
      part_ = 0;
    }
    // An unreadable item is reported and gets no tile.
    if (!item.read) {
      say(item.target.name, item.problem);
      return;
    }
    // The bytes are copied because drawing waits until the batch is flushed, after this call has
    // returned.
    entries_.push_back({base_name(item.target.name), {item.bytes.begin(), item.bytes.end()}, item.whole});
    // Kept in step with entries_ by index: messages give the full name, the label just the base
    // name.
    names_.push_back(item.target.name);
    if (entries_.size() >= std::max<size_t>(1, req_.per_sheet)) flush();
  }

  // Draws and writes the sheet of the entries gathered.
  void flush() {
    if (entries_.empty()) return;
    const int count = int(entries_.size());
    const int columns = std::min(kSheetColumns, count);
    // Rounded up: 7 pictures give (7 + 5) / 6 = 2 rows, and so a sheet of 1016 x 256 pixels.
    const int rows = (count + kSheetColumns - 1) / kSheetColumns;
    Sheet sheet;
    sheet.width = kSheetGap + columns * kTileWidth;
    sheet.height = kSheetGap + rows * kTileHeight;
    sheet.rgb.resize(size_t(sheet.width) * size_t(sheet.height) * 3);
    const Rgb bg = vga_rgb(kBackground);
    for (int y = 0; y < sheet.height; ++y)
      for (int x = 0; x < sheet.width; ++x) sheet.put(x, y, bg);
    // One slot an entry, so threads write without a lock; the messages are said after the join, in
    // the order of the entries. A picture that failed keeps its label over an otherwise empty
    // tile.
    std::vector<std::string> problems(entries_.size());
    draw_all(sheet, columns, problems);
    for (size_t i = 0; i < entries_.size(); ++i)
      if (!problems[i].empty()) say(names_[i], problems[i]);
    const std::string path = (req_.output_dir.empty() ? "" : req_.output_dir + "/") +
                             sheet_file_name(group_, part_++);
    std::string error;
    if (!write_rgb_png_file(path, sheet.width, sheet.height, sheet.rgb.data(), error)) say(path, error);
    entries_.clear();
    names_.clear();
  }

  int status() const { return status_; }

  void say(const std::string& name, const std::string& problem) { say(name + ": " + problem); }
  void say(const std::string& line) {
    std::fprintf(err_, "zyrnox: %s\n", visible_text(line).c_str());
    status_ = 1;
  }

 private:
  // Every tile, on a thread for every processor; each writes only its own tiles.
  void draw_all(Sheet& sheet, int columns, std::vector<std::string>& problems) {
    // Threads take the next undrawn index from here, so slow pictures do not hold up a fixed share
    // of the work.
    std::atomic<size_t> next{0};
    auto work = [&] {
      // Drawing buffers belong to one thread and are reused from picture to picture.
      auto room = std::make_unique<DrawRoom>();
      for (size_t i; (i = next++) < entries_.size();) {
        // With 6 columns, entry 7 is in column 1 of row 1: x0 = 8 + 168 = 176 and y0 = 8 + 124 =
        // 132.
        const int x0 = kSheetGap + int(i % size_t(columns)) * kTileWidth;
        const int y0 = kSheetGap + int(i / size_t(columns)) * kTileHeight;
        draw_tile(*room, entries_[i], req_, sheet, x0, y0, problems[i]);
        draw_label(entries_[i].name, sheet, x0, y0 + kThumbHeight);
      }
    };
    std::vector<std::thread> pool;
    // hardware_concurrency may return 0, hence the floor of 1. The calling thread counts as one,
    // so the loop below starts at 1.
    const unsigned threads = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()),
                                                unsigned(entries_.size()));
    try {
      for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads: those started and this one do the work.
    }
    work();
    // The threads hold references to locals of this call and to the sheet, so all must end before
    // it returns.
    for (std::thread& t : pool) t.join();
  }

  // A reference, so the request must outlive this object.
  const SheetRequest& req_;
  std::FILE* err_;
  std::string group_;
  size_t part_ = 0;
  std::vector<Entry> entries_;
  std::vector<std::string> names_;
  int status_ = 0;
};

}  // namespace

// "./art/packs/" gives "art-packs.sheet.png" for part 0 and "art-packs.sheet-2.png" for part 1. A
// group of slashes alone is stripped to nothing and gives "sheet.png".
std::string sheet_file_name(const std::string& group, size_t part) {
  std::string base = group;
  while (base.starts_with("./")) base.erase(0, 2);
  while (base.starts_with('/')) base.erase(0, 1);
  while (base.ends_with('/')) base.pop_back();
  std::replace(base.begin(), base.end(), '/', '-');
  const std::string tail = part == 0 ? ".png" : "-" + std::to_string(part + 1) + ".png";
  if (base.empty() || base == ".") return "sheet" + tail;
  return base + ".sheet" + tail;
}

int run_sheets(const std::vector<std::string>& places, const SheetRequest& req, std::FILE* err) {
  // Checked before the walk, so a bad output folder ends the run before any picture is read.
  if (const auto problem = output_folder_problem(req.output_dir)) {
    std::fprintf(err, "zyrnox: %s: %s\n",
                 visible_text(req.output_dir.empty() ? "." : req.output_dir).c_str(),
                 problem->c_str());
    return 1;
  }
  Sheets sheets(req, err);
  auto visit = [&](const CollectionItem& item) { sheets.add(item); };
  // Notes from the walk go through say too, so one is enough to make the result 1.
  auto note = [&](const std::string& n) { sheets.say(n); };
  walk_collection(places, member_budget(text_cap(req.shape)), visit, note);
  sheets.flush();
  return sheets.status();
}
