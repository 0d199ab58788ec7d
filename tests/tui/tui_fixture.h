// A started window library on the headless backend for the modal tests.
// The platform's key script holds only Esc keys, so that a test that reads
// more keys than it stuffed ends its menus instead of hanging; a SNAP key
// handler records the screen while a modal loop runs.
#pragma once
#include <gtest/gtest.h>
#include "support/temp_dir.h"

#include <unistd.h>

#include <string>

#include "platform/platform.h"
#include "support/tui_session.h"
#include "support/tui_snaps.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

inline void open_platform(const std::string& script) {
  // One file per process: ctest runs the tests side by side.
  reopen_headless(std::string(vibe_test_tmp()) + "tui_keys_" + std::to_string(getpid()) + ".txt",
                  script);
}

inline std::string esc_guard() { return esc_guard(300); }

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
    snaps.clear();
    start_tui_session(snap_handler);
    screen_cur_row = screen_cur_col = 0;
    kz_errno = 0;
  }

  void TearDown() override {
    close_tui_session();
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
