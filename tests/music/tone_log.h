// Tones observed through the headless backend's sound log.
#pragma once
#include <gtest/gtest.h>
#include "support/temp_dir.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

using Tones = std::vector<std::pair<int, int>>;  // (Hz, ms)

class ToneLog : public testing::Test {
 protected:
  std::string log_path;

  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    log_path = vibe_test_tmp() + "tones_" + info->test_suite_name() + "_" + info->name() + ".log";
    plat_options = PlatOptions{};
    plat_options.backend = "headless";
    plat_options.sound_log = log_path;
    std::string error;
    ASSERT_TRUE(plat_open(error)) << error;
  }
  void TearDown() override { plat_close(); }

  // Ends the session and reads what was played.
  Tones tones() {
    plat_close();
    Tones out;
    std::ifstream in(log_path);
    for (int hz, ms; in >> hz >> ms;) out.emplace_back(hz, ms);
    return out;
  }

  // A melody file with the given bytes.
  std::string melody_file(const std::string& text) {
    std::string path = log_path + ".mus";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};
