// The clock of playback: a line at N bits a second carries N/10 characters a second,
// and a screen shows them in frames, at most about 60 a second.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr int kMinBaud = 300;
inline constexpr int kMaxBaud = 115200;
inline constexpr int64_t kFrameUs = 1000000 / 60;

// The value of --baud=N: a whole number from 300 to 115200, or none.
std::optional<int> baud_named(std::string_view digits);

// The characters that a line at `baud` has carried `elapsed_us` microseconds after it
// started.
int64_t chars_carried(int baud, int64_t elapsed_us);

// When (microseconds after the start) the next frame is due, once `shown` characters
// are on the screen and the last frame went out at `last_us`: when the next character
// has arrived, and one frame after the last at the soonest.
int64_t next_frame_us(int baud, int64_t shown, int64_t last_us);

// Microseconds of a steady clock.
int64_t monotonic_us();

// The wait from `now_us` until `due_us`, in whole milliseconds rounded up (0 when due).
int wait_ms(int64_t now_us, int64_t due_us);
