// The one start of the graphics system: the drivers are built in, so the
// first attempt normally succeeds; a failing device gets one more try with
// a directory the user types.
#include "graphics/graphics_start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/plot.h"
#include "platform/platform.h"
#include "tui/core.h"

namespace {
constexpr int16_t DRIVER_VGA = 9, MODE_VGA_HI = 2;

std::string read_line() {
  char line[260];
  if (!std::fgets(line, sizeof line, stdin)) return "";
  line[std::strcspn(line, "\r\n")] = '\0';
  return line;
}
}  // namespace

int graphics_init_builtin(int16_t* driver, int16_t* mode, const char* driver_dir) {
  (void)driver_dir;
  if (*driver == 0) {
    *driver = DRIVER_VGA;
    *mode = MODE_VGA_HI;
  }
  plat_graphics_mode(true);
  gr_init();
  return GR_OK;
}

graphics_init_fn graphics_init_hook = graphics_init_builtin;

void graphics_start(PlotContext* ctx, const char* driver_dir) {
  plot_ctx = ctx;
  std::string dir = driver_dir ? driver_dir : "";
  // The configured directory, then at most one typed directory (even when
  // the user types the configured one again).
  for (int attempt = 0;; ++attempt) {
    ctx->driver = 0;
    ctx->result = int16_t(graphics_init_hook(&ctx->driver, &ctx->mode, dir.c_str()));
    if (ctx->result == GR_OK || attempt > 0) break;
    std::printf(lang_text("?W-BGI-Error: <%s>.\n\n\0?Ошибка BGI: <%s>.\n\n"_cp),
                gr_error_msg(ctx->result));
    std::fputs(lang_text("?Q-GET: Path to BGI_Drivers > \0? Укажите путь к драйверам BGI > "_cp),
               stdout);
    std::fflush(stdout);
    dir = read_line();
  }
  if (ctx->result != GR_OK) {
    std::printf(" BGI-Error: %s\n", gr_error_msg(ctx->result));
    std::fflush(stdout);
    std::exit(1);
  }
  plot_params();
  plat_graphics_mode(false);
}
