// The formats a picture may be in (see format.h for how one is chosen).
#pragma once
#include <cstdint>

enum class PictureFormat : uint8_t { Ansi, Bin, XBin, Adf, IceDraw, Tundra, PcBoard, Avatar };
