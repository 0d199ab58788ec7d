// Playing demos through the real key reader on the headless platform: the
// delays in virtual time, the shift keys, stop, the endless mode, the
// explanation windows and the recorder's lines.
#include <gtest/gtest.h>
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "demo/demo.h"
#include "graphics/plot.h"
#include "platform/raster.h"
#include "platform/platform.h"
#include "support/tui_session.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
// A key that ends the script only long after any demo here has played.
const std::string guard = " <wait 900000> q";

std::string status_seen;  // the status row whenever it said "Finished"
std::vector<Cell> window_cells;  // the screen while an explanation window waited

int box_drawn = 0;  // the most pixels seen drawn in the box area during a wait

int box_pixels() {
  int n = 0;
  for (int y = 100; y < 180; ++y)
    for (int x = 50; x < 300; ++x) n += raster_pixels()[y * GR_WIDTH + x] != 0;
  return n;
}

void watch() {
  if (plat_in_graphics()) box_drawn = std::max(box_drawn, box_pixels());
  const std::string row = screen_text(24, 0, 80);
  if (row.find("Finished") != std::string::npos) status_seen = row;
  for (int r = 0; r < SCREEN_ROWS && window_cells.empty(); ++r)
    if (screen_text(r, 0, 80).find("(1).") != std::string::npos) {
      const Cell* v = plat_screen();
      window_cells.assign(v, v + SCREEN_ROWS * SCREEN_COLS);
    }
}

class DemoPlay : public ::testing::Test {
 protected:
  // Tests run as processes of their own at the same time: files by test name.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::string tones = vibe_test_tmp() + "demo_tones_" + name + ".txt";
  int status = -1;

  void start(const std::string& script) {
    PlatOptions o;
    o.sound_log = tones;
    reopen_headless(vibe_test_tmp() + "demo_keys_" + name + ".txt", script + guard, o);
    start_tui_session(nullptr);
    status = w_open_ex(24, 0, 24, 79, nullptr, 0x1004, -1, -1);
    st_set_window(status);
    st_set_pos(0, 5);
    call_register(watch, "watch");
    demo_install();
    demo_delay = 1;
    status_seen.clear();
    box_drawn = 0;
    window_cells.clear();
  }
  void TearDown() override {
    demo_stop_all();
    close_tui_session();
    demo_delay = 1;
  }
  demo_record* load(const std::string& text) {
    auto* d = static_cast<demo_record*>(kz_alloc(1, sizeof(demo_record)));
    std::snprintf(d->name, sizeof d->name, "/x/lesson.dem");
    demo_parse(d, text.data(), text.size());
    return d;
  }
  int tone_lines() {
    std::ifstream in(tones);
    int n = 0;
    for (std::string l; std::getline(in, l);) ++n;
    return n;
  }
};

TEST_F(DemoPlay, EscapeAfterOneDelayUnitThenTheEnd) {
  start("");
  demo_start(load("1b\n"), 1);
  const int64_t t0 = plat_ticks_ms();
  EXPECT_EQ(key_get(), 27);
  EXPECT_EQ(plat_ticks_ms() - t0, 1000);
  EXPECT_EQ(tone_lines(), 0);
  EXPECT_EQ(key_get(), 'q');  // the demo has ended: the keyboard again
  EXPECT_EQ(demo_playing, nullptr);
  EXPECT_EQ(demo_mode, 0);
  EXPECT_NE(status_seen.find("Demo Session lesson.dem Finished."), std::string::npos) << status_seen;
}

TEST_F(DemoPlay, ExtraDelayUnitsWithThePauseTune) {
  start("");
  demo_start(load("301b\n"), 1);
  const int64_t t0 = plat_ticks_ms();
  EXPECT_EQ(key_get(), 27);
  const int64_t waited = plat_ticks_ms() - t0;
  EXPECT_GE(waited, 4000);  // three extra units and the unit of every command
  EXPECT_LT(waited, 6000);  // ... and the tune, which takes its own time
  EXPECT_GT(tone_lines(), 0);
}

