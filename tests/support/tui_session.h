// What the tests of the window library and of the areas built on it share:
// the platform reopened headless on a key script, the screen read back as
// text, and the undoing of what a test left in the library.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/window.h"

// A key whose handler a fixture registers to record the screen while a modal
// loop runs.
constexpr int SNAP = 0x1F0;  // not produced by any keyboard

// n Esc keys: a key script ending in them ends the dialogs of a test that
// reads more keys than it stuffed instead of hanging.
inline std::string esc_guard(int n) {
  std::string guard;
  for (int i = 0; i < n; ++i) guard += " <Esc>";
  return guard;
}

// Writes `script` to `path` and reopens the platform headless on it, with
// `options` for the rest; keys left from the session before are read away.
inline void reopen_headless(const std::string& path, const std::string& script,
                            const PlatOptions& options = {}) {
  std::ofstream(path) << script;
  while (plat_key_ready()) plat_key_read();
  plat_close();
  plat_options = options;
  plat_options.backend = "headless";
  plat_options.keys_script = path;
  std::string error;
  ASSERT_TRUE(plat_open(error)) << error;
}

inline void stuff_keys(std::initializer_list<int> keys) {
  for (int k : keys) key_stuff(k);
}

// The text of n screen cells of a row from column col, CP866.
inline std::string screen_text(int row, int col, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += char(plat_screen()[row * SCREEN_COLS + col + i].ch);
  return s;
}

// The 25 rows of the screen, CP866.
inline std::vector<std::string> screen_rows() {
  std::vector<std::string> rows;
  for (int r = 0; r < SCREEN_ROWS; ++r) rows.push_back(screen_text(r, 0, SCREEN_COLS));
  return rows;
}

// The window library started for a test: the standard character output,
// keys dispatched to their handlers, and `snap` handling the SNAP key.
inline void start_tui_session(key_handler snap) {
  kz_init(1);
  w_putc_hook = w_putc_standard;
  key_set_filter(key_dispatch);
  key_register(SNAP, snap, "snap");
}

// The window library's state a test leaves behind, undone: open windows,
// saved contexts, stuffed keys, registered handlers and menus.
inline void close_tui_session() {
  for (int s = 1; s <= MAX_WINDOWS; ++s)
    if (w_is_open(s)) w_close(s);
  while (ctx_top) ctx_pop();
  stuff_count = 0;
  mouse_keys = 0;
  call_free_all();
  key_free_all();
  menu_free_all();
  key_set_filter(nullptr);
}
