// Art packs built in memory for the tests with libarchive's writer (and, for LHA, which
// it cannot write, a stored-member writer of its own), so that no archive is committed.
#pragma once
#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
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
                      TarXz, TarZstd, Lha, Rar, Lha1, Lha2,
                      Gzip, Bzip2 };  // one file compressed alone, no pack around it

inline const char* form_name(PackForm f) {
  constexpr const char* kNames[] = {"zip stored", "zip deflated", "zip encrypted", "7z",
                                    "tar", "tar.gz", "tar.bz2", "tar.xz", "tar.zst", "lha",
                                    "rar", "lha level 1", "lha level 2", "gzip", "bzip2"};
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
    case PackForm::Gzip:
      return archive_write_set_format_raw(a) == ARCHIVE_OK &&
             archive_write_add_filter_gzip(a) == ARCHIVE_OK;
    case PackForm::Bzip2:
      return archive_write_set_format_raw(a) == ARCHIVE_OK &&
             archive_write_add_filter_bzip2(a) == ARCHIVE_OK;
    case PackForm::Lha:
    case PackForm::Lha1:
    case PackForm::Lha2:
    case PackForm::Rar:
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

// An LHA archive of level-0 headers and stored (-lh0-) members, as LHarc wrote them:
// size and checksum of the header, method, packed and original size, DOS time,
// attribute, level, name length, name, CRC-16 of the data.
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

// The folder and the file of a member's name: "ART/" and "LOGO.ANS".
inline std::pair<std::string, std::string> lha_split(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {"", name};
  return {name.substr(0, slash + 1), name.substr(slash + 1)};
}

// An extended header of levels 1 and 2: its type, its data, then the size of the next
// (0 for the last, written by the caller).
inline std::string lha_extension(char type, const std::string& data) {
  std::string e(1, type);
  e += data;
  return e;
}

// The extended headers of a member: a folder (0x02, its '/' written as 0xFF) and, where
// asked, the file name (0x01). Each is preceded by its size, which counts the size field
// of the next, so the list is "size1 ext1 size2 ext2 ... 0".
inline std::string lha_extensions(const std::vector<std::string>& exts) {
  std::string out;
  for (const std::string& e : exts) put_le(out, uint32_t(e.size() + 2), 2), out += e;
  put_le(out, 0, 2);
  return out;
}

inline std::string lha_folder_data(std::string folder) {
  for (char& c : folder)
    if (c == '/') c = '\xFF';
  return folder;
}

// An LHA archive of level-1 headers (LHarc 2 and LHA 2 for DOS) and stored members:
// the level-0 fields up to the name and CRC, then the OS ('M', MS-DOS) and the
// extended headers, whose sizes the skip size counts; the folder in a 0x02 header.
inline std::string lha1(const std::vector<PackFile>& files) {
  std::string out;
  for (const PackFile& f : files) {
    if (!f.name.empty() && f.name.back() == '/') continue;
    const auto [folder, file] = lha_split(f.name);
    std::vector<std::string> exts;
    if (!folder.empty()) exts.push_back(lha_extension('\x02', lha_folder_data(folder)));
    const std::string ext = lha_extensions(exts);
    std::string h = "-lh0-";
    put_le(h, uint32_t(ext.size() - 2 + f.bytes.size()), 4);  // skip size
    put_le(h, uint32_t(f.bytes.size()), 4);
    put_le(h, 0x1C210000, 4);
    h += char(0x20);
    h += char(1);  // header level
    h += char(file.size());
    h += file;
    put_le(h, crc16(f.bytes), 2);
    h += 'M';
    // The base header runs through the first extended header's size.
    const std::string base = h + ext.substr(0, 2);
    uint8_t sum = 0;
    for (unsigned char c : base) sum = uint8_t(sum + c);
    out += char(base.size());
    out += char(sum);
    out += base + ext.substr(2) + f.bytes;
  }
  return out + std::string(1, '\0');
}

// An LHA archive of level-2 headers (LHA for UNIX, UNLHA32) and stored members: the
// header's whole size first, a Unix time, the file name in a 0x01 extended header, the
// folder in a 0x02, and a 0x00 header holding the CRC-16 of the whole header (taken with
// that CRC as zero).
inline std::string lha2(const std::vector<PackFile>& files) {
  std::string out;
  for (const PackFile& f : files) {
    if (!f.name.empty() && f.name.back() == '/') continue;
    const auto [folder, file] = lha_split(f.name);
    std::vector<std::string> exts = {lha_extension('\x00', std::string(2, '\0')),
                                     lha_extension('\x01', file)};
    if (!folder.empty()) exts.push_back(lha_extension('\x02', lha_folder_data(folder)));
    const std::string ext = lha_extensions(exts);
    std::string h;
    const size_t size = 24 + ext.size();
    // A header whose size ends in a zero byte would read as the end of the archive.
    const size_t padding = (size & 0xFF) == 0 ? 1 : 0;
    put_le(h, uint32_t(size + padding), 2);
    h += "-lh0-";
    put_le(h, uint32_t(f.bytes.size()), 4);
    put_le(h, uint32_t(f.bytes.size()), 4);
    put_le(h, 757382400, 4);  // 1994-01-01 00:00 UTC
    h += char(0x20);
    h += char(2);  // header level
    put_le(h, crc16(f.bytes), 2);
    h += 'M';
    h += ext + std::string(padding, '\0');
    // The CRC header's data sits after the fixed 24 bytes, its size (2) and type (1).
    const uint16_t crc = crc16(h);
    h[27] = char(crc & 0xFF);
    h[28] = char(crc >> 8);
    out += h + f.bytes;
  }
  return out + std::string(1, '\0');
}

// CRC-32 as ZIP stores it (polynomial 0xEDB88320, reflected).
inline uint32_t crc32(std::string_view s) {
  uint32_t crc = 0xFFFFFFFF;
  for (unsigned char c : s) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  return ~crc;
}

// Data in PKZIP 1's Shrink method made of literal codes only: every byte a 9-bit code,
// packed from the low bit up. The decoder adds a table entry per code, none of which is
// ever needed; before its 8192 codes run out a partial clear (256, then 2) frees them,
// as every one of them is a leaf.
inline std::string shrunk(std::string_view data) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  auto code = [&](uint32_t c) {
    bits |= c << count;
    for (count += 9; count >= 8; count -= 8, bits >>= 8) out += char(bits & 0xFF);
  };
  for (size_t i = 0; i < data.size(); ++i) {
    if (i > 0 && i % 4000 == 0) {
      code(256);
      code(2);
    }
    code(static_cast<unsigned char>(data[i]));
  }
  if (count > 0) out += char(bits & 0xFF);
  return out;
}

