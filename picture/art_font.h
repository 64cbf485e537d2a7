// What a SAUCE record's font name (TInfoS) says about the machine a picture was drawn on
// and the characters its bytes stand for: an IBM font, perhaps with a code page ("IBM VGA
// 866"); an Amiga font, whose text is ISO-8859-1; or the C64's and Atari's fonts, which
// this program cannot show and draws in code page 437.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/code_page_list.h"
#include "picture/sauce.h"
#include "picture/shape_options.h"

enum class ArtMachine : uint8_t { Pc, Amiga, Unshown };

struct ArtFontName {
  ArtMachine machine = ArtMachine::Pc;
  std::string_view base;  // the font's name without a code page: "IBM VGA", "Amiga Topaz 1"
  // The characters of the bytes: a code page the name gives and this program has (one it
  // has not, as 720 or KAM, falls back to 437, as the record's authors direct),
  // ISO-8859-1 for an Amiga font, 437 for the rest.
  CodePage code_page = CodePage::Cp437;
};

// The name read as one of the list of font names records use; an IBM name with an
// unknown suffix, or a name that is in no list, reads as a PC font in code page 437 with
// the whole name as its base.
ArtFontName art_font_named(std::string_view font);

// The characters the bytes of a picture stand for: --codepage, else ISO-8859-1 for
// --font=topaz, else the record's (not with --dos), else code page 437.
CodePage picture_code_page(const TextOptions& opt, bool dos, const std::optional<SauceRecord>& rec);
