// A pack member read into memory once, as a source of a picture's bytes.
#include "sources/member_source.h"

MemberSource::MemberSource(MemberData data)
    : bytes_(std::move(data.bytes)), whole_(data.whole), memory_(bytes_.data(), bytes_.size()) {}

std::optional<uint64_t> MemberSource::size() const {
  if (!whole_) return std::nullopt;
  return bytes_.size();
}
