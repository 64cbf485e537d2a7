// kitty graphics commands read back from a stream for the tests: each command's keys and
// payload, and the PNG of every image uploaded (its chunks joined and decoded).
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/base64.h"

namespace test_support {

struct KittyCommand {
  std::string keys;                      // as written: "a=t,f=100,i=7,q=2,m=1"
  std::map<std::string, std::string> key;  // the same, one entry a key
  std::string payload;
};

// Every ESC _ G ... ESC \ in `stream`, in order.
inline std::vector<KittyCommand> kitty_commands(std::string_view stream) {
  std::vector<KittyCommand> cmds;
  size_t at = 0;
  while ((at = stream.find("\x1b_G", at)) != std::string_view::npos) {
    const size_t end = stream.find("\x1b\\", at);
    if (end == std::string_view::npos) break;
    const std::string_view body = stream.substr(at + 3, end - at - 3);
    const size_t semi = body.find(';');
    KittyCommand c;
    c.keys = std::string(body.substr(0, semi));
    if (semi != std::string_view::npos) c.payload = std::string(body.substr(semi + 1));
    for (size_t k = 0; k < c.keys.size();) {
      size_t comma = c.keys.find(',', k);
      if (comma == std::string::npos) comma = c.keys.size();
      const std::string pair = c.keys.substr(k, comma - k);
      const size_t eq = pair.find('=');
      if (eq != std::string::npos) c.key[pair.substr(0, eq)] = pair.substr(eq + 1);
      k = comma + 1;
    }
    cmds.push_back(std::move(c));
    at = end + 2;
  }
  return cmds;
}

// The PNG bytes of every image uploaded (a=t) or shown (a=T, under the id "" when it has
// none), by its id; a later upload of an id replaces the earlier. A payload that is no
// base64 leaves its image empty.
inline std::map<std::string, std::string> kitty_uploads(const std::vector<KittyCommand>& cmds) {
  std::map<std::string, std::string> images;
  std::string id, base64;
  bool open = false;
  for (const KittyCommand& c : cmds) {
    const auto a = c.key.find("a");
    if (!open && a != c.key.end() && (a->second == "t" || a->second == "T")) {
      const auto i = c.key.find("i");
      id = i == c.key.end() ? "" : i->second;
      base64.clear();
      open = true;
    }
    if (!open) continue;
    base64 += c.payload;
    const auto m = c.key.find("m");
    if (m == c.key.end() || m->second == "0") {
      std::string png;
      images[id] = decode_base64(base64, png) ? png : "";
      open = false;
    }
  }
  return images;
}

}  // namespace test_support
