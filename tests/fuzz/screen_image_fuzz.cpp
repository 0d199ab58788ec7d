// Restoring a screen image from any bytes: short, long or foreign files end
// the transfer cleanly, and every pixel stays a colour of the palette.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_file.h"
#include "graphics/plot.h"
#include "graphics/screen_image.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "tui/core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    plat_options.backend = "headless";
    std::string error;
    if (!plat_open(error)) std::abort();
    plot_ctx = &plot_record;
    gr_init();
    plot_params();
    plot_layout();
    // A short screen (48 rows) reads the same blocks ten times faster.
    plot_record.maxy = 48;
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();  // the file layer's messages
    return true;
  }();
  (void)ready;
  const char* path = fuzz_file("screen_image", data, size);
  gr_init();
  const long blocks = kz_alocnt;
  if (screen_image(0, path) != 0) std::abort();
  if (kz_alocnt != blocks) std::abort();
  const uint8_t* px = raster_pixels();
  for (int i = 0; i < GR_WIDTH * (plot_record.maxy + 1); ++i)
    if (px[i] > 15) std::abort();
  return 0;
}
