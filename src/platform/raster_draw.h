// What the parts of the raster share: plotting in screen coordinates within
// the current clip rectangle. Only raster*.cpp include this.
#pragma once
#include <cstdint>

#include "platform/display_list.h"

namespace raster_detail {
void plot(int sx, int sy, int index);
void fill(int sx1, int sy1, int sx2, int sy2, int index);  // inclusive, any order
// `pattern` bit 15 is the first pixel of the line; thickness 1 or 3.
void line(int64_t sx1, int64_t sy1, int64_t sx2, int64_t sy2, int index, uint16_t pattern,
          int thickness);
void touch();  // the pixels changed
GrRect current_clip();
}  // namespace raster_detail
