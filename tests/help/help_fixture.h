// Help files built for a test in a folder of their own, and the window
// library started headless to show them.
#pragma once
#include <unistd.h>
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help/help.h"
#include "help_compiler.h"
#include "tui/tui_fixture.h"

inline std::string help_test_dir() {
  static int n = 0;
  std::string dir = std::string(vibe_test_tmp()) + "help_" + std::to_string(getpid()) + "_" +
                    std::to_string(++n);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compiles `source` (UTF-8) into dir/NAME.IND and dir/NAME.HLP.
inline std::vector<std::string> compile_help(const std::string& dir, const std::string& source,
                                             const std::string& name = "Vibe_e") {
  write_text(dir + "/" + name + ".txt", source);
  HelpCompileJob job{dir + "/" + name + ".IND", {{dir + "/" + name + ".HLP", {dir + "/" + name + ".txt"}}}};
  std::vector<std::string> errors;
  help_compile(job, errors);
  return errors;
}

class HelpTest : public TuiTest {
 protected:
  std::string dir;
  void SetUp() override {
    TuiTest::SetUp();
    dir = help_test_dir();
    help_keyword = nullptr;
    help_set_default_keyword("NO_HELP");
    help_set_handler(help_main);
    lang_flag = 0;
  }
  void TearDown() override {
    help_close();
    help_keyword = nullptr;
    TuiTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  // Loads dir/Vibe_e.IND built from `source` as the help of both languages.
  void load(const std::string& source) {
    auto errors = compile_help(dir, source);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(help_open((dir + "/Vibe_e.IND").c_str()), 0);
  }
  // One visit of help on `topic` with `keys` stuffed.
  void visit(const char* topic, std::initializer_list<int> keys) {
    help_keyword = topic;
    stuff_keys(keys);
    help_running = 1;
    help_main();
    help_running = 0;
  }
};

// A topic of n numbered lines "line 1" ... "line n".
inline std::string numbered_topic(const std::string& name, int n, const std::string& extra = "") {
  std::string s = "@topic " + name + "\n";
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + (i == 1 ? extra : "") + "\n";
  return s;
}