// Data in Deflate64 (PKZIP 4's method 9) as stored blocks, which it shares with Deflate.
inline std::string deflate64_stored(std::string_view data) {
  std::string out;
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(data.size() - at, 65535);
    out += char(at + n == data.size() ? 1 : 0);  // the last block's flag; type 0, stored
    put_le(out, uint32_t(n), 2);
    put_le(out, uint32_t(~n & 0xFFFF), 2);
    out += data.substr(at, n);
    at += n;
  } while (at < data.size());
  return out;
}

}  // namespace pack_detail

// ZIP methods that libarchive cannot unpack: PKZIP 1's Shrink and PKZIP 4's Deflate64.
enum class OldMethod : uint16_t { Shrink = 1, Deflate64 = 9 };

// One RAR 4 block: its CRC (the low half of the CRC-32 of the rest), then the rest.
inline std::string rar_block(const std::string& rest) {
  std::string block;
  pack_detail::put_le(block, pack_detail::crc32(rest) & 0xFFFF, 2);
  return block + rest;
}

// A RAR 4 archive of stored members (method 0x30), as RAR 2 for DOS wrote them; folders
// are left out. libarchive reads RAR but cannot write it.
inline std::string rar(const std::vector<PackFile>& files) {
  using pack_detail::put_le;
  std::string out("Rar!\x1A\x07\x00", 7);
  std::string main_head(1, char(0x73));
  put_le(main_head, 0, 2);   // flags
  put_le(main_head, 13, 2);  // size
  put_le(main_head, 0, 2);   // reserved
  put_le(main_head, 0, 4);
  out += rar_block(main_head);
  for (const PackFile& f : files) {
    if (!f.name.empty() && f.name.back() == '/') continue;
    std::string h(1, char(0x74));
    put_le(h, 0x8000, 2);  // a data area follows
    put_le(h, uint32_t(32 + f.name.size()), 2);
    put_le(h, uint32_t(f.bytes.size()), 4);  // packed
    put_le(h, uint32_t(f.bytes.size()), 4);  // unpacked
    h += char(0);                            // made on DOS
    put_le(h, pack_detail::crc32(f.bytes), 4);
    put_le(h, 0x1C210000, 4);                // 1994-01-01 00:00
    h += char(20);                           // version 2.0 unpacks it
    h += char(0x30);                         // stored
    put_le(h, uint32_t(f.name.size()), 2);
    put_le(h, 0x20, 4);                      // attribute: archive
    out += rar_block(h + f.name) + f.bytes;
  }
  std::string end(1, char(0x7B));
  put_le(end, 0x4000, 2);
  put_le(end, 7, 2);
  return out + rar_block(end);
}

