// The pixels a kitty terminal shows after a stream of graphics commands: images uploaded
// (a=t), placed at the cursor with a source rectangle and an offset in the cell (a=p),
// replaced by a placement of the same ids, taken off (a=d,d=i) or deleted (a=d,d=I).
// Images of the same z-index overlap as kitty (0.26) draws them, tried under Xvfb: the one
// uploaded later on top, whatever the ids and the order of the placements.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/kitty_stream.h"
#include "tests/support/png_decode.h"

namespace test_support {

class KittyScreen {
 public:
  KittyScreen(int width, int height, int cell_height)
      : width_(width), height_(height), cell_height_(cell_height) {}

  // Takes in the commands and cursor moves (CSI row;col H) of `stream`, in order.
  void feed(std::string_view stream) {
    size_t at = 0;
    while (at < stream.size()) {
      const size_t csi = stream.find("\x1b[", at), apc = stream.find("\x1b_G", at);
      if (csi == std::string_view::npos && apc == std::string_view::npos) break;
      if (csi < apc) {
        at = cursor_move(stream, csi + 2);
        continue;
      }
      const size_t end = stream.find("\x1b\\", apc);
      if (end == std::string_view::npos) break;
      command(kitty_commands(stream.substr(apc, end + 2 - apc)).front());
      at = end + 2;
    }
  }


  // Every pixel of the screen, row after row; black where no image is.
  std::vector<Rgb> pixels() const {
    std::vector<Rgb> px(size_t(width_) * size_t(height_), Rgb{0, 0, 0});
    // The placements by the upload of their image: the later drawn over the earlier.
    std::vector<std::pair<const Image*, const Placement*>> order;
    for (const auto& [key, p] : placements_) {
      const auto image = images_.find(key.first);
      if (image != images_.end() && image->second.png.ok) order.push_back({&image->second, &p});
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first->upload < b.first->upload; });
    for (const auto& [image, placement] : order) {
      const Placement& p = *placement;
      const DecodedPng& png = image->png;
      for (int dy = 0; dy < p.h && p.top + dy < height_; ++dy)
        for (int dx = 0; dx < p.w && p.left + dx < width_; ++dx) {
          const int sx = p.x + dx, sy = p.y + dy;
          if (p.top + dy >= 0 && sx < png.width && sy < png.height)
            px[size_t(p.top + dy) * size_t(width_) + size_t(p.left + dx)] = png.at(sx, sy);
        }
    }
    return px;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  size_t placements() const { return placements_.size(); }
  size_t images() const { return images_.size(); }

 private:
  struct Image {
    DecodedPng png;
    int upload = 0;  // the how-manieth upload it was
  };
  struct Placement {
    int left = 0, top = 0;  // on the screen, in pixels
    int x = 0, y = 0, w = 0, h = 0;
  };

  size_t cursor_move(std::string_view s, size_t at) {
    int n[2] = {0, 0}, k = 0;
    size_t i = at;
    for (; i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';'); ++i)
      if (s[i] == ';') k = std::min(k + 1, 1);
      else n[k] = n[k] * 10 + (s[i] - '0');
    if (i < s.size() && s[i] == 'H') row_ = std::max(n[0], 1) - 1;
    return i;
  }

  static int number(const KittyCommand& c, const char* key, int otherwise = 0) {
    const auto it = c.key.find(key);
    return it == c.key.end() ? otherwise : std::stoi(it->second);
  }

  void command(const KittyCommand& c) {
    const auto a = c.key.find("a");
    if (uploading_ && a == c.key.end()) {
      base64_ += c.payload;
      if (number(c, "m") == 0) finish_upload();
      return;
    }
    if (a == c.key.end()) return;
    if (a->second == "t") {
      uploading_ = true;
      upload_id_ = number(c, "i");
      base64_ = c.payload;
      if (number(c, "m") == 0) finish_upload();
    } else if (a->second == "p") {
      const int id = number(c, "i");
      const auto image = images_.find(id);
      Placement p;
      p.left = 0;
      p.top = row_ * cell_height_ + number(c, "Y");
      p.x = number(c, "x");
      p.y = number(c, "y");
      p.w = number(c, "w", image == images_.end() ? 0 : image->second.png.width);
      p.h = number(c, "h", image == images_.end() ? 0 : image->second.png.height);
      placements_[{id, number(c, "p")}] = p;
    } else if (a->second == "d") {
      const int id = number(c, "i");
      const bool image = c.key.count("d") && c.key.at("d") == "I";
      if (image) images_.erase(id);
      for (auto it = placements_.begin(); it != placements_.end();)
        if (it->first.first == id && (image || it->first.second == number(c, "p")))
          it = placements_.erase(it);
        else
          ++it;
    }
  }

  void finish_upload() {
    std::string png;
    images_[upload_id_] = {decode_base64(base64_, png) ? decode_png(png) : DecodedPng{}, ++uploads_};
    uploading_ = false;
  }

  int width_, height_, cell_height_;
  int row_ = 0;
  bool uploading_ = false;
  int upload_id_ = 0;
  std::string base64_;
  int uploads_ = 0;
  std::map<int, Image> images_;
  std::map<std::pair<int, int>, Placement> placements_;
};

}  // namespace test_support
