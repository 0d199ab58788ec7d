// One frame of the Motion view (Two Pendulums with Spring playing its first
// mode): drawn into the framebuffer, and drawn and turned into the output of
// each terminal picture form at 80 x 25. The bytes are of a whole frame;
// the terminal backend sends only the rectangles that changed since the
// frame before (tools/motion_bench.py measures those in a terminal).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "investigations/batch.h"
#include "investigations/batch_setup.h"
#include "investigations/motion.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "platform/term/term_picture.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "tui/core.h"
#include "tui/window.h"

namespace {
bool ready = false;
Motion motion;

void set_up() {
  if (ready) return;
  plat_options.backend = "headless";
  std::string error;
  if (!plat_open(error)) std::abort();
  kz_init(0);
  if (!results_buffers_alloc()) std::abort();
  BatchOptions b;
  batch_option("--variant=mech:1", b);
  if (!batch_setup(b, INV_EIGENS, error)) std::abort();
  problem_fill_dyn_system();
  motion.mode = 0;
  if (!motion_setup(motion, MOTION_MODE)) std::abort();
  gr_init();
  ready = true;
}

void BM_MotionFrameDraw(benchmark::State& state) {
  set_up();
  double t = 0;
  for (auto _ : state) {
    motion_render(motion, t, true, 1);
    t += 0.04;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MotionFrameDraw)->Unit(benchmark::kMicrosecond);

void BM_MotionFrameTerm(benchmark::State& state) {
  set_up();
  const auto mode = static_cast<TermPicture>(state.range(0));
  const int cols = 80, rows = 25;
  const TermPictureArea area = term_picture_fit(cols, rows, cols * 8, rows * 16);
  std::vector<uint32_t> rgb(GR_WIDTH * GR_HEIGHT);
  std::size_t bytes = 0;
  double t = 0;
  for (auto _ : state) {
    motion_render(motion, t, true, 1);
    t += 0.04;
    raster_to_rgb(rgb.data());
    std::string out = term_picture_frame(mode, rgb.data(), area, cols * 8, rows * 16, cols, rows);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = double(bytes);
  state.SetLabel(term_picture_name(mode));
}
BENCHMARK(BM_MotionFrameTerm)
    ->Arg(int(TermPicture::symbols))
    ->Arg(int(TermPicture::sixel))
    ->Arg(int(TermPicture::kitty))
    ->Unit(benchmark::kMillisecond);
}  // namespace
