// The main loop: the screen layout, then pass after pass the menu tree in
// the current language, the main bar, and the language switch.
#include "app/main_loop.h"

#include <optional>

#include "app/menu_tree.h"
#include "app/startup.h"
#include "investigations/results_display.h"
#include "problem/problem_keep.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/mouse.h"
#include "tui/msgbox.h"
#include "tui/window.h"

void (*uv_items_hook)() = nullptr;

namespace {
int top_window = -1;
const char* const credits = " VIBE  Study of Linear Vibrations  ver. " VIBE_VERSION "\0"
                            " VIBE  Изучение линейных колебаний  вер. " VIBE_VERSION ""_cp;

void open_screen_lines() {
  int status = w_open_ex(24, 0, 24, 79, nullptr, 0x1004, -1, -1);
  st_set_window(status);
  st_set_pos(0, 5);
  top_window = w_open_ex(0, 0, 0, 79, nullptr, 0x1004, -1, -1);
  clock_set(top_window, 0, 72, col_bg * col_lightgray + col_black);
  call_register(clock_tick, "Time_clock_24");
  call_register(mouse_std_handler, "mouse_std_handler");
}

// One pass of the bar in the current language. kept: the problem of the
// pass before, which a language switch must not lose (only its texts
// change); null on the first pass, which starts from the defaults.
void one_pass(const ProblemKept* kept) {
  w_clear_win(top_window, col_bg * col_cyan);
  clock_set(top_window, 0, 72, col_bg * col_lightgray + col_black);  // redrawn at the next tick
  inv_credits = credits;  // the pair: the pictures show it too
  w_text_win_attr(top_window, 0, 0, lang_text(credits),
                  col_lightgray + col_bright + col_bg * col_black);
  app_mouse_check();
  menu_tree_build();
  if (kept) {
    problem_restore(*kept);
    if (uv_items_hook) uv_items_hook();
  }
  menu_driver(main_menu);
  menu_tree_release();
  lang_flag = int16_t(1 - lang_flag);
}
}  // namespace

void main_loop() {
  w_refresh();  // the title screen gives way to the program's own screen
  open_screen_lines();
  std::optional<ProblemKept> kept;
  while (!quit_flag) {
    one_pass(kept ? &*kept : nullptr);
    kept = problem_keep();
  }
}
