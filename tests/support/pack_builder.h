// Art packs built in memory for the tests with libarchive's writer (and, for LHA, which
// it cannot write, a stored-member writer of its own), so that no archive is committed.
#pragma once
#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct PackFile {
  std::string name;   // a name ending in '/' is a folder
  std::string bytes;
};

enum class PackForm { ZipStored, ZipDeflated, ZipEncrypted, SevenZip, Tar, TarGzip, TarBzip2,
                      TarXz, TarZstd, Lha };

inline const char* form_name(PackForm f) {
  constexpr const char* kNames[] = {"zip stored", "zip deflated", "zip encrypted", "7z",
                                    "tar", "tar.gz", "tar.bz2", "tar.xz", "tar.zst", "lha"};
  return kNames[int(f)];
}

namespace pack_detail {

inline la_ssize_t append(archive*, void* out, const void* buf, size_t n) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(buf), n);
  return la_ssize_t(n);
}

// Sets the writer up for `form`; false for a form it cannot write.
inline bool set_form(archive* a, PackForm form) {
  switch (form) {
    case PackForm::ZipStored:
      return archive_write_set_format_zip(a) == ARCHIVE_OK &&
             archive_write_set_options(a, "zip:compression=store") == ARCHIVE_OK;
    case PackForm::ZipDeflated:
      return archive_write_set_format_zip(a) == ARCHIVE_OK &&
             archive_write_set_options(a, "zip:compression=deflate") == ARCHIVE_OK;
    case PackForm::ZipEncrypted:
      return archive_write_set_format_zip(a) == ARCHIVE_OK &&
             archive_write_set_options(a, "zip:encryption=zipcrypt") == ARCHIVE_OK &&
             archive_write_set_passphrase(a, "secret") == ARCHIVE_OK;
    case PackForm::SevenZip:
      return archive_write_set_format_7zip(a) == ARCHIVE_OK;
    case PackForm::Tar:
      return archive_write_set_format_pax_restricted(a) == ARCHIVE_OK;
    case PackForm::TarGzip:
      return archive_write_set_format_pax_restricted(a) == ARCHIVE_OK &&
             archive_write_add_filter_gzip(a) == ARCHIVE_OK;
    case PackForm::TarBzip2:
      return archive_write_set_format_pax_restricted(a) == ARCHIVE_OK &&
             archive_write_add_filter_bzip2(a) == ARCHIVE_OK;
    case PackForm::TarXz:
      return archive_write_set_format_pax_restricted(a) == ARCHIVE_OK &&
             archive_write_add_filter_xz(a) == ARCHIVE_OK;
    case PackForm::TarZstd:
      return archive_write_set_format_pax_restricted(a) == ARCHIVE_OK &&
             archive_write_add_filter_zstd(a) == ARCHIVE_OK;
    case PackForm::Lha:
      break;
  }
  return false;
}

inline bool write_entry(archive* a, const PackFile& f) {
  archive_entry* e = archive_entry_new();
  const bool folder = !f.name.empty() && f.name.back() == '/';
  archive_entry_set_pathname(e, f.name.c_str());
  archive_entry_set_filetype(e, folder ? AE_IFDIR : AE_IFREG);
  archive_entry_set_perm(e, folder ? 0755 : 0644);
  archive_entry_set_size(e, folder ? 0 : la_int64_t(f.bytes.size()));
  archive_entry_set_mtime(e, 757382400, 0);  // 1994-01-01
  bool ok = archive_write_header(a, e) == ARCHIVE_OK;
  if (ok && !folder && !f.bytes.empty())
    ok = archive_write_data(a, f.bytes.data(), f.bytes.size()) == la_ssize_t(f.bytes.size());
  archive_entry_free(e);
  return ok;
}

// CRC-16 as LHA stores it (polynomial 0xA001, reflected, starting from 0).
inline uint16_t crc16(std::string_view s) {
  uint16_t crc = 0;
  for (unsigned char c : s) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = uint16_t(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
  }
  return crc;
}

inline void put_le(std::string& s, uint32_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) s += char((v >> (8 * k)) & 0xFF);
}

// An LHA archive of level-0 headers and stored (-lh0-) members, as LHarc wrote them.
inline std::string lha(const std::vector<PackFile>& files) {
  std::string out;
  for (const PackFile& f : files) {
    if (!f.name.empty() && f.name.back() == '/') continue;  // level 0 has no folders
    std::string h = "-lh0-";
    put_le(h, uint32_t(f.bytes.size()), 4);
    put_le(h, uint32_t(f.bytes.size()), 4);
    put_le(h, 0x1C210000, 4);  // 1994-01-01 00:00 in DOS form
    h += char(0x20);           // attribute: archive
    h += char(0);              // header level
    h += char(f.name.size());
    h += f.name;
    put_le(h, crc16(f.bytes), 2);
    uint8_t sum = 0;
    for (unsigned char c : h) sum = uint8_t(sum + c);
    out += char(h.size());
    out += char(sum);
    out += h + f.bytes;
  }
  return out + std::string(1, '\0');
}

}  // namespace pack_detail

// The bytes of a pack of `files` in `form`; "" when it cannot be built.
inline std::string build_pack(PackForm form, const std::vector<PackFile>& files) {
  if (form == PackForm::Lha) return pack_detail::lha(files);
  std::string out;
  archive* a = archive_write_new();
  bool ok = pack_detail::set_form(a, form) &&
            archive_write_set_bytes_in_last_block(a, 1) == ARCHIVE_OK &&
            archive_write_open(a, &out, nullptr, pack_detail::append, nullptr) == ARCHIVE_OK;
  for (const PackFile& f : files) ok = ok && pack_detail::write_entry(a, f);
  ok = archive_write_close(a) == ARCHIVE_OK && ok;
  archive_write_free(a);
  return ok ? out : std::string();
}

}  // namespace test_support
