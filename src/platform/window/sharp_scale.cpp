#include "platform/window/sharp_scale.h"

#include <algorithm>
#include <cmath>

ScaleAxis sharp_axis(int src, int out) {
  ScaleAxis ax;
  ax.src = std::max(src, 1), ax.out = std::max(out, 1);
  // The whole pre-scale covers the output, so the linear step shrinks by
  // less than half and blends only across seams. (Pre-scaling by the whole
  // factor that fits would leave a plain, blurred bilinear step below 2x,
  // as in a 1400 x 950 window.)
  const int k = std::max(1, (ax.out + ax.src - 1) / ax.src);
  const int pre = ax.src * k;
  ax.a.resize(std::size_t(ax.out)), ax.b.resize(std::size_t(ax.out)), ax.t.resize(std::size_t(ax.out));
  for (int i = 0; i < ax.out; ++i) {
    // The output pixel's centre in the pre-scaled picture.
    double u = (i + 0.5) * pre / ax.out - 0.5;
    int p = int(std::floor(u));
    double w = u - p;
    int p0 = std::clamp(p, 0, pre - 1), p1 = std::clamp(p + 1, 0, pre - 1);
    ax.a[std::size_t(i)] = p0 / k;
    ax.b[std::size_t(i)] = p1 / k;
    ax.t[std::size_t(i)] = ax.a[std::size_t(i)] == ax.b[std::size_t(i)] ? 0 : uint16_t(std::lround(w * 256));
  }
  return ax;
}

void sharp_span(const ScaleAxis& ax, int s1, int s2, int& o1, int& o2) {
  o1 = 0, o2 = -1;
  // a and b never decrease along the axis.
  auto first = std::lower_bound(ax.b.begin(), ax.b.end(), s1);
  auto last = std::upper_bound(ax.a.begin(), ax.a.end(), s2);
  if (first == ax.b.end() || last == ax.a.begin()) return;
  o1 = int(first - ax.b.begin());
  o2 = int(last - ax.a.begin()) - 1;
}

namespace {
inline uint32_t mix(uint32_t p, uint32_t q, uint32_t t) {
  if (t == 0 || p == q) return p;
  uint32_t rb = ((p & 0xFF00FF) * (256 - t) + (q & 0xFF00FF) * t) >> 8 & 0xFF00FF;
  uint32_t g = ((p & 0x00FF00) * (256 - t) + (q & 0x00FF00) * t) >> 8 & 0x00FF00;
  return rb | g;
}
}  // namespace

void sharp_scale(const uint32_t* src, int src_pitch, const ScaleAxis& ax, const ScaleAxis& ay,
                 int ox1, int oy1, int ox2, int oy2, uint32_t* out, int out_pitch) {
  for (int y = oy1; y <= oy2; ++y) {
    const uint32_t* ra = src + std::size_t(ay.a[std::size_t(y)]) * src_pitch;
    const uint32_t* rb = src + std::size_t(ay.b[std::size_t(y)]) * src_pitch;
    const uint32_t ty = ay.t[std::size_t(y)];
    uint32_t* o = out + std::size_t(y - oy1) * out_pitch;
    for (int x = ox1; x <= ox2; ++x) {
      const int a = ax.a[std::size_t(x)], b = ax.b[std::size_t(x)];
      const uint32_t tx = ax.t[std::size_t(x)];
      uint32_t top = mix(ra[a], ra[b], tx);
      uint32_t c = ty ? mix(top, mix(rb[a], rb[b], tx), ty) : top;
      o[x - ox1] = c | 0xFF000000u;
    }
  }
}
