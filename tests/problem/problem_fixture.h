// A started window library on the headless backend. The key script holds
// only Esc keys, so a modal wait that gets no stuffed key ends instead of
// hanging; the SNAP key records the screen while a modal window waits.
#pragma once
#include <unistd.h>
#include "support/temp_dir.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "problem/problem.h"
#include "support/tui_session.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/window.h"

inline std::vector<std::vector<std::string>> snaps;  // 25 rows of CP866 text each

inline int snap_handler(int) {
  snaps.push_back(screen_rows());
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
    ASSERT_NO_FATAL_FAILURE(reopen_headless(
        std::string(vibe_test_tmp()) + "problem_keys_" + std::to_string(getpid()) + ".txt",
        esc_guard(100)));
    lang_flag = 0;
    snaps.clear();
    start_tui_session(snap_handler);
    screen_cur_row = screen_cur_col = 0;
    problem_menus = {};
  }

  void TearDown() override {
    close_tui_session();
    variant_labels_free();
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
};

// Makes variant i of table t current as the menus would.
inline void make_current(int t, int i) {
  cur_problem->rhs = variant_modules[t][i];
  cur_problem->rhs(GET_PARAMETERS);
}
