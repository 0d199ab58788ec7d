// The system keys: refresh, frame set, colours, chains window, user screen
// and the exit window. Each handler marks its own key busy while it runs,
// so that the same key pressed inside passes through as an ordinary key.
#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/window.h"

// Runs the actions behind the system keys and their menu entries. The menu versions call the same
// code as the keys and pass a fixed key code where one is needed. Border and colour changes first
// alter state shared with the window module, then repaint through key_refresh_screen. The exit
// path works on a caller's flag, so exit_routine_register must run before exit_requested can
// report true.
void (*key_config_info_hook)() = nullptr;
void (*mouse_hide_hook)() = nullptr;
void (*mouse_show_hook)() = nullptr;

namespace {
int16_t* quit_flag = nullptr;
const char* program_name = "";
int16_t exit_key = 0;

void mouse_hide() {
  if (mouse_hide_hook) mouse_hide_hook();
}
void mouse_show() {
  if (mouse_show_hook) mouse_show_hook();
}

// Runs body with key k marked busy.
template <class Body>
void busy_while(int k, Body body) {
  key_busy(k, 1);
  body();
  key_busy(k, 0);
}

void toggle_colours() {
  colour_switch = int16_t(1 - colour_switch);
  kz_colors(colour_switch);
  // Every open slot: the open windows need not fill the lowest slots.
  for (int s = 0; s <= MAX_WINDOWS; ++s) {
    w_rec& w = window_table[s];
    if (!(w.flags & W_OPEN) || !w.buffer) continue;
    // The scheme follows the slot number, whatever scheme the window was opened with: slot 13
    // takes scheme 3. The schemes must already be refilled by kz_colors at this point.
    const int16_t* sc = colour_schemes[s % 10];
    w.border_attr = sc[0], w.fill_attr = sc[1], w.text_attr = sc[2];
    w.select_attr = sc[4], w.item_attr = sc[3], w.title_attr = sc[5];
    // Characters stay, but each cell drops to the fill attribute, so text written in other colours
    // loses them.
    for (int i = 0; i < w.rows * w.cols; ++i) w.buffer[i].attr = uint8_t(w.fill_attr);
  }
}

void user_screen() {
  mouse_hide();
  // A terminal still holds the screen from before the program: it shows that.
  if (!plat_user_screen(true)) {
    w_show_background();
    plat_console_redraw();
  }
  mouse_show();
  screen_frozen = 1;
  // The filter is taken off for this single key and put back as it was.
  key_handler filter = key_set_filter(nullptr);
  key_get();
  key_set_filter(filter);
  mouse_hide();
  plat_user_screen(false);
  // Must be cleared before w_refresh, which returns at once while the screen is frozen.
  screen_frozen = 0;
  w_refresh();
  mouse_show();
}

int exit_window() {
  const char* question = lang_text("Do You Really Want to EXIT \0Закончим работу с программой "_cp);
  int a = int(std::strlen(question)), b = int(std::strlen(program_name));
  // With a = 28 and b = 4 the width is 40 and the left column 20, so the window spans columns 20
  // to 60. Texts of more than 71 characters together push the right edge past 79; w_open then
  // refuses and nothing is asked.
  int width = a + b + 8, col = std::max(0, (72 - a - b) / 2);
  int win = w_open(6, col, 12, col + width, lang_text(" Quit \0 Выход в ДОС (Quit)"_cp));
  if (win < 0) return 0;
  w_text_win(win, 1, 3, question);
  w_text_win_attr(win, 1, a + 3, program_name, window_table[win].select_attr);
  w_text_win(win, 1, a + b + 4, " ? ");
  static const char* const en[] = {" No ", " Yes ", nullptr};
  static const char* const ru[] = {" Нет "_cp, " Да "_cp, nullptr};
  int choice = 0;
  busy_while(exit_key, [&] { choice = menu_simple(win, 3, 15, lang_flag == 1 ? ru : en, 1); });
  w_close(win);
  if (choice == 1) {
    if (quit_flag) *quit_flag = 1;
    // One Esc per open context, with the count taken once before the loop: three nested contexts
    // get three.
    for (int i = ctx_count(); i > 0; --i) key_stuff(key::esc);
  }
  return 0;
}
}  // namespace

// Redraws the running menus (the active one and its parents) and the screen.
void key_refresh_screen() {
  mouse_hide();
  // w_select below reorders the stack and changes the current window, so both are saved and
  // restored around the repaint.
  int16_t saved_stack[MAX_WINDOWS + 1];
  std::memcpy(saved_stack, window_stack, sizeof saved_stack);
  int16_t saved_count = stack_count, saved_current = current_window;
  screen_frozen = 1;
  for (menu_rec* m = active_menu; m; m = m->parent) {
    if (!w_is_open(m->window)) continue;
    w_select(m->window);
    menu_paint(m);
  }
  // The loop ends on the outermost parent, so the active menu is selected again to get its
  // highlight.
  if (active_menu && ctx_top_type() == CTX_MENU && w_is_open(active_menu->window)) {
    w_select(active_menu->window);
    menu_highlight(active_menu, 1);
  }
  std::memcpy(window_stack, saved_stack, sizeof saved_stack);
  stack_count = saved_count;
  current_window = saved_current;
  // The selections above drew windows in a different order; this lays them out again in the
  // restored one before a single write to the screen.
  w_recompose();
  screen_frozen = 0;
  w_refresh();
  mouse_show();
}

int key_refresh(int k) {
  busy_while(k, key_refresh_screen);
  return 0;
}

int key_borders(int k) {
  busy_while(k, [] {
    frame_set = int16_t(1 - frame_set);
    key_refresh_screen();
  });
  return 0;
}

int key_colors(int k) {
  busy_while(k, [] {
    toggle_colours();
    key_refresh_screen();
  });
  return 0;
}

int key_config_info(int k) {
  busy_while(k, [] {
    if (key_config_info_hook) key_config_info_hook();
  });
  return 0;
}

int key_user_screen(int k) {
  busy_while(k, user_screen);
  return 0;
}

int key_refresh_menu(menu_rec*) {
  // The code passed is the key marked busy during the refresh.
  key_refresh(key::ctrl_f(2));
  return 0;
}
int key_borders_menu(menu_rec*) {
  key_borders(key::ctrl_f(3));
  return 256;
}
int key_colors_menu(menu_rec*) {
  key_colors(key::ctrl_f(4));
  return 256;
}
int key_config_info_menu(menu_rec*) {
  key_config_info(key::ctrl_f(5));
  return 256;
}
int key_user_screen_menu(menu_rec*) {
  key_user_screen(key::alt_f(5));
  return 256;
}

int exit_routine_register(int k, int16_t* quit, const char* name) {
  // Only the pointers are kept, so the flag and the name must outlive the registration.
  quit_flag = quit;
  program_name = name ? name : "";
  exit_key = int16_t(k);
  return key_register(k, exit_routine, "Window Exit Routine");
}

int exit_routine(int) { return exit_window(); }

int exit_requested() { return quit_flag && *quit_flag; }

int exit_routine_menu(menu_rec*) {
  exit_window();
  return 256;
}
