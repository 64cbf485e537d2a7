// The sixel encoder: per band of six rows, each colour's six-dot columns, repeats as
// "!COUNT", colours separated by "$" and bands by "-".
#include "console/sixel.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kBand = 6;
constexpr int kMinRepeat = 4;  // "!N" plus the character is shorter from 4 repeats on
constexpr char kStart[] = "\x1bP0;1;0q";
constexpr char kEnd[] = "\x1b\\";

void append_number(std::string& out, int n) {
  char digits[12];
  int k = 0;
  do {
    digits[k++] = char('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (k > 0) out += digits[--k];
}

// A register's level in percent, as sixel gives colours.
int percent(uint8_t level) { return (level * 100 + 127) / 255; }

void append_register(std::string& out, int index, Rgb c) {
  out += '#';
  append_number(out, index);
  out += ";2;";
  append_number(out, percent(c.r));
  out += ';';
  append_number(out, percent(c.g));
  out += ';';
  append_number(out, percent(c.b));
}

void append_run(std::string& out, char ch, int count) {
  if (count >= kMinRepeat) {
    out += '!';
    append_number(out, count);
    out += ch;
  } else {
    out.append(size_t(count), ch);
  }
}

// One colour's dots across the band: six bits a column, trailing blank columns left out.
void append_dots(std::string& out, const uint8_t* dots, int width) {
  while (width > 0 && dots[width - 1] == 0) --width;
  for (int x = 0; x < width;) {
    int end = x + 1;
    while (end < width && dots[end] == dots[x]) ++end;
    append_run(out, char('?' + dots[x]), end - x);
    x = end;
  }
}

// The colours used in pixel rows [first, end), in index order.
std::array<bool, 256> colours_used(const IndexedImage& image, int first, int end) {
  std::array<bool, 256> used{};
  const uint8_t* p = image.pixels.data() + size_t(first) * size_t(image.width);
  const uint8_t* stop = image.pixels.data() + size_t(end) * size_t(image.width);
  for (; p < stop; ++p) used[*p] = true;
  return used;
}

}  // namespace

void append_sixel(std::string& out, const IndexedImage& image, int first_row, int rows) {
  const int w = image.width;
  first_row = std::clamp(first_row, 0, image.height);
  const int end = std::clamp(first_row + rows, first_row, image.height);
  out += kStart;
  out += "\"1;1;";
  append_number(out, w);
  out += ';';
  append_number(out, end - first_row);
  const std::array<bool, 256> used = colours_used(image, first_row, end);
  for (size_t c = 0; c < used.size(); ++c)
    if (used[c]) append_register(out, int(c), c < image.palette.size() ? image.palette[c] : Rgb{});
  // dots[c] holds colour c's six-bit columns of the band; only colours seen are cleared.
  std::vector<uint8_t> dots(size_t(w) * 256);
  for (int band = first_row; band < end; band += kBand) {
    const int h = std::min(kBand, end - band);
    std::array<bool, 256> seen{};
    uint8_t order[256];
    int colours = 0;
    for (int r = 0; r < h; ++r) {
      const uint8_t* row = image.pixels.data() + size_t(band + r) * size_t(w);
      for (int x = 0; x < w; ++x) {
        const uint8_t c = row[x];
        uint8_t* d = dots.data() + size_t(c) * size_t(w);
        if (!seen[c]) {
          seen[c] = true;
          order[colours++] = c;
          std::memset(d, 0, size_t(w));
        }
        d[x] |= uint8_t(1 << r);
      }
    }
    std::sort(order, order + colours);
    for (int k = 0; k < colours; ++k) {
      if (k > 0) out += '$';
      out += '#';
      append_number(out, order[k]);
      append_dots(out, dots.data() + size_t(order[k]) * size_t(w), w);
    }
    if (band + kBand < end) out += '-';
  }
  out += kEnd;
}
