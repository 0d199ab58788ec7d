#include "app/startup.h"

#include <cstdio>
#include <cstdlib>

#include "app/config.h"
#include "app/main_loop.h"
#include "platform/platform.h"
#include "problem/results.h"
#include "tui/core.h"
#include "tui/window.h"

int16_t quit_flag = 0;
void (*app_reset_hook)() = nullptr;

void buffers_alloc() {
  if (results_buffers_alloc()) return;
  std::fputs(lang_text("Not enough memory for buffers. Aborting...\n\0"
                       "Недостаточно свободной памяти...\n"_cp),
             stderr);
  std::exit(1);
}

void buffers_free() { results_buffers_free(); }

void problem_reset() {}

namespace {
bool mouse_present = false;

void start(int argc, char** argv) {
  lang_flag = 1;
  buffers_alloc();
  kz_init(1);
  if (!mouse_present) mouse_present = plat_mouse_reset();
  if (mouse_present) plat_mouse_show(true);
  cfg_load(argc, argv, "Vibe.CFG", "Vibe_r.HLP", "Vibe_r.IND", "Melody01.mus", "", "D:\\BC\\BGI", 1,
           0);
  title_screen();
  kz_colors(colour_switch);
  frame_set = int16_t(frame_set & 1);
  w_putc_hook = w_putc_standard;
  app_reset_hook = problem_reset;
}

// The result buffers go before the window library takes its leave, so that
// its count of live blocks shows only what was really left behind.
void finish() {
  buffers_free();
  kz_done(0);
}
}  // namespace

int vibe_main(int argc, char** argv) {
  start(argc, argv);
  while (!quit_flag) main_loop();
  finish();
  return 0;
}
