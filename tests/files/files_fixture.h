// A started window library on the headless backend, a scratch directory
// per test, and a SNAP key whose handler records the screen while a modal
// loop runs. Keys the test did not stuff are Esc, so that a test that reads
// too many keys ends its dialogs instead of hanging.
#pragma once
#include <gtest/gtest.h>
#include "support/temp_dir.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/files.h"
#include "platform/platform.h"
#include "support/tui_session.h"
#include "support/tui_snaps.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace fs = std::filesystem;

inline void stuff_text(const std::string& text) {
  for (unsigned char c : text) key_stuff(c);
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
  std::string path = vibe_test_tmp() + "files_keys_" + std::to_string(getpid()) + "_" +
                     info->name();
  PlatOptions options;
  options.snap_prefix = snap_prefix;
  reopen_headless(path, script + esc_guard(200), options);
}

class FilesTest : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    open_headless("");
    lang_flag = 0;
    colour_switch = 1;
    frame_set = 0;
    snaps.clear();
    start_tui_session(snap_handler);
    kz_errno = 0;
    browser_sort_key = SORT_NONE;
    browser_sort_dir = 1;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::path(vibe_test_tmp()) /
          ("files_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    files_output_dir = nullptr;
  }

  void TearDown() override {
    close_tui_session();
    files_output_dir = nullptr;
    std::error_code ec;
    fs::remove_all(dir, ec);
    while (plat_key_ready()) plat_key_read();
  }
};
