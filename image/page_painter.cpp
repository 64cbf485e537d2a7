// Rows of cells to indexed pixels and to PNG bytes, through page_image and png_page.
#include "image/page_painter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pc/palette.h"
#include "pc/pc.h"
#include "image/png_page.h"

namespace {

constexpr int kColours = 16;
constexpr size_t kMaxColours = 256;  // an indexed image's palette at most

uint32_t rgb_key(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

int colour_distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The entry of `palette` nearest to `c` (the first of equals).
size_t nearest_entry(const std::vector<Rgb>& palette, Rgb c) {
  size_t best = 0;
  for (size_t i = 1; i < palette.size(); ++i)
    if (colour_distance(palette[i], c) < colour_distance(palette[best], c)) best = i;
  return best;
}

// The palette index of each colour past the sixteen, by its 0xRRGGBB.
using ColourIndex = std::unordered_map<uint32_t, uint16_t>;

// Adds the cells' own colours to `palette`: one already there is that entry; the others
// by the cells that show them, most first, ties by the lower 0xRRGGBB, while there is
// room; past that, each the nearest entry.
ColourIndex take_colours(const CellColour* colours, int rows, int columns,
                         std::vector<Rgb>& palette) {
  std::unordered_map<uint32_t, int> cells;
  const size_t count = size_t(rows) * size_t(columns);
  for (size_t k = 0; k < count; ++k)
    for (const uint32_t side : {colours[k].fg, colours[k].bg})
      if (side) ++cells[side & 0xFFFFFF];
  ColourIndex index;
  std::vector<std::pair<int, uint32_t>> rest;
  for (const auto& [rgb, n] : cells) {
    const uint32_t key = rgb;  // clang 14 takes no structured binding into a lambda
    const auto at = std::find_if(palette.begin(), palette.end(),
                                 [&](Rgb c) { return rgb_key(c) == key; });
    if (at != palette.end()) index[rgb] = uint16_t(at - palette.begin());
    else rest.push_back({-n, rgb});
  }
  std::sort(rest.begin(), rest.end());
  for (const auto& [n, rgb] : rest) {
    const Rgb c = rgb_of(rgb);
    if (palette.size() < kMaxColours) {
      index[rgb] = uint16_t(palette.size());
      palette.push_back(c);
    } else {
      index[rgb] = uint16_t(nearest_entry(palette, c));
    }
  }
  return index;
}

// The image in `most` colours at most: those of the most pixels (ties: the lower index)
// keep theirs, renumbered in their order; every other pixel takes the nearest of them.
void fewer_colours(IndexedImage& image, int most) {
  std::vector<size_t> pixels(image.palette.size(), 0);
  for (const uint8_t p : image.pixels) ++pixels[p];
  size_t used = 0;
  for (const size_t n : pixels) used += n > 0;
  if (used <= size_t(most)) {
    bool fits = true;
    for (size_t i = size_t(most); i < pixels.size(); ++i) fits = fits && pixels[i] == 0;
    if (fits) {
      image.palette.resize(size_t(most));
      return;
    }
  }
  std::vector<size_t> order;
  for (size_t i = 0; i < pixels.size(); ++i)
    if (pixels[i] > 0) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pixels[a] > pixels[b]; });
  if (order.size() > size_t(most)) order.resize(size_t(most));
  std::sort(order.begin(), order.end());
  std::vector<Rgb> kept;
  for (const size_t i : order) kept.push_back(image.palette[i]);
  std::vector<uint8_t> to(image.palette.size(), 0);
  for (size_t i = 0; i < image.palette.size(); ++i)
    if (pixels[i] > 0) to[i] = uint8_t(nearest_entry(kept, image.palette[i]));
  for (uint8_t& p : image.pixels) p = to[p];
  image.palette = std::move(kept);
}

class PagePainter final : public RowPainter {
 public:
  explicit PagePainter(const ImageOptions& opt) : opt_(opt) {}

  int cell_width() const override { return image_shape(1, at(1, 80)).cell_width; }
  int cell_height() const override { return image_shape(1, at(1, 80)).cell_height; }

  void draw(const uint8_t* cells, int rows, int columns, int scale, IndexedImage& out,
            const RowOptions& o) const override {
    const ImageOptions opt = at(scale, columns);
    const ImageShape shape = image_shape(rows, opt);
    out.width = shape.width;
    out.height = shape.height;
    out.pixels.assign(size_t(shape.width) * size_t(shape.height), 0);
    // The picture's sixteen colours, then the VGA's for rows of the display's own when
    // the picture has a palette of its own, then those past the sixteen.
    out.palette.resize(kColours);
    for (int i = 0; i < kColours; ++i) out.palette[size_t(i)] = image_rgb(opt_, i);
    if (rows <= 0) return;
    for (int t = 0; o.looks && t < rows; ++t)
      if (vga_colours(look_of(opt, o.looks[t]))) {
        for (int i = 0; i < kColours; ++i) out.palette.push_back(vga_rgb(i));
        break;
      }
    const ColourIndex own = o.colours ? take_colours(o.colours, rows, columns, out.palette)
                                      : ColourIndex{};
    std::vector<uint16_t> sides(o.colours ? size_t(columns) * 2 : 0);
    uint8_t* p = out.pixels.data();
    for (int t = 0; t < rows; ++t) {
      const uint8_t* row = cells + size_t(t) * size_t(columns) * kCellBytes;
      const ImageOptions row_opt = o.looks ? look_of(opt, o.looks[t]) : opt;
      const uint8_t offset = vga_colours(row_opt) ? kColours : 0;
      if (o.colours) {
        const CellColour* c = o.colours + size_t(t) * size_t(columns);
        for (int k = 0; k < columns; ++k) {
          sides[size_t(2 * k)] = c[k].fg ? own.at(c[k].fg & 0xFFFFFF) : kAttributeColour;
          sides[size_t(2 * k + 1)] = c[k].bg ? own.at(c[k].bg & 0xFFFFFF) : kAttributeColour;
        }
      }
      for (int y = 0; y < shape.cell_height; ++y, p += shape.width) {
        const int font_row = font_row_of(y, shape, row_opt);
        if (o.colours) {
          draw_index_row(row, sides.data(), offset, font_row, shape, row_opt, p);
        } else {
          draw_dot_row(row, font_row, shape, row_opt, p);
          if (offset)
            for (int x = 0; x < shape.width; ++x) p[x] = uint8_t(p[x] + offset);
        }
      }
    }
    if (o.max_colours < int(out.palette.size())) fewer_colours(out, std::max(o.max_colours, 1));
  }