// A ZIP of `files` in one of those methods, which libarchive's writer has not either.
inline std::string old_method_zip(const std::vector<PackFile>& files, OldMethod method) {
  using pack_detail::put_le;
  std::string body, central;
  for (const PackFile& f : files) {
    const std::string data = method == OldMethod::Shrink ? pack_detail::shrunk(f.bytes)
                                                         : pack_detail::deflate64_stored(f.bytes);
    const uint32_t crc = pack_detail::crc32(f.bytes), offset = uint32_t(body.size());
    std::string common;  // version needed ... name length, shared by both headers
    put_le(common, 10, 2);
    put_le(common, 0, 2);
    put_le(common, uint16_t(method), 2);
    put_le(common, 0x00001C21, 4);  // 1994-01-01 00:00
    put_le(common, crc, 4);
    put_le(common, uint32_t(data.size()), 4);
    put_le(common, uint32_t(f.bytes.size()), 4);
    put_le(common, uint32_t(f.name.size()), 2);
    put_le(common, 0, 2);  // no extra field
    body += std::string("PK\x03\x04", 4) + common + f.name + data;
    central += std::string("PK\x01\x02", 4);
    put_le(central, 10, 2);  // made by
    central += common;
    put_le(central, 0, 2);   // comment
    put_le(central, 0, 4);   // disk, internal attributes
    put_le(central, 0, 4);   // external attributes
    put_le(central, offset, 4);
    central += f.name;
  }
  std::string end("PK\x05\x06", 4);
  put_le(end, 0, 4);
  put_le(end, uint32_t(files.size()), 2);
  put_le(end, uint32_t(files.size()), 2);
  put_le(end, uint32_t(central.size()), 4);
  put_le(end, uint32_t(body.size()), 4);
  put_le(end, 0, 2);
  return body + central + end;
}

// The bytes of a pack of `files` in `form`; "" when it cannot be built.
inline std::string build_pack(PackForm form, const std::vector<PackFile>& files) {
  if (form == PackForm::Lha) return pack_detail::lha(files);
  if (form == PackForm::Lha1) return pack_detail::lha1(files);
  if (form == PackForm::Lha2) return pack_detail::lha2(files);
  if (form == PackForm::Rar) return rar(files);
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
