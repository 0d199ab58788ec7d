// A started window library on the headless backend, a scratch directory
// per test, and a SNAP key whose handler records the screen while a modal
// loop runs. Keys the test did not stuff are Esc, so that a test that reads
// too many keys ends its dialogs instead of hanging.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/files.h"
#include "platform/platform.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace fs = std::filesystem;

constexpr int SNAP = 0x1F0;

struct Snap {
  std::vector<std::string> rows;
  std::vector<Cell> cells;
  w_rec win;
  Cell at(int r, int c) const { return cells[std::size_t(r * SCREEN_COLS + c)]; }
};

inline std::vector<Snap> snaps;

inline int snap_handler(int) {
  Snap s;
  const Cell* v = plat_screen();
  s.cells.assign(v, v + SCREEN_ROWS * SCREEN_COLS);
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    std::string row;
    for (int c = 0; c < SCREEN_COLS; ++c) row += char(v[r * SCREEN_COLS + c].ch);
    s.rows.push_back(row);
  }
  s.win = window_table[current_window];
  snaps.push_back(s);
  return 0;
}

inline void stuff_text(const std::string& text) {
  for (unsigned char c : text) key_stuff(c);
}

inline void stuff_keys(std::initializer_list<int> keys) {
  for (int k : keys) key_stuff(k);
}

inline void write_file(const fs::path& p, const std::string& data) {
  std::ofstream(p, std::ios::binary) << data;
}

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void open_headless(const std::string& script, const std::string& snap_prefix = "") {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string path = testing::TempDir() + "files_keys_" + std::to_string(getpid()) + "_" +
                     info->name();
  std::string guard;
  for (int i = 0; i < 200; ++i) guard += " <Esc>";
  std::ofstream(path) << script << guard;
  while (plat_key_ready()) plat_key_read();
  plat_close();
  plat_options = PlatOptions{};
  plat_options.backend = "headless";
  plat_options.keys_script = path;
  plat_options.snap_prefix = snap_prefix;
  std::string error;
  ASSERT_TRUE(plat_open(error)) << error;
}

class FilesTest : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    open_headless("");
    lang_flag = 0;
    colour_switch = 1;
    frame_set = 0;
    kz_init(1);
    w_putc_hook = w_putc_standard;
    snaps.clear();
    key_set_filter(key_dispatch);
    key_register(SNAP, snap_handler, "snap");
    kz_errno = 0;
    browser_sort_key = SORT_NONE;
    browser_sort_dir = 1;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::path(testing::TempDir()) /
          ("files_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    files_output_dir = nullptr;
  }

  void TearDown() override {
    for (int s = 1; s <= MAX_WINDOWS; ++s)
      if (w_is_open(s)) w_close(s);
    while (ctx_top) ctx_pop();
    stuff_count = 0;
    mouse_keys = 0;
    key_free_all();
    call_free_all();
    menu_free_all();
    key_set_filter(nullptr);
    files_output_dir = nullptr;
    std::error_code ec;
    fs::remove_all(dir, ec);
    while (plat_key_ready()) plat_key_read();
  }
};
