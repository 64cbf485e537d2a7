// Rows of cells to indexed pixels and to PNG bytes, through page_image and png_page.
#include "image/page_painter.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pc/palette.h"
#include "pc/pc.h"
#include "image/png_page.h"

namespace {

constexpr int kColours = 16;

class PagePainter final : public RowPainter {
 public:
  explicit PagePainter(const ImageOptions& opt) : opt_(opt) {}

  int cell_width() const override { return image_shape(1, at(1, 80)).cell_width; }
  int cell_height() const override { return image_shape(1, at(1, 80)).cell_height; }

  void draw(const uint8_t* cells, int rows, int columns, int scale, IndexedImage& out,
            const RowLook* looks) const override {
    const ImageOptions opt = at(scale, columns);
    const ImageShape shape = image_shape(rows, opt);
    out.width = shape.width;
    out.height = shape.height;
    out.pixels.assign(size_t(shape.width) * size_t(shape.height), 0);
    // The picture's sixteen colours, then the VGA's for rows of the display's own when
    // the picture has a palette of its own.
    out.palette.resize(kColours);
    for (int i = 0; i < kColours; ++i) out.palette[size_t(i)] = image_rgb(opt_, i);
    if (rows <= 0) return;
    uint8_t* p = out.pixels.data();
    for (int t = 0; t < rows; ++t) {
      const uint8_t* row = cells + size_t(t) * size_t(columns) * kCellBytes;
      const ImageOptions row_opt = looks ? look_of(opt, looks[t]) : opt;
      const uint8_t offset = vga_colours(row_opt) ? kColours : 0;
      if (offset && out.palette.size() == kColours)
        for (int i = 0; i < kColours; ++i) out.palette.push_back(vga_rgb(i));
      for (int y = 0; y < shape.cell_height; ++y, p += shape.width) {
        draw_dot_row(row, font_row_of(y, shape, row_opt), shape, row_opt, p);
        if (offset)
          for (int x = 0; x < shape.width; ++x) p[x] = uint8_t(p[x] + offset);
      }
    }
  }

  std::string png(const uint8_t* cells, int rows, int columns, int scale,
                  const RowLook* looks) const override {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&data, &size);
    if (f == nullptr) return {};
    std::string error;
    bool ok;
    if (looks && mixed(looks, rows, at(scale, columns))) {
      // Rows in more than one look: the pixels drawn row by row, then written whole.
      IndexedImage image;
      draw(cells, rows, columns, scale, image, looks);
      std::vector<uint8_t> rgb(image.pixels.size() * 3);
      for (size_t i = 0; i < image.pixels.size(); ++i) {
        const Rgb c = image.palette[image.pixels[i]];
        rgb[3 * i] = c.r, rgb[3 * i + 1] = c.g, rgb[3 * i + 2] = c.b;
      }
      ok = write_rgb_png(f, image.width, image.height, rgb.data(), error);
    } else {
      ok = write_page_png(f, cells, rows, at(scale, columns), error);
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
