// Which files of an art pack or folder are shown: pictures and text files are, images,
// music, programs and nested archives are skipped.
//
// The extension decides first (letters compared without case; a name without a dot has
// none, and counts as text):
//   text     ANS ICE ASC DIZ NFO TXT LIT DRK, no extension, a few more text forms
//            (DOC ME 1ST DOK LOG LST MSG PCB AVT) and the pictures of cells (XB BIN
//            ADF IDF TND)
//   skipped  images (GIF PNG JPG BMP PCX LBM IFF TGA TIF RIP),
//            music (MOD S3M XM IT MTM 669 MID VOC WAV MP3 OGG ...),
//            programs (EXE COM DLL SYS OVL DRV), nested archives (ZIP ARJ LZH RAR 7Z ...)
// Any other extension is decided by the first bytes: a picture's header (XBin,
// TundraDraw, iCE Draw) makes it text, a known binary signature (MZ, PK, GIF8...), a zero byte or more than one control byte in eight (tabs, line ends, form
// feed, Ctrl-Z and Esc aside) before the first Ctrl-Z make it binary, else it is text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class MemberKind : uint8_t { Text, Image, Music, Program, Archive, Binary, Unknown };

// How many of the first bytes the content test looks at.
inline constexpr size_t kSniffBytes = 4096;

// The kind by the name's extension; Unknown when the content must decide. Only the part
// after the last '/' counts.
MemberKind kind_by_name(std::string_view name);

// The kind by the first bytes of the content (at most kSniffBytes are looked at).
MemberKind kind_by_content(const uint8_t* head, size_t size);

// True when the first bytes begin as one of the packs or compressed streams that
// libarchive reads does (the same table of signatures as kind_by_content).
bool starts_like_pack(const uint8_t* head, size_t size);
// True when the first bytes are the header of a picture of its own header (XBin,
// TundraDraw, iCE Draw), which no pack starts with.
bool starts_like_picture(const uint8_t* head, size_t size);

// True for the kinds that are shown.
inline bool is_shown_kind(MemberKind k) { return k == MemberKind::Text; }

// "image", "music", "program", "archive", "binary file" or "text".
std::string_view kind_noun(MemberKind k);
