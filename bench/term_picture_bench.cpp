// One graphics frame turned into terminal output, for an 80 x 25 terminal
// and for a large one, in each picture form.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/raster.h"
#include "platform/term/term_picture.h"

namespace {
// Sixteen bars of 40 pixels cover the full width of 640, one per palette colour. The crossing
// lines, whose far ends lie between y = 100 and 379, break up the flat areas so that the encoders
// also meet mixed cells.
std::vector<uint32_t> test_frame() {
  gr_init();
  for (int i = 0; i < 16; ++i) {
    gr_set_fill_style(GR_SOLID_FILL, i);
    gr_bar(i * 40, 0, i * 40 + 39, 479);
  }
  gr_set_color(15);
  for (int x = 0; x < 640; x += 3) gr_line(x, 240, 639 - x, 100 + x % 280);
  std::vector<uint32_t> rgb(GR_WIDTH * GR_HEIGHT);
  raster_to_rgb(rgb.data());
  return rgb;
}

void BM_TermPictureFrame(benchmark::State& state) {
  auto mode = static_cast<TermPicture>(state.range(0));
  int cols = int(state.range(1)), rows = int(state.range(2));
  auto rgb = test_frame();
  // Cells are taken as 8 x 16 pixels: 80 x 25 gives an area of 640 x 400, and 200 x 60 gives 1600
  // x 960.
  TermPictureArea area = term_picture_fit(cols, rows, cols * 8, rows * 16);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = term_picture_frame(mode, rgb.data(), area, cols * 8, rows * 16, cols, rows);
    // The arguments are the same on each pass, so the size of the last frame is reported and no
    // sum is kept.
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = double(bytes);
  state.SetLabel(term_picture_name(mode));
}
BENCHMARK(BM_TermPictureFrame)
    ->Args({int(TermPicture::symbols), 80, 25})
    ->Args({int(TermPicture::symbols), 200, 60})
    ->Args({int(TermPicture::sixel), 80, 25})
    ->Args({int(TermPicture::kitty), 80, 25})
    ->Unit(benchmark::kMillisecond);
}  // namespace
