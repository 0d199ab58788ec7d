// Sharp bilinear scaling: nearest pixels at a whole factor, one blended
// output pixel at most per seam between source pixels otherwise.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/sharp_scale.h"

namespace {
constexpr uint32_t black = 0xFF000000, white = 0xFFFFFFFF;

// Columns of alternating black and white, each `width` source pixels wide.
std::vector<uint32_t> stripes(int w, int h, int width) {
  std::vector<uint32_t> px(std::size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[std::size_t(y) * w + x] = x / width % 2 ? white : black;
  return px;
}

std::vector<uint32_t> scaled(const std::vector<uint32_t>& src, int sw, int sh, int ow, int oh) {
  ScaleAxis ax = sharp_axis(sw, ow), ay = sharp_axis(sh, oh);
  std::vector<uint32_t> out(std::size_t(ow) * oh);
  sharp_scale(src.data(), sw, ax, ay, 0, 0, ow - 1, oh - 1, out.data(), ow);
  return out;
}
}  // namespace

TEST(SharpScale, AWholeFactorIsTheNearestPixelEnlargement) {
  std::vector<uint32_t> src(64 * 48);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  for (int k : {1, 2, 3}) {
    std::vector<uint32_t> out = scaled(src, 64, 48, 64 * k, 48 * k);
    for (int y = 0; y < 48 * k; ++y)
      for (int x = 0; x < 64 * k; ++x)
        ASSERT_EQ(out[std::size_t(y) * 64 * k + x], src[std::size_t(y / k) * 64 + x / k])
            << k << " at " << x << "," << y;
  }
}

// 640 -> 1266 (the width in a 1400 x 950 window), 800, 1000 and 1919: a
// seam between two source pixels blends at most one output pixel, so
// strokes of two pixels and more keep a run of their own colour each and
// single-pixel ones blur no further than a seam. (A plain linear step from
// 640 blends nearly every output pixel.)
TEST(SharpScale, AnyOtherSizeBlendsOnlyTheSeams) {
  for (int ow : {1266, 800, 1000, 1919}) {
    for (int width : {1, 2, 3}) {
      SCOPED_TRACE(std::to_string(ow) + " wide, stripes of " + std::to_string(width));
      std::vector<uint32_t> out = scaled(stripes(640, 4, width), 640, 4, ow, 4);
      int blended = 0, runs = 0, side_by_side = 0;
      uint32_t last = 0;
      for (int x = 0; x < ow; ++x) {
        uint32_t c = out[std::size_t(x)];
        if (c != black && c != white) {
          ++blended;
          side_by_side += last == 0 && x > 0;
          last = 0;
          continue;
        }
        if (c != last) ++runs;
        last = c;
      }
      const int strokes = (640 + width - 1) / width, seams = strokes - 1;
      EXPECT_LE(blended, seams);
      if (width > 1) {
        EXPECT_EQ(side_by_side, 0);
        EXPECT_EQ(runs, strokes);  // no stroke is lost
      }
      // A blend lies between the two colours it joins.
      for (uint32_t c : out) {
        uint32_t r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
        EXPECT_TRUE(r == g && g == b) << std::hex << c;
        EXPECT_EQ(c >> 24, 255u);
      }
    }
  }
}

// The output pixels a source range touches are exactly those that read it.
TEST(SharpScale, SpanHoldsEveryOutputPixelThatReadsTheSource) {
  for (auto [src, out] : {std::pair{640, 1266}, std::pair{480, 950}, std::pair{640, 1280},
                          std::pair{480, 600}}) {
    ScaleAxis ax = sharp_axis(src, out);
    for (auto [s1, s2] : {std::pair{0, 0}, std::pair{10, 12}, std::pair{src - 1, src - 1},
                          std::pair{0, src - 1}, std::pair{333, 333}}) {
      int o1, o2;
      sharp_span(ax, s1, s2, o1, o2);
      for (int i = 0; i < out; ++i) {
        bool reads = (ax.a[std::size_t(i)] >= s1 && ax.a[std::size_t(i)] <= s2) ||
                     (ax.t[std::size_t(i)] && ax.b[std::size_t(i)] >= s1 && ax.b[std::size_t(i)] <= s2);
        if (reads) {
          EXPECT_TRUE(i >= o1 && i <= o2) << src << "->" << out << " " << s1 << ".." << s2 << " at " << i;
        }
      }
      EXPECT_LE(o2 - o1 + 1, (s2 - s1 + 1) * out / src + 3);
    }
  }
}
