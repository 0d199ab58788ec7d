// A full result picture drawn into the framebuffer: twelve panels, the plot
// frame with ticks and digits, 5 x 3 curves of 100 points, the side column,
// then one conversion to RGB for presentation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/raster.h"

namespace {
// x and y run in parallel: the same index in both is one point, in pixels relative to the plot
// panel.
struct Curve {
  std::vector<int> x, y;
};

// t goes from 0 to 1 inclusive, so the last x is exactly w. The swing is 0.4 h about the middle,
// which keeps y between about 0.1 h and 0.9 h. Set 0 is undamped, as its exponent is 0; set 4 has
// decayed to exp(-1.2), about 0.3, at the right edge.
std::vector<Curve> make_curves(int w, int h) {
  std::vector<Curve> curves;
  for (int set = 0; set < 5; ++set)
    for (int k = 0; k < 3; ++k) {
      Curve c;
      for (int i = 0; i < 100; ++i) {
        double t = i / 99.0;
        c.x.push_back(int(t * w));
        c.y.push_back(int(h / 2 - h * 0.4 * std::sin(6 * t * (k + 1) + set) * std::exp(-t * set * 0.3)));
      }
      curves.push_back(std::move(c));
    }
  return curves;
}

// The corners l, t, r, b are screen coordinates; after the viewport is set, drawing is relative to
// its corner, hence the bar from 0, 0 to r - l, b - t. The viewport and the drawing colour stay in
// force on return, and the caller uses them for labels, ticks and curves.
void panel(int l, int t, int r, int b, int fill, int draw, bool frame, const char* text) {
  gr_set_viewport(l, t, r, b, true);
  gr_set_color(draw);
  gr_set_fill_style(GR_SOLID_FILL, fill);
  gr_bar(0, 0, r - l, b - t);
  if (frame) gr_rectangle(0, 0, r - l, b - t);
  if (text) gr_out_text_xy(8, 4, text);
}

void draw_result_picture(const std::vector<Curve>& curves, uint32_t* rgb) {
  const int W = 8, H = 8, X = 639, Y = 479;
  gr_init();
  panel(0, 0, X, Y, 56, 62, false, "EIGEN VALUES = F( Mass 1 )");
  panel(X - 9 * W - 1, 1, X - 1, 2 * H + 2, 63, 0, true, "PAUSE");
  panel(X - 18 * W - 3, 1, X - 9 * W - 3, 2 * H + 2, 4, 62, true, " O K");
  panel(1, 1, 18 * W + 3, 2 * H + 2, 3, 20, true, "VIBE");
  panel(X - 18 * W - 3, 2 * H + 4, X - 1, 4 * H + 4, 0, 63, true, "Two Pendulums");
  panel(9 * W + 3, 2 * H + 4, X - 18 * W - 5, 4 * H + 4, 4, 62, false, " Re = F( Mass 1 )");
  panel(1, Y - 2 * H - 2, 2 * X / 3 + 1, Y - 1, 1, 62, true, " Friction is <OFF>.");
  panel(2 * X / 3 + 3, Y - 2 * H - 2, X - 1, Y - 1, 63, 0, true, "  Press Any KEY");
  panel(9 * W + 3, Y - 4 * H - 4, X - 18 * W - 5, Y - 2 * H - 4, 7, 0, false, nullptr);
  // These labels land in the panel opened just above, so the loop must come before the next panel
  // call.
  for (int i = 0; i < 5; ++i) {
    char label[16];
    std::snprintf(label, sizeof label, "%d", i * 20);
    gr_out_text_xy(i * 70, 0, label);
  }
  panel(1, 4 * H + 6, 9 * W + 1, Y - 4 * H - 6, 7, 0, false, nullptr);
  for (int i = 0; i < 6; ++i) gr_out_text_xy(W, i * 60, "   100");
  panel(X - 18 * W - 3, 4 * H + 6, X - 1, Y - 2 * H - 4, 62, 0, false, nullptr);
  for (int i = 0; i < 20; ++i) gr_out_text_xy(0, i * H, "Mass 1 = 1.000000");
  int l = 9 * W + 3, t = 4 * H + 6, r = X - 18 * W - 5, b = Y - 4 * H - 6;
  panel(l, t, r, b, 57, 62, false, nullptr);
  int w = r - l, h = b - t;
  gr_rectangle(0, 0, w, h);
  // Ticks stand at the inner fifths only, since the frame covers both ends. With w = 415 and h =
  // 403 they fall at x = 83, 166, 249 and 332, and are 16 pixels long on either axis.
  for (int i = 1; i < 5; ++i) {
    gr_line(i * w / 5, h, i * w / 5, h - h / 25);
    gr_line(i * w / 5, 0, i * w / 5, h / 25);
    gr_line(0, i * h / 5, w / 25, i * h / 5);
    gr_line(w, i * h / 5, w - w / 25, i * h / 5);
  }
  for (const Curve& c : curves) {
    // Moving to the first point without drawing keeps a curve from being joined to the end of the
    // one before.
    gr_moveto(c.x[0], c.y[0]);
    for (std::size_t i = 1; i < c.x.size(); ++i) gr_lineto(c.x[i], c.y[i]);
  }
  raster_to_rgb(rgb);
}

void BM_RasterResultPicture(benchmark::State& state) {
  // The two sizes repeat the plot panel of draw_result_picture: 490 - 75 = 415 wide and 441 - 38 =
  // 403 high. If the panel layout changes, these must change with it, or the curves no longer fit
  // the frame.
  auto curves = make_curves(639 - 18 * 8 - 5 - (9 * 8 + 3), 479 - 8 * 8 - 12);
  std::vector<uint32_t> rgb(GR_WIDTH * GR_HEIGHT);
  for (auto _ : state) {
    draw_result_picture(curves, rgb.data());
    benchmark::DoNotOptimize(rgb.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RasterResultPicture)->Unit(benchmark::kMillisecond);

// Times the conversion alone, which the benchmark above includes once per picture, so the
// difference between the two is the cost of drawing.
void BM_RasterToRgb(benchmark::State& state) {
  std::vector<uint32_t> rgb(GR_WIDTH * GR_HEIGHT);
  for (auto _ : state) {
    raster_to_rgb(rgb.data());
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_RasterToRgb)->Unit(benchmark::kMicrosecond);
}  // namespace
