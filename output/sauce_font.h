// What a SAUCE record says about the font of a picture: its font name (TInfoS), and the
// letter spacing and aspect ratio of its flags.
#pragma once
#include <optional>

#include "image/pc_fonts.h"
#include "picture/sauce.h"

struct SauceFontChoice {
  std::optional<PcFontId> font;    // none for no name, or one this program does not have
  std::optional<bool> nine_dots;   // none when the record leaves the spacing open
  bool stretch = false;            // drawn for the 4:3 monitor's tall pixels (--aspect)
};

SauceFontChoice sauce_font_choice(const SauceRecord& rec);
