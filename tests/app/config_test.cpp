#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "app/config.h"
#include "graphics/curve_legend.h"
#include "support/bounded_child.h"
#include "tui/core.h"
#include "tui/window.h"

namespace {
std::string write_file(const std::string& name, const std::string& text) {
  auto path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void load_defaults() {
  char prog[] = "vibe";
  char* argv[] = {prog, nullptr};
  cfg_load(1, argv, "/nonexistent/Vibe.CFG", "Vibe_r.HLP", "Vibe_r.IND", "Melody01.mus", "",
           "D:\\BC\\BGI", 1, 0);
}

struct Expect {
  const char* hlp;
  const char* ind;
  const char* mus;
  const char* out;
  int colour;
  int frame;
};

void expect(const Expect& e, const std::string& label) {
  EXPECT_STREQ(file_hlp_name, e.hlp) << label;
  EXPECT_STREQ(file_ind_name, e.ind) << label;
  EXPECT_STREQ(file_mus_name, e.mus) << label;
  EXPECT_STREQ(output_dir, e.out) << label;
  EXPECT_EQ(colour_switch, e.colour) << label;
  EXPECT_EQ(frame_set, e.frame) << label;
}
}  // namespace

TEST(Config, DefaultsWithoutFile) {
  load_defaults();
  expect({"Vibe_r.HLP", "Vibe_r.IND", "Melody01.mus", "", 1, 0}, "defaults");
  EXPECT_STREQ(bgi_path, "D:\\BC\\BGI");
}

TEST(Config, LineRules) {
  struct Case {
    const char* text;
    Expect e;
  };
  const Case cases[] = {
      // a comment-only line does not count; an empty line empties a text setting
      {"# settings\nVibe_e.HLP\n\n", {"Vibe_e.HLP", "", "Melody01.mus", "", 1, 0}},
      // blanks and a comment count as a line but change nothing
      {"A.HLP\n   # keep\nTune.mus\n", {"A.HLP", "Vibe_r.IND", "Tune.mus", "", 1, 0}},
      // trailing blanks, tabs and carriage returns go; a comment after a value goes
      {"A.HLP \t\r\nB.IND # index\n", {"A.HLP", "B.IND", "Melody01.mus", "", 1, 0}},
      {"1\n2\n3\n4\n5\noff\nON\n", {"1", "2", "3", "4", 0, 1}},
      {"1\n2\n3\n4\n5\n0\non\n", {"1", "2", "3", "4", 0, 1}},
      {"1\n2\n3\n4\n5\n-3\n2\n", {"1", "2", "3", "4", 0, 1}},
      {"1\n2\n3\n4\n5\nmaybe\nwhat\n", {"1", "2", "3", "4", 1, 0}},
      // numbers beyond an int are no switch values: the defaults stay
      {"1\n2\n3\n4\n5\n99999999999999999999\n99999999999999999999\n", {"1", "2", "3", "4", 1, 0}},
      {"1\n2\n3\n4\n5\n2147483648\n-2147483649\n", {"1", "2", "3", "4", 1, 0}},
      {"1\n2\n3\n4\n5\n-2147483648\n2147483647\n", {"1", "2", "3", "4", 0, 1}},
      {"1\n2\n3\n4\n5\n+0\n 7\n", {"1", "2", "3", "4", 0, 1}},
      // a ninth line with a value ends the reading
      {"1\n2\n3\n4\n5\n1\n0\non\nextra\n", {"1", "2", "3", "4", 1, 0}},
      // no line end on the last line
      {"Last.HLP", {"Last.HLP", "Vibe_r.IND", "Melody01.mus", "", 1, 0}},
  };
  int n = 0;
  for (const auto& c : cases) {
    load_defaults();
    std::string path = write_file("vibe_cfg_" + std::to_string(n++) + ".cfg", c.text);
    EXPECT_EQ(cfg_read(path.c_str()), 0);
    expect(c.e, c.text);
  }
}

// Line 8 switches the result pictures' legend; without it the legend is on.
TEST(Config, LegendSwitchIsTheEighthLine) {
  struct Case {
    const char* text;
    int legend;
  };
  const Case cases[] = {{"1\n2\n3\n4\n5\n1\n0\noff\n", 0},
                        {"1\n2\n3\n4\n5\n1\n0\nON\n", 1},
                        {"1\n2\n3\n4\n5\n1\n0\n0 # no legend\n", 0},
                        {"1\n2\n3\n4\n5\n1\n0\n", 1},
                        {"1\n2\n3\n4\n5\n1\n0\nmaybe\n", 1}};
  int n = 0;
  for (const auto& c : cases) {
    load_defaults();
    EXPECT_EQ(plot_legend_on, 1);
    const std::string path = write_file("vibe_cfg_legend" + std::to_string(n++) + ".cfg", c.text);
    EXPECT_EQ(cfg_read(path.c_str()), 0);
    EXPECT_EQ(plot_legend_on, c.legend) << c.text;
    EXPECT_EQ(frame_set, 0) << c.text;
  }
  load_defaults();
}

TEST(Config, LongValuesAreCutAndDoNotSpill) {
  load_defaults();
  std::string long_name(300, 'x');
  std::string path = write_file("vibe_cfg_long.cfg", long_name + "\nIndex.IND\n");
  ASSERT_EQ(cfg_read(path.c_str()), 0);
  EXPECT_EQ(std::string(file_hlp_name), std::string(CFG_TEXT_MAX, 'x'));
  EXPECT_STREQ(file_ind_name, "Index.IND");
}

TEST(Config, FirstArgumentOrDefaultFile) {
  std::string def = write_file("vibe_default.cfg", "Default.HLP\n");
  std::string mine = write_file("vibe_mine.cfg", "Mine.HLP\n");
  char prog[] = "vibe";
  std::string missing = "/nonexistent/cfg";
  // A demo named first is played, never read as settings, whatever its case.
  std::string lesson = write_file("vibe_lesson.DeM", "Lesson.HLP\n");
  struct Case {
    const char* arg;
    const char* want;
  };
  const Case cases[] = {{mine.c_str(), "Mine.HLP"}, {missing.c_str(), "Default.HLP"},
                        {nullptr, "Default.HLP"}, {lesson.c_str(), "Default.HLP"}};
  for (const auto& c : cases) {
    char* argv[] = {prog, const_cast<char*>(c.arg), nullptr};
    cfg_load(c.arg ? 2 : 1, argv, def.c_str(), "Vibe_r.HLP", "Vibe_r.IND", "Melody01.mus", "",
             "D:\\BC\\BGI", 1, 0);
    EXPECT_STREQ(file_hlp_name, c.want) << (c.arg ? c.arg : "(none)");
  }
  EXPECT_EQ(cfg_read("/nonexistent/cfg"), 1);
  EXPECT_EQ(cfg_read("/tmp"), 1);
}

// A device or a pipe given as the configuration is refused at once, with a
// word, and the default file is read instead: /dev/zero has no end and a
// pipe's open waits for a writer.
bool refused_as_configuration(const std::string& name, const std::string& def) {
  bound_child();
  lang_flag = 0;
  testing::internal::CaptureStdout();
  const int read = cfg_read(name.c_str());
  const std::string said = testing::internal::GetCapturedStdout();
  char prog[] = "vibe";
  char* argv[] = {prog, const_cast<char*>(name.c_str()), nullptr};
  testing::internal::CaptureStdout();
  cfg_load(2, argv, def.c_str(), "Vibe_r.HLP", "Vibe_r.IND", "Melody01.mus", "", "D:\\BC\\BGI", 1,
           0);
  testing::internal::GetCapturedStdout();
  return read == 1 && std::string(file_hlp_name) == "Default.HLP" &&
         said == "?W-Configuration File <" + name + "> is not a regular File.\n";
}

TEST(Config, DevicesAndPipesAreRefused) {
  const std::string def = write_file("vibe_default_dev.cfg", "Default.HLP\n");
  const std::string fifo = (std::filesystem::temp_directory_path() /
                            ("vibe_cfg_fifo_" + std::to_string(getpid()))).string();
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& name : {std::string("/dev/zero"), fifo}) {
    SCOPED_TRACE(name);
    EXPECT_EXIT(std::_Exit(refused_as_configuration(name, def) ? 0 : 3), testing::ExitedWithCode(0),
                "");
  }
  std::filesystem::remove(fifo);
}
