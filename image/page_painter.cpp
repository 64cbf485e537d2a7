// Rows of cells to indexed pixels and to PNG bytes, through page_image and png_page.
#include "image/page_painter.h"

#include <cstdio>
#include <cstdlib>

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

  void draw(const uint8_t* cells, int rows, int columns, int scale,
            IndexedImage& out) const override {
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
      for (int y = 0; y < shape.cell_height; ++y, p += shape.width)
        draw_dot_row(row, font_row_of(y, shape, opt), shape, opt, p);
    }
  }

  std::string png(const uint8_t* cells, int rows, int columns, int scale) const override {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&data, &size);
    if (f == nullptr) return {};
    std::string error;
    const bool ok = write_page_png(f, cells, rows, at(scale, columns), error);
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
  ImageOptions opt_;
};

}  // namespace

std::shared_ptr<const RowPainter> make_page_painter(const ImageOptions& opt) {
  return std::make_shared<PagePainter>(opt);
}
