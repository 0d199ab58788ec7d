// "Sharp bilinear" scaling of the 640 x 480 frame to any window size: the
// frame is thought enlarged by the smallest whole factor that covers the
// final size (nearest pixel, crisp), then scaled to it in one linear step,
// so only the seams between source pixels blend, over one output pixel.
// At a whole factor the result is the nearest-pixel enlargement exactly.
// Pure: tables and pixels in, pixels out.
#pragma once
#include <cstdint>
#include <vector>

// Per output pixel of one axis: the two source pixels it lies between and
// the weight of the second, 0..256.
struct ScaleAxis {
  int src = 0, out = 0;
  std::vector<int> a, b;
  std::vector<uint16_t> t;
};
ScaleAxis sharp_axis(int src, int out);

// The output pixels o1..o2 of an axis that read any of the source pixels
// s1..s2 (empty: o2 < o1).
void sharp_span(const ScaleAxis& ax, int s1, int s2, int& o1, int& o2);

// Output pixels ox1..ox2 x oy1..oy2 (inclusive) of the scaled picture from
// src (0xAARRGGBB, src_pitch pixels a row) into out, row by row, out_pitch
// pixels a row. Alpha comes out opaque.
void sharp_scale(const uint32_t* src, int src_pitch, const ScaleAxis& ax, const ScaleAxis& ay,
                 int ox1, int oy1, int ox2, int oy2, uint32_t* out, int out_pitch);
