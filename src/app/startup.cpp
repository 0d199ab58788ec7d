/*
 * Brings the program up, runs the main loop and takes everything down again. start sets the
 * language, allocates the buffers and opens the window library before it reads the configuration,
 * because the later steps use file names and colours known by then. Modules are tied together
 * through hooks and function pointers, which start fills before main_loop first runs. finish
 * releases what was set up, with the window library last.
 */
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>

#include "app/chains_window.h"
#include "app/config.h"
#include "app/main_loop.h"
#include "app/menu_tree.h"
#include "demo/demo.h"
#include "platform/platform.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary.h"
#include "music/music.h"
#include "files/files.h"
#include "graphics/graphics_start.h"
#include "graphics/plot.h"
#include "help/help.h"
#include "tui/core.h"
#include "tui/mouse.h"
#include "userproblem/dict.h"
#include "userproblem/c_module.h"
#include "userproblem/gen_c.h"
#include "userproblem/user_variant.h"
#include "userproblem/uv_menu.h"
#include "userproblem/var_file.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

int16_t quit_flag = 0;
const char* program_path = nullptr;
void (*app_reset_hook)() = nullptr;

// Out of memory ends the process with status 1. start calls this before kz_init, so the message
// goes to stderr as UTF-8 instead of into a window, and finish has nothing to undo yet.
void buffers_alloc() {
  if (results_buffers_alloc()) return;
  std::fputs(cp866::text_to_utf8(lang_text("Not enough memory for buffers. Aborting...\n\0"
                                      "Недостаточно свободной памяти...\n"_cp))
                 .c_str(),
             stderr);
  std::exit(1);
}

void buffers_free() { results_buffers_free(); }

// The user variant: order 2, nothing entered; it lives until the end, over
// language switches.
void connect_user_problem() {
  uv_startup();
  app_actions.uv_create_new = uv_create_new;
  app_actions.var_read = var_read;
  app_actions.uv_edit_current = uv_edit_current;
  app_actions.uv_select = uv_select;
  app_actions.var_write = var_write;
  app_actions.gen_c_source = gen_c_source;
  gen_c_offer_load = c_module_offer;
  uv_items_hook = uv_items_show_state;
}

// Serves as both app_reset_hook and demo_reset_hook. The defaults come first because the two calls
// after them rewrite the menu items from the current state.
void problem_reset() {
  problem_defaults();
  friction_toggle(0);  // the no-toggle form: rewrite the items, clear the results
  vary_toggle(0);
}

void app_mouse_check() {
  if (!mouse_present) mouse_reset();
  // mouse_present is tested anew since the reset above may have found a mouse. The pointer stays
  // hidden while a demo plays.
  if (mouse_present && !demo_playing) mouse_show();
}

namespace {
// The printer: --printer, else $VIBE_PRINTER, else a file in the output directory.
void choose_printer() {
  if (!plat_printer.empty()) return;
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("VIBE_PRINTER"); env && *env) {
    plat_printer = env;
    return;
  }
  // With output_dir "out" the printer becomes "out/vibe-print.txt"; with an empty one the file
  // name stands alone, without a leading slash.
  std::string dir = output_dir;
  plat_printer = dir.empty() ? "vibe-print.txt" : dir + "/vibe-print.txt";
}

void register_keys() {
  key_register(key::ctrl_f(1), vibe_pict_help, "CTRL_F1 - vibe_pict_help");
  help_generated_topic = problem_now_page;
  key_register(key::ctrl_f(2), key_refresh, "CTRL_F2 - key_refresh");
  key_register(key::ctrl_f(3), key_borders, "CTRL_F3 - key_borders");
  key_register(key::ctrl_f(4), key_colors, "CTRL_F4 - key_colors");
  key_register(key::ctrl_f(5), key_config_info, "CTRL_F5 - key_config_info");
  key_register(key::alt_f(5), key_user_screen, "ALT_F5  - key_user_screen");
  // The exit routine gets the address of quit_flag, the flag that ends main_loop.
  exit_routine_register(key::alt_x, &quit_flag, "* V I B E *");
}

void start(int argc, char** argv) {
  lang_flag = 1;
  // The platform receives a pointer, not a copy, so it sees later changes of lang_flag.
  plat_language_russian = &lang_flag;
  buffers_alloc();
  kz_init(1);
  app_mouse_check();
  cfg_load(argc, argv, "Vibe.CFG", "Vibe_r.HLP", "Vibe_r.IND", "Melody01.mus", "", "D:\\BC\\BGI", 1,
           0);
  files_output_dir = output_dir;
  help_open(file_ind_name);
  choose_printer();
  demo_command_line(argc, argv);  // a demo named there, else the problem choice
  title_screen();
  // plot_ctx must point to the record before graphics_start, which is given that pointer.
  plot_ctx = &plot_record;
  graphics_start(plot_ctx, bgi_path);
  call_register(sys_check_errno, "sys_check_errno");
  kz_colors(colour_switch);
  // Keeps the lowest bit only: 3 becomes 1, 2 becomes 0.
  frame_set = int16_t(frame_set & 1);
  w_putc_hook = w_putc_standard;
  music_load(plat_data_file(file_mus_name).c_str());
  help_set_default_keyword("NO_HELP");
  help_set_handler(help_main);
  key_set_filter(key_dispatch);
  register_keys();
  key_config_info_hook = chains_show;
  // The dictionary comes before the user variant, and finish releases them in the opposite order.
  dict_init();
  connect_user_problem();
  app_reset_hook = problem_reset;
  demo_reset_hook = problem_reset;
  demo_install();
  app_actions.demo_service = demo_service;
}

// The result buffers go before the window library takes its leave, so that
// its count of live blocks shows only what was really left behind.
void finish() {
  // Goes first so that a recording still running gets its end line while the other modules are up.
  demo_done();
  uv_release();
  dict_done();
  help_close();
  music_free();
  menu_style_delete("STDHORIZ");
  menu_style_delete("STDVERT");
  menu_free_all();
  key_free_all();
  call_free_all();
  buffers_free();
  kz_done(0);
}
}  // namespace

int vibe_main(int argc, char** argv) {
  start(argc, argv);
  main_loop();
  finish();
  return 0;
}
