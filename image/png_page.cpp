// A page of text cells written as an indexed PNG through libpng.
#include "image/png_page.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "image/png_calls.h"
#include "pc/palette.h"
#include "pc/pc.h"

namespace {

constexpr int kColours = 16;
constexpr int kBitDepth = 4;
// zlib's level. On text-mode pictures, long runs of the same glyph rows, 7 gives a third
// fewer bytes than 3 for about three times the deflate time; 8 and 9 save little more and
// take two to five times as long again.
constexpr int kCompressionLevel = 7;

// What libpng reports through its error callback, kept without allocating.
// A failed write of the stream also leaves its errno, which says more than libpng does.
struct PngFailure {
  char message[160] = "";
  int error_number = 0;
};

void on_png_error(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  failure->error_number = errno;
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// The bytes of a row of cells, as the image takes its columns.
size_t row_bytes(const ImageOptions& opt) {
  return size_t(std::clamp(opt.columns, 1, kMaxImageColumns)) * kCellBytes;
}

// The buffers of one image, made before libpng starts so that nothing in the frame that
// libpng may jump back to needs a destructor.
struct Rows {
  const uint8_t* cells;  // rows of opt->columns cells; none: one blank row
  const uint8_t* blank;  // a row of zero cells
  ImageShape shape;
  const ImageOptions* opt;
  uint8_t* pixels;  // shape.width indexes
  uint8_t* packed;  // (shape.width + 1) / 2 bytes, two pixels a byte, the left one high;
                    // 3 x shape.width bytes of 24-bit colour with opt->colours
};

void write_text_row(png_structp png, const Rows& r, const uint8_t* row_cells,
                    const CellColour* row_colours) {
  int drawn = -1;
  for (int y = 0; y < r.shape.cell_height; ++y) {
    const int font_row = font_row_of(y, r.shape, *r.opt);
    if (font_row != drawn) {
      if (r.opt->colours)
        draw_rgb_row(row_cells, row_colours, font_row, r.shape, *r.opt, r.packed);
      else
        draw_packed_row(row_cells, font_row, r.shape, *r.opt, r.pixels, r.packed);
      drawn = font_row;
    }
    png_write_row(png, r.packed);
  }
}

void write_header(png_structp png, png_infop info, const ImageShape& shape,
                  const ImageOptions& opt) {
  if (opt.colours) {
    png_set_IHDR(png, info, png_uint_32(shape.width), png_uint_32(shape.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
  } else {
    png_set_IHDR(png, info, png_uint_32(shape.width), png_uint_32(shape.height), kBitDepth,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[kColours];
    for (int i = 0; i < kColours; ++i) {
      const Rgb c = image_rgb(opt, i);
      palette[i] = {c.r, c.g, c.b};
    }
    png_set_PLTE(png, info, palette, kColours);
  }
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, kCompressionLevel);
  png_write_info(png, info);
}

// libpng's errors come back here by longjmp; this frame holds only plain values.
bool write_image(png_structp png, png_infop info, const Rows& r) {
  if (setjmp(png_jmpbuf(png))) return false;
  write_header(png, info, r.shape, *r.opt);
  const size_t row_cells = row_bytes(*r.opt) / kCellBytes;
  for (int t = 0; t < r.shape.text_rows; ++t) {
    const CellColour* colours = r.cells && r.opt->colours ? r.opt->colours + size_t(t) * row_cells : nullptr;
    write_text_row(png, r, r.cells ? r.cells + size_t(t) * row_bytes(*r.opt) : r.blank, colours);
  }
  png_write_end(png, info);
  return true;
}

// The same for rows of 24-bit colour pixels.
bool write_rgb_image(png_structp png, png_infop info, int width, int height, const uint8_t* rgb) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kCompressionLevel);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rgb + size_t(y) * size_t(width) * 3);
  png_write_end(png, info);
  return true;
}

// Starts libpng on `out`, runs `write` and ends it; false with `error` set on failure.
template <class Write>
bool with_png(std::FILE* out, std::string& error, Write write) {
  if (!png_library_opens(error)) return false;
  PngFailure failure;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "cannot start libpng";
    return false;
  }
  png_init_io(png, out);
  // libpng's default bound of a million pixel rows is below the images of long pages.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  errno = 0;
  const bool ok = write(png, info) && std::fflush(out) == 0 && !std::ferror(out);
  png_destroy_write_struct(&png, &info);
  if (ok) return true;
  if (!failure.message[0] || failure.error_number) failure.error_number = errno;
  error = failure.error_number ? std::strerror(failure.error_number) : failure.message;
  return false;
}

}  // namespace

bool write_rgb_png(std::FILE* out, int width, int height, const uint8_t* rgb, std::string& error) {
  return with_png(out, error, [&](png_structp png, png_infop info) {
    return write_rgb_image(png, info, width, height, rgb);
  });
}

bool write_page_png(std::FILE* out, const uint8_t* cells, int rows, const ImageOptions& opt,
                    std::string& error) {
  const ImageShape shape = image_shape(rows, opt);
  std::vector<uint8_t> pixels(size_t(shape.width)),
      packed(opt.colours ? size_t(shape.width) * 3 : size_t(shape.width + 1) / 2);
  const std::vector<uint8_t> blank(size_t(kMaxImageColumns) * kCellBytes, 0);
  const Rows r{rows > 0 ? cells : nullptr, blank.data(), shape, &opt, pixels.data(),
               packed.data()};
  return with_png(out, error, [&](png_structp png, png_infop info) { return write_image(png, info, r); });
}
