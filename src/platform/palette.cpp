/*
 * Holds two 16-entry colour tables that agree: ega_to_rgb(default_ega[i]) equals standard_rgb[i],
 * so 20 gives brown, 0xAA5500.
 */
#include "platform/palette.h"

namespace palette {
const uint32_t standard_rgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

const uint8_t default_ega[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
}  // namespace palette
