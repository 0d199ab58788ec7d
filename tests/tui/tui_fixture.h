// A started window library on the headless backend for the modal tests.
// The platform's key script holds only Esc keys, so that a test that reads
// more keys than it stuffed ends its menus instead of hanging; a SNAP key
// handler records the screen while a modal loop runs.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

constexpr int SNAP = 0x1F0;  // not produced by any keyboard

struct Snap {
  std::vector<std::string> rows;  // the 25 rows of the screen, CP866
  std::vector<Cell> cells;
  int current;                    // current window at that moment
  w_rec win;                      // its record
  std::string row(int r) const { return rows[r]; }
  Cell at(int r, int c) const { return cells[r * SCREEN_COLS + c]; }
};

inline std::vector<Snap> snaps;

inline Snap take_snap() {
  Snap s;
  const Cell* v = plat_screen();
  s.cells.assign(v, v + SCREEN_ROWS * SCREEN_COLS);
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    std::string row;
    for (int c = 0; c < SCREEN_COLS; ++c) row += char(v[r * SCREEN_COLS + c].ch);
    s.rows.push_back(row);
  }
  s.current = current_window;
  s.win = window_table[current_window];
  return s;
}

inline int snap_handler(int) {
  snaps.push_back(take_snap());
  return 0;
}

inline void stuff_keys(std::initializer_list<int> keys) {
  for (int k : keys) key_stuff(k);
}

inline void open_platform(const std::string& script) {
  // One file per process: ctest runs the tests side by side.
  std::string path = std::string(::testing::TempDir()) + "tui_keys_" + std::to_string(getpid()) + ".txt";
  std::ofstream(path) << script;
  while (plat_key_ready()) plat_key_read();
  plat_close();
  plat_options = PlatOptions{};
  plat_options.backend = "headless";
  plat_options.keys_script = path;
  std::string error;
  ASSERT_TRUE(plat_open(error)) << error;
}

inline std::string esc_guard() {
  std::string guard;
  for (int i = 0; i < 300; ++i) guard += " <Esc>";
  return guard;
}

// Keys typed on the keyboard (behind keys the program stuffs itself).
inline void type_keys(std::initializer_list<int> keys) {
  std::string script;
  for (int k : keys) script += "<key:" + std::to_string(k) + "> ";
  open_platform(script + esc_guard());
}

class TuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    open_platform(esc_guard());
    Cell blank{' ', 7};
    for (int r = 0; r < SCREEN_ROWS; ++r)
      for (int c = 0; c < SCREEN_COLS; ++c) plat_put_row(r, c, &blank, 1);
    lang_flag = 0;
    colour_switch = 1;
    frame_set = 0;
    kz_init(1);
    w_putc_hook = w_putc_standard;
    screen_cur_row = screen_cur_col = 0;
    snaps.clear();
    key_set_filter(key_dispatch);
    key_register(SNAP, snap_handler, "snap");
    kz_errno = 0;
  }

  void TearDown() override {
    for (int s = 1; s <= MAX_WINDOWS; ++s)
      if (w_is_open(s)) w_close(s);
    while (ctx_top) ctx_pop();
    stuff_count = 0;
    mouse_keys = 0;
    call_free_all();
    key_free_all();
    menu_free_all();
    key_set_filter(nullptr);
    help_hook = nullptr;
    help_running = 0;
    demo_playing = nullptr;
    demo_recording = 0;
    demo_has_keys_hook = demo_poll_hook = demo_next_key_hook = nullptr;
    demo_record_key_hook = nullptr;
    key_config_info_hook = nullptr;
    st_set_window(0);
    st_set_pos(0, 0);
    clock_set(0, 0, 0, -1);
    kz_errno = 0;
    colour_switch = 1;
    kz_colors(1);
    frame_set = 0;
    while (plat_key_ready()) plat_key_read();
  }
};
