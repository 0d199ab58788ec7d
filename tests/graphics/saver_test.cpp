// The pause screen: two balls bouncing under the title until a key comes.
#include <gtest/gtest.h>
#include "support/temp_dir.h"

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/graphics_start.h"
#include "graphics/plot.h"
#include "graphics_test_support.h"
#include "platform/headless/snapshot.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/window.h"

namespace {
std::set<std::pair<int, int>> logged_tones(const std::string& path) {
  std::set<std::pair<int, int>> out;
  std::ifstream in(path);
  int hz, ms;
  while (in >> hz >> ms) out.insert({hz, ms});
  return out;
}

std::vector<uint8_t> screen_copy() {
  return std::vector<uint8_t>(raster_pixels(), raster_pixels() + GR_WIDTH * GR_HEIGHT);
}

// The plot area with the title alone, drawn the way the pause screen draws it.
std::vector<uint8_t> title_alone(const char* title) {
  gr_init();
  plot_params();
  plot_layout();
  plot_select_panel(PANEL_PLOT, 0, "");
  gr_set_text_justify(GR_CENTER_TEXT, GR_CENTER_TEXT);
  gr_set_text_style(GR_STROKED_FONT, GR_HORIZ_DIR, 5);
  if (gr_result() != GR_OK) gr_set_text_style(GR_DEFAULT_FONT, GR_HORIZ_DIR, 5);
  gr_out_text_xy(489 / 2, 403 / 2, title);
  return screen_copy();
}

class ScreenSaver : public testing::Test {
 protected:
  std::string log;
  void SetUp() override {
    kz_init(0);
    clear_keys();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    log = vibe_test_tmp() + "saver_" + info->name() + ".log";
  }
  void TearDown() override {
    while (ctx_top) ctx_pop();
    plat_graphics_mode(false);
    screen_frozen = 0;
    colour_switch = 1;
    plat_close();
  }

  // Runs the pause screen for 20 s of virtual time; returns the differing
  // pixels against the title alone and how many there are of each colour.
  int run(int colour, const char* snap_name) {
    colour_switch = int16_t(colour);
    open_session("<wait 20000> x", log);
    fresh_plot(colour);
    graphics_enter(9);
    const int blocks = kz_alocnt;
    EXPECT_EQ(screen_saver(PANEL_PLOT, 2, "* V I B E *"), 0);
    EXPECT_EQ(kz_alocnt, blocks);  // arrays and images given back
    EXPECT_TRUE(key_ready());
    EXPECT_EQ(key_get(), 'x');  // the key is left for the caller
    if (snap_name) snapshot_write(vibe_test_tmp() + "vibe", snap_name);
    std::vector<uint8_t> shown = screen_copy();
    graphics_leave();
    std::vector<uint8_t> reference = title_alone("* V I B E *");
    int differ = 0;
    for (int i = 0; i < GR_WIDTH * GR_HEIGHT; ++i) differ += shown[i] != reference[i];
    for (int c = 0; c < 16; ++c) colours[c] = 0;
    for (int y = 38; y <= 441; ++y)
      for (int x = 75; x <= 564; ++x) ++colours[shown[y * GR_WIDTH + x]];
    return differ;
  }
  int colours[16] = {};
};

TEST_F(ScreenSaver, TwoBallsBounceOffEveryEdgeAndSpareTheTitle) {
  const int differ = run(1, "saver");
  // Only the two balls (squares of 11 x 11 pixels) differ from the title.
  EXPECT_GT(differ, 0);
  EXPECT_LE(differ, 2 * 11 * 11);
  EXPECT_GT(colours[14], 500);  // the title in yellow
  plat_close();
  auto tones = logged_tones(log);
  EXPECT_TRUE(tones.count({440, 5}) && tones.count({330, 5})) << "left or right edge";
  EXPECT_TRUE(tones.count({660, 5})) << "top or bottom edge";
  std::printf("snapshot: %svibe-saver.png\n", vibe_test_tmp().c_str());
}

TEST_F(ScreenSaver, MonochromeBallsAreSmaller) {
  const int differ = run(0, nullptr);
  EXPECT_GT(differ, 0);
  EXPECT_LE(differ, 2 * 7 * 7);
  EXPECT_GT(colours[15], 500);  // the title in white
}

TEST_F(ScreenSaver, MenuItemReturnsSixteenAndRestoresTheTextScreen) {
  open_session("<wait 500> x");
  fresh_plot();
  int win = w_open(5, 10, 12, 50, " Graphics ");
  ASSERT_GT(win, 0);
  w_text_at(1, 1, "Abandon");
  std::vector<Cell> before(plat_screen(), plat_screen() + SCREEN_ROWS * SCREEN_COLS);
  const int contexts = ctx_count();
  EXPECT_EQ(screen_saver_item(nullptr), 16);
  EXPECT_FALSE(plat_in_graphics());
  EXPECT_EQ(ctx_count(), contexts);
  EXPECT_EQ(key_get(), 'x');
  std::vector<Cell> after(plat_screen(), plat_screen() + SCREEN_ROWS * SCREEN_COLS);
  EXPECT_TRUE(before == after);
  w_close(win);
}

// The number of balls is held to 1..10: the pixels that differ from an
// empty plot area are at most that many squares of 11 x 11.
TEST_F(ScreenSaver, BallCountIsLimited) {
  struct Case {
    int asked, low, high;
  } cases[] = {{0, 1, 121}, {-3, 1, 121}, {15, 3 * 121, 10 * 121}};
  for (const Case& c : cases) {
    open_session("<wait 300> x");
    fresh_plot();
    graphics_enter(9);
    EXPECT_EQ(screen_saver(PANEL_PLOT, c.asked, ""), 0);
    int lit = 0;
    for (int y = 38; y <= 441; ++y)
      for (int x = 75; x <= 564; ++x) lit += pixel_at(x, y) != 0;
    EXPECT_GE(lit, c.low) << c.asked;
    EXPECT_LE(lit, c.high) << c.asked;
    key_get();
    graphics_leave();
    plat_close();
  }
}
}  // namespace
