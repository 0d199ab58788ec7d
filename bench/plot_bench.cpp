// One full result picture through the plot engine: the panels with their
// texts, the window over 5 curve sets of 3 curves of 100 points, the axis
// divisions, frame, digits and title, the curves and the side column.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "graphics/plot.h"
#include "tui/window.h"

namespace {
constexpr int SETS = 5, CURVES = 3, POINTS = 100;

// x runs from 0 to 9.9. Each set raises the amplitude by 1 and shifts the phase by 1 radian, and
// curve c oscillates at c + 1 radians per unit of x. The sets therefore differ in height, and the
// first curve alone would not give the window for all of them.
struct PictureData {
  double x[POINTS];
  double y[SETS][CURVES][POINTS];
  PictureData() {
    for (int i = 0; i < POINTS; ++i) x[i] = 0.1 * i;
    for (int s = 0; s < SETS; ++s)
      for (int c = 0; c < CURVES; ++c)
        for (int i = 0; i < POINTS; ++i)
          y[s][c][i] = (1 + s) * std::exp(-0.05 * x[i]) * std::sin((c + 1) * x[i] + s);
  }
};

void draw_picture(const PictureData& d) {
  gr_init();
  plot_params();
  plot_layout();
  plot_set_side_width(18);
  plot_panel_message(PANEL_SCREEN, "Dynamics");
  plot_panel_message(PANEL_PRODUCT, "* V I B E *");
  plot_panel_message(PANEL_MESSAGE, " O K");
  plot_panel_message(PANEL_PROBLEM, "Double pendulum");
  plot_panel_message(PANEL_PROMPT, "  Wait ...");
  for (int n : {PANEL_XDIGITS, PANEL_YDIGITS, PANEL_SIDE, PANEL_PLOT}) plot_select_panel(n, 1, nullptr);
  // Only this first call passes 1; all 15 curves, the first again included, then follow with 0.
  // This is finished before the digits and the curves, which depend on the final window.
  plot_scale(1, POINTS, d.x, d.y[0][0]);
  for (int s = 0; s < SETS; ++s)
    for (int c = 0; c < CURVES; ++c) plot_scale(0, POINTS, d.x, d.y[s][c]);
  // The call with 0 decides by its result whether the call with 1 is made at all.
  plot_ctx->ticks_ok = plot_digits(0) == 0;
  plot_ctx->fun_name = "X";
  plot_ctx->arg_name = "T";
  if (plot_ctx->ticks_ok) plot_digits(1);
  for (int s = 0; s < SETS; ++s)
    for (int c = 0; c < CURVES; ++c) plot_curve(POINTS, d.x, d.y[s][c]);
  plot_select_panel(PANEL_SIDE, 0, nullptr);
  char line[32];
  for (int i = 0; i < 12; ++i) {
    std::snprintf(line, sizeof line, "P%-2d = %10.4f", i, 0.25 * i);
    // The text row is set before the panel call that prints the line. For i = 3 the line reads "P3
    // =     0.7500".
    plot_ctx->cur->text_y = int16_t(plot_ctx->ch_height * i);
    plot_select_panel(PANEL_SIDE, 0, line);
  }
  plot_panel_message(PANEL_STATUS, "t = 0 .. 10");
  plot_panel_message(PANEL_PROMPT, "  Press Any KEY");
}

void BM_PlotResultPicture(benchmark::State& state) {
  // static, because the library may call this function several times while it settles the
  // iteration count; the data is computed once.
  static const PictureData data;
  colour_switch = 1;
  for (auto _ : state) {
    draw_picture(data);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlotResultPicture)->Unit(benchmark::kMicrosecond);
}  // namespace
