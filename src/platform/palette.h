// The colours of the PC adapters as RGB: the 16 text and graphics colours,
// and the 6-bit EGA colour values (bits rgbRGB) a graphics palette holds.
#pragma once
#include <cstdint>

namespace palette {
// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// 8 dark grey, 9 light blue, 10 light green, 11 light cyan, 12 light red,
// 13 light magenta, 14 yellow, 15 white; 0xRRGGBB.
extern const uint32_t standard_rgb[16];

// The EGA value each of the 16 colours has in the power-on palette
// (0 1 2 3 4 5 20 7 56 57 58 59 60 61 62 63).
extern const uint8_t default_ega[16];

// An EGA colour value (only the low 6 bits count) as 0xRRGGBB: the high
// bits R G B give 0xAA, the low bits r g b add 0x55.
constexpr uint32_t ega_to_rgb(int ega) {
  auto level = [ega](int high_bit, int low_bit) -> uint32_t {
    return ((ega >> high_bit) & 1) * 0xAA + ((ega >> low_bit) & 1) * 0x55;
  };
  return level(2, 5) << 16 | level(1, 4) << 8 | level(0, 3);
}

inline uint32_t text_rgb(int colour) { return standard_rgb[colour & 15]; }
}  // namespace palette
