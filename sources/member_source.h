// A pack member as a picture source: its bytes, read into memory once. Its end is known
// only when it was read whole, so a member beyond the read budget is shown from its
// first bytes and without its SAUCE record.
#pragma once
#include "sources/pack.h"
#include "picture/picture_source.h"

class MemberSource : public PictureSource {
 public:
  explicit MemberSource(MemberData data);

  ssize_t read(uint8_t* buf, size_t n) override { return memory_.read(buf, n); }
  std::optional<uint64_t> size() const override;
  bool seek(uint64_t offset) override { return whole_ && memory_.seek(offset); }
  bool cut_short() const override { return !whole_; }

 private:
  std::vector<uint8_t> bytes_;
  bool whole_;
  MemorySource memory_;
};
