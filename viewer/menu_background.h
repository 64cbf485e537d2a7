// The menu's fixed screen: the logo, the red side ornaments and the panel that frames the
// list, as 25 rows of 80 cells (character byte, attribute byte), row 1 first.
#pragma once
#include <array>
#include <cstdint>

inline constexpr int kBackgroundBytes = 4000;

extern const std::array<uint8_t, kBackgroundBytes> menu_background;