TEST_F(DemoPlay, ShiftKeysPaceTheDemo) {
  struct Case {
    const char* shifts;  // one shift state per command
    int start_delay, delay;
  } cases[] = {
      {"L L L L", 1, 2},        // held down: counted once
      {"L none L none", 1, 2},  // the left key again before the right: no count
      {"L R L R L", 1, 2},      // +1 -1 +1 -1 +1
      {"R R", 0, 0},            // right shift at delay 0 leaves 0
      {"none none", 3, 3},
  };
  for (const Case& c : cases) {
    std::string script, demo;
    std::istringstream words(c.shifts);
    for (std::string w; words >> w;) {
      script += "<shift " + w + "> <wait 1> x ";
      demo += "d\nd\n";
    }
    start(script);
    demo_delay = int16_t(c.start_delay);
    demo_start(load(demo), 1);
    while (demo_playing) key_get();
    EXPECT_EQ(demo_delay, c.delay) << c.shifts;
    close_tui_session();
  }
}

TEST_F(DemoPlay, StopChordAndStopKey) {
  start("<shift LCA>");
  demo_start(load("d\nd\nd\nd\n"), 3);
  EXPECT_EQ(key_get(), 'q');  // stopped at once: the keyboard takes over
  EXPECT_EQ(demo_playing, nullptr);
  EXPECT_EQ(demo_mode, 0);
  close_tui_session();

  start("<Esc>");
  demo_start(load("d\nd\nd\nd\n"), 3);
  EXPECT_EQ(key_get(), 'q');
  EXPECT_EQ(demo_playing, nullptr);
}

TEST_F(DemoPlay, NoStopWhilePictureShown) {
  start("<shift LCA> <wait 1> x <shift none>");
  plat_graphics_mode(true);
  demo_start(load("d\n31\n32\n"), 1);
  EXPECT_EQ(key_get(), 13);
  EXPECT_EQ(key_get(), '1');
  plat_graphics_mode(false);
  EXPECT_EQ(key_get(), '2');
  EXPECT_NE(demo_playing, nullptr);
}

TEST_F(DemoPlay, EndlessModeStartsAgain) {
  start("");
  demo_start(load("31\n400\none\nEOC\n32\n"), 3);
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(key_get(), '1');
    EXPECT_EQ(key_get(), '2');
    ASSERT_NE(demo_playing, nullptr);
    EXPECT_EQ(demo_playing->cur_window, nullptr);  // the window was shown and passed
  }
  EXPECT_NE(status_seen.find("Finished"), std::string::npos);
}

TEST_F(DemoPlay, TextWindowHighlightsBetweenMarks) {
  start("");
  demo_start(load("400 5 10\nab\xdc" "cd\xdc" "ef\nEOC\n31\n"), 1);
  EXPECT_EQ(key_get(), '1');
  ASSERT_FALSE(window_cells.empty());
  auto at = [&](int col) { return window_cells[size_t(6 * SCREEN_COLS + 11 + col)]; };
  EXPECT_EQ(at(0).ch, 'a');
  EXPECT_EQ(at(2).ch, 'c');
  EXPECT_EQ(at(4).ch, 'e');
  EXPECT_EQ(at(0).attr, at(1).attr);
  EXPECT_NE(at(1).attr, at(2).attr);
  EXPECT_EQ(at(2).attr, at(3).attr);
  EXPECT_EQ(at(4).attr, at(0).attr);
}

TEST_F(DemoPlay, ManualModeWaitsForEnter) {
  start("<wait 2000> a b <Enter>");  // typed after the window opened
  demo_start(load("400\nread me\nEOC\n31\n"), 2);
  EXPECT_EQ(key_get(), '1');  // a and b do not end the window; Enter does
  EXPECT_EQ(key_get(), 'q');
}

// A nested demo runs on top and the outer one goes on after it; from then on
// the outer demo's graphics windows are not shown and stay unconsumed.
void picture_screen() {
  plot_ctx = &plot_record;
  plat_graphics_mode(true);
  gr_init();
  plot_params();
  plot_layout();
}

