// A PLOT file's bytes through both passes of the reader, into a sink that
// insists on finite coordinates, then into the framebuffer as the renderer
// draws it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/plot_file.h"

namespace {
struct Checking : PlotSink {
  static void finite(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) __builtin_trap();
  }
  void move(double x, double y) override { finite(x, y); }
  void line(double x, double y) override { finite(x, y); }
  void pen(int p) override {
    if (p < 1 || p > 15) __builtin_trap();
  }
  void text(double x, double y, const char*) override { finite(x, y); }
  void dotted(bool) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  plot_start("", 1);
  plot_scan(text);
  double xmin, xmax, ymin, ymax;
  plot_window(xmin, xmax, ymin, ymax);
  if (!(xmax > xmin) || !(ymax > ymin) || !std::isfinite(xmax - xmin) || !std::isfinite(ymax - ymin))
    __builtin_trap();
  Checking sink;
  plot_draw(text, sink);
  plot_draw_raster(text, 639, 479);
  return 0;
}
