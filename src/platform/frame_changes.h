// The part of a 640 x 480 frame that changed, for the presenters that send
// only that (the kitty and sixel pictures, the desktop window).
#pragma once
#include <algorithm>
#include <cstddef>

#include "platform/raster.h"

struct PixelRect {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // inclusive; empty when x2 < x1
  bool empty() const { return x2 < x1 || y2 < y1; }
};

// The smallest rectangle holding every pixel where the frames differ (both
// GR_WIDTH x GR_HEIGHT values of T, row by row); empty when they are equal.
template <class T>
PixelRect frame_changes(const T* before, const T* now) {
  PixelRect r{GR_WIDTH, GR_HEIGHT, -1, -1};
  for (int y = 0; y < GR_HEIGHT; ++y) {
    const T* a = before + std::size_t(y) * GR_WIDTH;
    const T* b = now + std::size_t(y) * GR_WIDTH;
    if (std::equal(a, a + GR_WIDTH, b)) continue;
    int l = 0, h = GR_WIDTH - 1;
    while (a[l] == b[l]) ++l;
    while (a[h] == b[h]) --h;
    r.x1 = std::min(r.x1, l), r.x2 = std::max(r.x2, h);
    r.y1 = std::min(r.y1, y), r.y2 = y;
  }
  return r;
}