  std::string png(const uint8_t* cells, int rows, int columns, int scale,
                  const RowOptions& o) const override {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&data, &size);
    if (f == nullptr) return {};
    std::string error;
    ImageOptions opt = at(scale, columns);
    bool ok;
    if (o.looks && mixed(o.looks, rows, opt)) {
      // Rows in more than one look: drawn row by row in 24-bit colour, then written whole.
      const ImageShape shape = image_shape(rows, opt);
      std::vector<uint8_t> rgb(size_t(shape.width) * size_t(shape.height) * 3);
      std::vector<uint8_t> dots(size_t(shape.width));
      uint8_t* p = rgb.data();
      for (int t = 0; t < rows; ++t) {
        const uint8_t* row = cells + size_t(t) * size_t(columns) * kCellBytes;
        const ImageOptions row_opt = look_of(opt, o.looks[t]);
        const CellColour* row_colours = o.colours ? o.colours + size_t(t) * size_t(columns) : nullptr;
        for (int y = 0; y < shape.cell_height; ++y, p += 3 * size_t(shape.width))
          draw_rgb_row(row, row_colours, font_row_of(y, shape, row_opt), shape, row_opt, p);
      }
      ok = write_rgb_png(f, shape.width, shape.height, rgb.data(), error);
    } else {
      opt.colours = o.colours ? o.colours : opt.colours;
      ok = write_page_png(f, cells, rows, opt, error);
    }
    std::fclose(f);
    std::string bytes = ok ? std::string(data, size) : std::string();
    std::free(data);
    return bytes;
  }

 private:
  ImageOptions at(int scale, int columns) const {
    ImageOptions opt = opt_;
    opt.scale = scale;
    opt.columns = columns;
    return opt;
  }

  // The look of a row whose bytes are in `page`: the painter's own when that is its code
  // page; else the same font and cells in `page`'s characters, without the picture's own
  // font or colours (Topaz draws only ISO-8859-1, so the VGA font stands in, 8 dots
  // wide), as long as its cells keep the picture's size.
  static ImageOptions in_page(const ImageOptions& opt, CodePage page) {
    if (page == opt.code_page) return opt;
    ImageOptions row = opt;
    row.code_page = page;
    row.own_font = nullptr;
    row.colours = nullptr;
    if (row.font == PcFontId::Topaz && page != CodePage::Latin1) {
      row.font = PcFontId::Vga;
      row.nine_dots = false;  // the Amiga's cells have 8 dots
    }
    return same_cells(opt, row) ? row : opt;
  }

  // A row of the display's own: the VGA's palette and the first PC font whose cells are
  // the picture's size, in `page`'s characters; the picture's look in that page when none
  // is.
  static ImageOptions plain_in(const ImageOptions& opt, CodePage page) {
    ImageOptions row = opt;
    row.code_page = page;
    row.own_font = nullptr;
    row.colours = nullptr;
    row.palette.reset();
    row.nine_dots = image_shape(1, opt).dots == 9;
    for (const PcFontId font : {PcFontId::Vga, PcFontId::Ega, PcFontId::Bios}) {
      row.font = font;
      if (same_cells(opt, row)) return row;
    }
    return in_page(opt, page);
  }

  static ImageOptions look_of(const ImageOptions& opt, RowLook look) {
    return look.plain ? plain_in(opt, look.page) : in_page(opt, look.page);
  }

  static bool same_cells(const ImageOptions& a, const ImageOptions& b) {
    const ImageShape x = image_shape(1, a), y = image_shape(1, b);
    return x.cell_width == y.cell_width && x.cell_height == y.cell_height;
  }

  // A row drawn in the VGA's colours under a picture that has colours of its own.
  bool vga_colours(const ImageOptions& row) const { return opt_.palette && !row.palette; }

  bool mixed(const RowLook* looks, int rows, const ImageOptions& opt) const {
    for (int t = 0; t < rows; ++t) {
      const ImageOptions row = look_of(opt, looks[t]);
      if (row.code_page != opt.code_page || row.font != opt.font || row.own_font != opt.own_font ||
          row.colours != opt.colours || vga_colours(row))
        return true;
    }
    return false;
  }

  ImageOptions opt_;
};

}  // namespace

std::shared_ptr<const RowPainter> make_page_painter(const ImageOptions& opt) {
  return std::make_shared<PagePainter>(opt);
}
