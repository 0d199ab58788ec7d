// A started window library on the headless backend. The key script holds
// only Esc keys, so a modal wait that gets no stuffed key ends instead of
// hanging; the SNAP key records the screen while a modal window waits.
#pragma once
#include <unistd.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "problem/problem.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/window.h"

constexpr int SNAP = 0x1F0;  // no keyboard produces it

inline std::vector<std::vector<std::string>> snaps;  // 25 rows of CP866 text each

inline int snap_handler(int) {
  const Cell* v = plat_screen();
  std::vector<std::string> rows;
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    std::string row;
    for (int c = 0; c < SCREEN_COLS; ++c) row += char(v[r * SCREEN_COLS + c].ch);
    rows.push_back(row);
  }
  snaps.push_back(rows);
  return 0;
}

// Snap the next modal window, then answer it with Enter.
inline void snap_then_enter() {
  key_stuff(SNAP);
  key_stuff(13);
}

class ProblemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string path =
        std::string(::testing::TempDir()) + "problem_keys_" + std::to_string(getpid()) + ".txt";
    std::string guard;
    for (int i = 0; i < 100; ++i) guard += "<Esc> ";
    std::ofstream(path) << guard;
    plat_close();
    plat_options = PlatOptions{};
    plat_options.backend = "headless";
    plat_options.keys_script = path;
    std::string error;
    ASSERT_TRUE(plat_open(error)) << error;
    lang_flag = 0;
    kz_init(1);
    w_putc_hook = w_putc_standard;
    screen_cur_row = screen_cur_col = 0;
    snaps.clear();
    key_set_filter(key_dispatch);
    key_register(SNAP, snap_handler, "snap");
    problem_menus = {};
  }

  void TearDown() override {
    for (int s = 1; s <= MAX_WINDOWS; ++s)
      if (w_is_open(s)) w_close(s);
    while (ctx_top) ctx_pop();
    stuff_count = 0;
    key_free_all();
    menu_free_all();
    variant_labels_free();
    key_set_filter(nullptr);
    help_hook = nullptr;
    help_running = 0;
    problem_menus = {};
    lang_flag = 0;
    kz_errno = 0;
  }

  // The text of a screen row of snap s from column c, n characters.
  static std::string snap_text(size_t s, int row, int col, int n) {
    return snaps.at(s).at(row).substr(col, n);
  }
  static std::string screen_text(int row, int col, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char(plat_screen()[row * SCREEN_COLS + col + i].ch);
    return s;
  }
};

// Makes variant i of table t current as the menus would.
inline void make_current(int t, int i) {
  cur_problem->rhs = variant_modules[t][i];
  cur_problem->rhs(GET_PARAMETERS);
}
