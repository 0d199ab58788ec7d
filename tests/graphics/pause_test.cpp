// Graphics mode on and off, the pause, the error panels and the start of
// the graphics system.
#include <gtest/gtest.h>
#include "support/temp_dir.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/graphics_mouse.h"
#include "graphics/graphics_start.h"
#include "graphics/plot.h"
#include "graphics_test_support.h"
#include "music/music.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/mouse.h"
#include "tui/window.h"

namespace {
// Follows the keyloop_graph links from the head and compares names by content, so an empty chain
// gives false. EnterAndLeave asks it once while the picture is up and once after it is left.
bool graph_chain_has(const char* name) {
  for (call_node* n = keyloop_graph; n; n = n->next)
    if (std::strcmp(n->name, name) == 0) return true;
  return false;
}

// The sum of the tone durations in a headless sound log.
int logged_ms(const std::string& path) {
  std::ifstream in(path);
  // Each entry is read as two integers, a frequency and a duration, and only the second is added.
  // Reading stops at the first entry that does not parse, and a log that cannot be opened gives 0.
  int hz, ms, total = 0;
  while (in >> hz >> ms) total += ms;
  return total;
}

// A panel of the framebuffer as text, one character a pixel: '#' yellow (14),
// '.' red (4), '?' anything else. The error panels are compared with a
// picture of them written out below, not with the drawing calls that made them.
std::vector<std::string> panel_art(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1) {
  std::vector<std::string> rows;
  // Both corners are included: columns 492 to 564 and rows 1 to 18 give 18 strings of 73
  // characters, the size of the pictures below.
  for (int y = y0; y <= y1; ++y) {
    std::string row;
    for (int x = x0; x <= x1; ++x) {
      const uint8_t c = px[y * GR_WIDTH + x];
      row += c == 14 ? '#' : c == 4 ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// Works on the global plotting, key and demo state, so SetUp puts it into a known form and
// TearDown undoes whatever a test changed, even one stopped by a failed ASSERT.
class GraphicsMode : public testing::Test {
 protected:
  void SetUp() override {
    lang_flag = 0;
    kz_init(0);
    // Keys left by an earlier test would be taken by the first pause here and would spoil the
    // checks that stuff_count ends at 0.
    clear_keys();
    fresh_plot();
  }
  void TearDown() override {
    while (ctx_top) ctx_pop();
    // The demo test points this at one of its own local variables, which is gone by now, so the
    // pointer must not outlive the test.
    demo_playing = nullptr;
    demo_next_key_hook = nullptr;
    plat_graphics_mode(false);
    screen_frozen = 0;
    lang_flag = 1;
    plat_close();
  }
};

TEST_F(GraphicsMode, EnterAndLeave) {
  vio_clear_rect(0, 0, 24, 79, 0, 7);
  Cell hello[5] = {{'h', 7}, {'e', 7}, {'l', 7}, {'l', 7}, {'o', 7}};
  // The text goes into the composite image first, and vio_write_rect then brings row 3, columns 10
  // to 14, to the screen.
  std::memcpy(&composite_image[3][10], hello, sizeof hello);
  vio_write_rect(3, 10, 3, 14);
  // Taken before entering, so that after graphics_leave equal counts show that every context and
  // block added in between was given back.
  const int contexts = ctx_count(), blocks = kz_alocnt;
  mouse_reset();
  EXPECT_EQ(graphics_enter(18), 0);
  EXPECT_TRUE(plat_in_graphics());
  EXPECT_EQ(ctx_top_type(), CTX_GRAPHICS);
  EXPECT_EQ(ctx_top->object, plot_ctx);
  EXPECT_EQ(screen_frozen, 1);
  EXPECT_TRUE(graph_chain_has("mouse_std_graphics"));
  EXPECT_EQ(plot_ctx->panels[10].right, 490);  // the 18-character side column
  EXPECT_EQ(plot_ctx->mouse_on, 1);            // the headless mouse, no demo
  Cell junk[5] = {{'x', 1}, {'x', 1}, {'x', 1}, {'x', 1}, {'x', 1}};
  // Written straight to the platform's screen, past the composite image, so the greeting can only
  // reappear below if leaving the picture paints the text again.
  plat_put_row(3, 10, junk, 5);  // something scribbles on the hidden screen
  graphics_leave();
  EXPECT_FALSE(plat_in_graphics());
  EXPECT_EQ(ctx_count(), contexts);
  EXPECT_EQ(kz_alocnt, blocks);
  EXPECT_EQ(screen_frozen, 0);
  EXPECT_FALSE(graph_chain_has("mouse_std_graphics"));
  for (int c = 0; c < 5; ++c) EXPECT_EQ(plat_screen()[3 * 80 + 10 + c], hello[c]);
}

TEST_F(GraphicsMode, PauseReturnsTheKeyAndRestoresThePanel) {
  graphics_enter(9);
  plot_select_panel(PANEL_PLOT, 1, nullptr);
  // Starts at 0 so that the 1 found afterwards must have been set during the pause.
  music_tempo = 0;
  // Queued before the call, so the pause finds its key at once; the empty queue checked below
  // shows that it was taken.
  key_stuff(27);
  EXPECT_EQ(plot_pause(), 27);
  EXPECT_EQ(music_tempo, 1);
  EXPECT_EQ(plot_ctx->cur_panel, PANEL_PLOT);
  EXPECT_EQ(stuff_count, 0);
  // The pause box ends filled white with its black rectangle; no text left.
  for (int y = 1; y <= 18; ++y)
    for (int x = 566; x <= 638; ++x) {
      const bool edge = y == 1 || y == 18 || x == 566 || x == 638;
      ASSERT_EQ(pixel_at(x, y), edge ? 0 : 15) << x << "," << y;
    }
  graphics_leave();
}

// The desktop window closed during a picture: every pause ends at once as
// with Esc, and leaving the picture queues Alt+X for the Quit question.
TEST_F(GraphicsMode, ClosedWindowEndsThePicturesPausesThenAsksToQuit) {
  graphics_enter(9);
  // No key is queued in this test, so the 27 returned by both pauses can only come from this
  // request.
  plat_close_requested = true;
  EXPECT_EQ(plot_pause(), 27);
  EXPECT_EQ(plot_pause(), 27);  // the final pause too
  EXPECT_FALSE(key_ready());    // no key was taken or queued meanwhile
  graphics_leave();
  EXPECT_FALSE(plat_close_requested);
  // An ASSERT, because key_get below needs a key to be waiting.
  ASSERT_TRUE(key_ready());
  EXPECT_EQ(key_get(), key::alt_x);
}

TEST_F(GraphicsMode, PauseDuringDemoTakesTheThirdCycleKey) {
  // The script is empty, so no key can end the pause and the demo hook has to supply it.
  const std::string log = vibe_test_tmp() + "pause_demo_tones.log";
  open_session("", log);
  // Static because a lambda used as a plain function pointer cannot capture locals; it is set to 0
  // separately so that a repeated run in one process starts afresh.
  static int calls;
  calls = 0;
  int fake_demo;
  // Only a non-null address is wanted: there is no demo record behind it, so its fields must not
  // be read.
  demo_playing = reinterpret_cast<demo_record*>(&fake_demo);
  // The cast makes the lambda return int instead of char, as its type must match the hook's
  // exactly.
  demo_next_key_hook = [] { return ++calls, int('d'); };
  graphics_enter(9);
  EXPECT_EQ(plot_ctx->mouse_on, 0);
  const int64_t start = plat_ticks_ms();
  EXPECT_EQ(plot_pause(), 'd');
  EXPECT_EQ(plot_pause(), 'd');
  const int64_t elapsed = plat_ticks_ms() - start;
  EXPECT_EQ(calls, 2);
  // Back at 0 after a pause, so the second one waits its full cycles again instead of ending
  // early.
  EXPECT_EQ(plot_demo_cycles, 0);
  plat_close();  // flushes the log
  // Two full cycles (0.40 + 0.30 s) and the 0.40 s of the third, twice.
  EXPECT_EQ(elapsed - logged_ms(log), 2 * 1800);
}

TEST_F(GraphicsMode, WrongDigitsModeShowsErrDgt) {
  key_stuff(' ');
  EXPECT_EQ(plot_digits(3), 0);
  EXPECT_EQ(stuff_count, 0);
  // A copy of the whole framebuffer, used for both the panel and the prompt.
  std::vector<uint8_t> drawn(raster_pixels(), raster_pixels() + GR_WIDTH * GR_HEIGHT);
  // Panel 2: a red field in a yellow frame, "Err-DGT" in yellow from 16 px in.
  const std::vector<std::string> expected = {
      "#########################################################################",
      "#.......................................................................#",
      "#.......................................................................#",
      "#.......................................................................#",
      "#...............#######.........................#####.....####...######.#",
      "#................##...#..........................##.##...##..##..######.#",
      "#................##.#...##.###..##.###...........##..##.##.......#.##.#.#",
      "#................####....###.##..###.##..######..##..##.##.........##...#",
      "#................##.#....##......##..............##..##.##..###....##...#",
      "#................##...#..##......##..............##.##...##..##....##...#",
      "#...............#######.####....####............#####.....###.#...####..#",
      "#.......................................................................#",
      "#.......................................................................#",
      "#.......................................................................#",
      "#.......................................................................#",
      "#.......................................................................#",
      "#.......................................................................#",
      "#########################################################################",
  };
  EXPECT_EQ(panel_art(drawn, 492, 1, 564, 18), expected);
  bool prompt = false;  // "  Press Any KEY" in black on white
  // One black pixel anywhere in these eight rows is enough; the wording of the prompt is not
  // compared.
  for (int y = 465; y < 473; ++y)
    for (int x = 453; x < 560; ++x) prompt |= drawn[y * GR_WIDTH + x] == 0;
  EXPECT_TRUE(prompt);
}

TEST_F(GraphicsMode, CurveBeforeAnyScaleIsRefused) {
  plot_select_panel(PANEL_PLOT, 1, nullptr);
  // The refusal depends on this: fresh_plot has reset the context, and nothing has set a scale
  // since.
  ASSERT_EQ(plot_ctx->scaled, 0);
  key_stuff(' ');
  const double x[2] = {0, 1}, y[2] = {0, 1};
  plot_curve(2, x, y);
  EXPECT_EQ(stuff_count, 0);  // the pause took the key
  // Every pixel inside the plot panel must still have the background colour 9, so no part of the
  // curve was drawn. ASSERT stops at the first wrong one of 490 * 404.
  for (int sy = 38; sy <= 441; ++sy)
    for (int sx = 75; sx <= 564; ++sx) ASSERT_EQ(pixel_at(sx, sy), 9);
  std::vector<uint8_t> drawn(raster_pixels(), raster_pixels() + GR_WIDTH * GR_HEIGHT);
  // Panel 2: a red field in a yellow frame, "SCALE-ERR (its last letters cut by the panel's edge)" in yellow from 16 px in.
  const std::vector<std::string> expected = {
      "#########################################################################",
      "#.......................................................................#",
      "#.......................................................................#",
      "#.......................................................................#",
      "#.................####....####....###...####....#######.........#######.#",
      "#................##..##..##..##..##.##...##......##...#..........##...#.#",
      "#.................##....##......##...##..##......##.#............##.#...#",
      "#..................##...##......#######..##......####....######..####...#",
      "#...................##..##......##...##..##...#..##.#............##.#...#",
      "#................##..##..##..##.##...##..##..##..##...#..........##...#.#",
      "#.................####....####..##...##.#######.#######.........#######.#",
      "#.......................................................................#",
      "#.......................................................................#",
      "#.......................................................................#",
      "#.......................................................................#",
      "#.......................................................................#",
      "#.......................................................................#",
      "#########################################################################",
  };
  EXPECT_EQ(panel_art(drawn, 492, 1, 564, 18), expected);
}

// ---- start-up ------------------------------------------------------------------------
std::vector<std::string> tried_dirs;
// Takes the place of the device start through graphics_init_hook: notes the directory it was
// given, then reports error -3.
int failing_device(int16_t* driver, int16_t* mode, const char* dir) {
  tried_dirs.push_back(dir);
  *driver = -2;
  *mode = 0;
  return -3;
}
// An empty tried_dirs marks the first call, which fails and is recorded by failing_device. Later
// calls record the directory themselves and go to the built-in start, so the list must be cleared
// before each test.
int fails_once(int16_t* driver, int16_t* mode, const char* dir) {
  if (tried_dirs.empty()) return failing_device(driver, mode, dir);
  tried_dirs.push_back(dir);
  return graphics_init_builtin(driver, mode, dir);
}

class GraphicsStart : public testing::Test {
 protected:
  PlotContext other{};
  void SetUp() override {
    lang_flag = 0;
    tried_dirs.clear();
  }
  void TearDown() override {
    graphics_init_hook = graphics_init_builtin;
    // graphics_start leaves plot_ctx pointing at the fixture's own context, which is destroyed
    // after the test.
    plot_ctx = &plot_record;
    lang_flag = 1;
  }
  void type_on_stdin(const std::string& text) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string path = vibe_test_tmp() + "typed_dir_" + info->name() + ".txt";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // stdin is reopened on it.
    std::ofstream(path) << text;
    ASSERT_TRUE(std::freopen(path.c_str(), "r", stdin));
  }
};

TEST_F(GraphicsStart, BuiltInDriversStartAtOnce) {
  graphics_start(&other, "/nowhere/at/all");
  EXPECT_EQ(plot_ctx, &other);
  EXPECT_EQ(other.result, 0);
  EXPECT_EQ(other.driver, 9);
  EXPECT_EQ(other.mode, 2);
  EXPECT_EQ(other.maxx, 639);
  EXPECT_EQ(other.ch_height, 8);
  EXPECT_FALSE(plat_in_graphics());
}

TEST_F(GraphicsStart, FailingDeviceAsksForADirectoryOnce) {
  graphics_init_hook = fails_once;
  type_on_stdin("/opt/bgi\n");
  testing::internal::CaptureStdout();
  graphics_start(&other, "D:\\BC\\BGI");
  std::string out = testing::internal::GetCapturedStdout();
  // The configured directory comes first, then the typed one without its line end, and there is no
  // third try.
  EXPECT_EQ(tried_dirs, (std::vector<std::string>{"D:\\BC\\BGI", "/opt/bgi"}));
  EXPECT_EQ(other.result, 0);
  EXPECT_EQ(other.driver, 9);
  EXPECT_NE(out.find(std::string("?W-BGI-Error: <") + gr_error_msg(-3) + ">.\n\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("?Q-GET: Path to BGI_Drivers > "), std::string::npos) << out;
}

TEST_F(GraphicsStart, SecondFailureEndsTheProgram) {
  graphics_init_hook = failing_device;
  type_on_stdin("D:\\BC\\BGI\n");  // the same directory again is the one retry
  // The call runs in a child process, so its exit does not end the test program.
  EXPECT_EXIT(graphics_start(&other, "D:\\BC\\BGI"), testing::ExitedWithCode(1), "");
}
}  // namespace
