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
            const CodePage* row_pages) const override {
    const ImageOptions opt = at(scale, columns);
    const ImageShape shape = image_shape(rows, opt);
    out.width = shape.width;
    out.height = shape.height;
    out.pixels.assign(size_t(shape.width) * size_t(shape.height), 0);
    out.palette.resize(kColours);
    for (int i = 0; i < kColours; ++i) out.palette[size_t(i)] = image_rgb(opt_, i);
    if (rows <= 0) return;
    uint8_t* p = out.pixels.data();
    for (int t = 0; t < rows; ++t) {
      const uint8_t* row = cells + size_t(t) * size_t(columns) * kCellBytes;
      const ImageOptions row_opt = row_pages ? in_page(opt, row_pages[t]) : opt;
      for (int y = 0; y < shape.cell_height; ++y, p += shape.width)
        draw_dot_row(row, font_row_of(y, shape, row_opt), shape, row_opt, p);
    }
  }

  std::string png(const uint8_t* cells, int rows, int columns, int scale,
                  const CodePage* row_pages) const override {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&data, &size);
    if (f == nullptr) return {};
    std::string error;
    bool ok;
    if (row_pages && mixed(row_pages, rows, at(scale, columns))) {
      // Rows in more than one look: the pixels drawn row by row, then written whole.
      IndexedImage image;
      draw(cells, rows, columns, scale, image, row_pages);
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
    const ImageShape a = image_shape(1, opt), b = image_shape(1, row);
    return a.cell_width == b.cell_width && a.cell_height == b.cell_height ? row : opt;
  }

  static bool mixed(const CodePage* row_pages, int rows, const ImageOptions& opt) {
    for (int t = 0; t < rows; ++t)
      if (in_page(opt, row_pages[t]).code_page != opt.code_page) return true;
    return false;
  }

  ImageOptions opt_;
};

}  // namespace

std::shared_ptr<const RowPainter> make_page_painter(const ImageOptions& opt) {
  return std::make_shared<PagePainter>(opt);
}