TEST_F(DemoPlay, GraphicsWindowOverAPicture) {
  start("");
  picture_screen();
  demo_record* d = load("800 100 50\nover \xdc" "the\xdc picture\nEOC\n31\n");
  demo_start(d, 1);
  EXPECT_EQ(key_get(), '1');
  EXPECT_EQ(d->cur_window, nullptr);  // shown and passed
  EXPECT_GT(box_drawn, 1000);         // the box was there while it waited
  EXPECT_EQ(box_pixels(), 0);         // and the picture under it is back
  plat_graphics_mode(false);
}

// An explanation shows for its wait count, and one press of "faster" (the
// delay down to 0) speeds the keys up but leaves every window a unit of at
// least one second.
TEST_F(DemoPlay, ExplanationWindowsWaitTheirCountAtLeastOneSecondEach) {
  struct Case {
    const char* demo;
    bool picture;
    int delay;
    int64_t least_ms, most_ms;
  } cases[] = {
      // a unit before each of the two commands, the window's count, its tune
      {"800 100 50 - 4\nover the picture\nEOC\n31\n", true, 1, 6000, 8000},
      {"800 100 50 - 4\nover the picture\nEOC\n31\n", true, 0, 4000, 6000},
      {"800 100 50 - 2\nover the picture\nEOC\n31\n", true, 2, 8000, 10000},
      {"400 5 10 -1 3\nin text\nEOC\n31\n", false, 0, 3000, 5000},
      {"400 5 10 -1 3\nin text\nEOC\n31\n", false, 1, 5000, 7000},
  };
  for (const Case& c : cases) {
    start("");
    if (c.picture) picture_screen();
    demo_delay = int16_t(c.delay);
    demo_start(load(c.demo), 1);
    const int64_t t0 = plat_ticks_ms();
    EXPECT_EQ(key_get(), '1') << c.demo;
    const int64_t waited = plat_ticks_ms() - t0;
    EXPECT_GE(waited, c.least_ms) << c.demo << " delay " << c.delay;
    EXPECT_LT(waited, c.most_ms) << c.demo << " delay " << c.delay;
    EXPECT_EQ(demo_delay, c.delay);  // the floor is the window's, not the player's
    if (c.picture) {
      EXPECT_GT(box_drawn, 1000);
      plat_graphics_mode(false);
    }
    demo_stop_all();
    close_tui_session();
  }
}

TEST_F(DemoPlay, NestedDemoThenTheOuterGoesOnWithoutGraphicsWindows) {
  start("");
  picture_screen();
  demo_record* outer = load("32\n800\npicture\nEOC\n33\n");
  demo_start(outer, 1);
  demo_start(load("31\n"), 2);  // the outermost demo's mode stays
  EXPECT_EQ(demo_mode, 1);
  EXPECT_EQ(demo_playing->outer, outer);
  EXPECT_EQ(key_get(), '1');
  EXPECT_EQ(key_get(), '2');  // the inner demo ended: the outer goes on
  EXPECT_EQ(demo_playing, outer);
  EXPECT_EQ(key_get(), '3');
  EXPECT_EQ(outer->cur_window, outer->first_window);
  plat_graphics_mode(false);
}

TEST_F(DemoPlay, RecorderWritesTypedKeysAndEndsOnTheChord) {
  // A shift state given after a key is the state its reading sees.
  start("<Alt+S> <Enter> <Esc> <Space> <shift LCA> <Enter> <shift none>");
  const std::string path = vibe_test_tmp() + "rec_" + name + ".dem";
  FILE* f = std::fopen(path.c_str(), "w");
  demo_write_header(f, "rec.dem");
  demo_record_to(f, "rec.dem");
  EXPECT_EQ(key_get(), key::alt_letter('s'));
  EXPECT_EQ(key_get(), 13);
  EXPECT_EQ(key_get(), 27);
  key_stuff(13);  // a stuffed key is not recorded
  EXPECT_EQ(key_get(), 13);
  EXPECT_EQ(key_get(), ' ');  // ends recording (the box is answered by Enter) and goes on
  EXPECT_EQ(demo_recording, 0);
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  const std::string body = text.substr(text.find("utility.\n#\n") + 11);
  EXPECT_EQ(body, " 11f\n   d\n  1b\n# EOF <rec.dem>\n");
}
}  // namespace
