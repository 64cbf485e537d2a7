// SHA-256 through nettle opened on the first call into it: the calls made, each defined
// as its header declares it and passed on to the library.
#include "output/sha256.h"

#include <nettle/sha2.h>

#include "pc/lazy_library.h"

namespace {

LazyLibrary& nettle_library() {
  static LazyLibrary lib(ZRX_NETTLE_SONAME);
  return lib;
}

}  // namespace

#define ZRX_NETTLE(ret, name, params, args) \
  ZRX_LAZY_FUNCTION(nettle_library(), ret, name, params, args)

ZRX_NETTLE(void, nettle_sha256_init, (struct sha256_ctx * ctx), (ctx))
ZRX_NETTLE(void, nettle_sha256_update, (struct sha256_ctx * ctx, size_t length, const uint8_t* data),
           (ctx, length, data))
ZRX_NETTLE(void, nettle_sha256_digest, (struct sha256_ctx * ctx, size_t length, uint8_t* digest),
           (ctx, length, digest))

std::optional<std::string> sha256_hex(std::span<const uint8_t> bytes, std::string& problem) {
  if (!nettle_library().open(problem)) return std::nullopt;
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, bytes.size(), bytes.data());
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof digest, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : digest) {
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}
