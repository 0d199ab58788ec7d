// Clicks turned into keys: the graphics screen's click areas and cell rule,
// and the text screen's walk over the call contexts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/graphics_mouse.h"
#include "graphics/plot.h"
#include "graphics_test_support.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/mouse.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
// Feeds scripted clicks to the graphics and text mouse handlers and checks the keys they leave in
// stuff_queue. Most tests open a headless session, select a panel or push call contexts, then call
// on_next_click once for each click. Nothing empties the queue between clicks, so the expected
// vectors grow until clear_keys is called, and mouse_keys counts the keys that clicks have added.
// Contexts, hooks, the queue and demo_playing are globals, so the fixtures put them back after
// each test.
std::vector<int> queued() { return std::vector<int>(stuff_queue, stuff_queue + stuff_count); }

// The next click of the script reaches the mouse (it comes with the key
// that follows it, which is then read away).
template <class F>
void on_next_click(F handler) {
  // This call makes the click arrive, so it must come before the handler. A failed ASSERT_TRUE
  // returns from this helper alone, and the test body carries on with its next line.
  ASSERT_TRUE(plat_key_ready());
  handler();
  plat_key_read();
}

class GraphicsMouse : public testing::Test {
 protected:
  void SetUp() override {
    fresh_plot();
    mouse_present = 1;
    mouse_graphics_reset();
    // The last pick is global; without this reset a flag left by an earlier test would break the
    // check that a click outside every area keeps it 0.
    mouse_pick = MousePick{};
    clear_keys();
  }
  void TearDown() override {
    clear_keys();
    demo_playing = nullptr;
    plat_close();
  }
};

TEST_F(GraphicsMouse, PickInPlotAreaCellRuleAndPromptBox) {
  open_session("<click px 300 200> a <click px 302 201> b <click px 500 470> c");
  plot_select_panel(PANEL_PLOT, 0, nullptr);
  on_next_click(mouse_std_graphics);
  EXPECT_EQ(queued(), (std::vector<int>{10}));
  EXPECT_EQ(mouse_keys, 1);
  EXPECT_EQ(mouse_pick.flag, 1);
  // Picks are relative to the panel's top left corner, here (75, 38), so the click at (300, 200)
  // is stored as (225, 162).
  EXPECT_EQ(mouse_pick.x, 300 - 75);
  EXPECT_EQ(mouse_pick.y, 200 - 38);
  on_next_click(mouse_std_graphics);  // the same 8 x 8 cell: nothing
  EXPECT_EQ(queued(), (std::vector<int>{10}));
  on_next_click(mouse_std_graphics);  // the prompt box gives Space
  EXPECT_EQ(queued(), (std::vector<int>{10, 32}));
  EXPECT_EQ(mouse_keys, 2);
}

// Only the last press is compared, not every earlier one. The click at (100, 100) replaces the
// remembered cell, so (301, 202) counts although it shares its 8 x 8 cell with the first click.
TEST_F(GraphicsMouse, SameCellCountsAgainAfterAPressElsewhere) {
  open_session("<click px 300 200> a <click px 100 100> b <click px 301 202> c");
  plot_select_panel(PANEL_PLOT, 0, nullptr);
  for (int i = 0; i < 3; ++i) on_next_click(mouse_std_graphics);
  EXPECT_EQ(queued(), (std::vector<int>{10, 10, 10}));
}

TEST_F(GraphicsMouse, PauseBoxEndsThePauseAndLeavesEscape) {
  open_session("<click px 600 10>");
  plot_select_panel(PANEL_PLOT, 0, nullptr);
  // The pause does its own waiting, so the handler has to be in its call chain instead of being
  // called by on_next_click. TearDown of this fixture neither pops contexts nor unregisters
  // handlers, hence the two calls at the end of the test.
  call_register_graph(mouse_std_graphics, "mouse_std_graphics");
  ctx_push(CTX_GRAPHICS, plot_ctx, 0, 0, nullptr, nullptr);
  EXPECT_EQ(plot_pause(), 10);
  EXPECT_EQ(queued(), (std::vector<int>{27}));
  EXPECT_EQ(mouse_pick.x, 600 - 566);
  EXPECT_EQ(mouse_pick.y, 10 - 1);
  ctx_pop();
  call_unregister_graph(mouse_std_graphics);
}

TEST_F(GraphicsMouse, OutsideEveryAreaGivesNothing) {
  open_session("<click px 4 4> a");
  plot_select_panel(PANEL_PLOT, 0, nullptr);
  on_next_click(mouse_std_graphics);
  EXPECT_TRUE(queued().empty());
  EXPECT_EQ(mouse_pick.flag, 0);
}

TEST_F(GraphicsMouse, DemoPlaybackIgnoresClicks) {
  open_session("<click px 300 200> a");
  int fake;
  // Only a non-null pointer is wanted here; the int behind it is no demo record and must not be
  // read as one.
  demo_playing = reinterpret_cast<demo_record*>(&fake);
  plot_select_panel(PANEL_PLOT, 0, nullptr);
  on_next_click(mouse_std_graphics);
  EXPECT_TRUE(queued().empty());
}

// ---- text mode -------------------------------------------------------------------------
class TextMouse : public testing::Test {
 protected:
  std::vector<int> windows;
  void SetUp() override {
    kz_init(0);
    menu_std_styles(0);
    clear_keys();
  }
  // Contexts go first because they refer to the windows and menus released after them. The hooks
  // are cleared as well, since a routine left in that global table would answer clicks in later
  // tests.
  void TearDown() override {
    while (ctx_top) ctx_pop();
    for (int w : windows) w_close(w);
    st_set_window(0);
    menu_free_all();
    for (auto& h : mouse_ctx_hooks) h = nullptr;
    clear_keys();
    demo_playing = nullptr;
    plat_close();
  }
  // Records the window so that TearDown closes it. The check is an EXPECT because a gtest ASSERT
  // cannot be used in a function that returns a value.
  int open(int top, int left, int bottom, int right, int flags) {
    int w = w_open_ex(top, left, bottom, right, nullptr, flags, -1, -1);
    EXPECT_GT(w, 0);
    windows.push_back(w);
    return w;
  }
  // A framed pull-down at rows 2..6, columns 10..25: items on rows 3..5.
  menu_rec* pull_down() {
    menu_rec* m = menu_create(2, 10, "", "Eigens", "STDVERT");
    m->flags = MENU_VERT;
    menu_add_item(m, "Run", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    menu_add_item(m, "Graphics", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    menu_add_item(m, "Print", nullptr, 'p', nullptr, nullptr, nullptr, nullptr, 0);
    // The rectangle has to agree with the menu's corner at row 2, column 10, as the click rows in
    // the tests are counted from it.
    m->window = int16_t(open(2, 10, 6, 25, W_SHOWN));
    m->cur_item = m->first_item;
    return m;
  }
  // A bar on row 1 without frame: "File" at column 1, "Eigens" at column 7.
  menu_rec* bar() {
    menu_rec* m = menu_create(1, 0, "", "Main", "STDHORIZ");
    m->flags = MENU_HORIZ | MENU_NOFRAME;
    menu_item* f = menu_add_item(m, "File", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    menu_item* e = menu_add_item(m, "Eigens", nullptr, key::alt_letter('e'), nullptr, nullptr, nullptr,
                                 nullptr, 0);
    // Positions are set by hand: "File" covers columns 1..4 and "Eigens" 7..12, so clicks at
    // columns 2 and 9 hit one each.
    f->position = 1;
    e->position = 7;
    m->window = int16_t(open(1, 0, 1, 79, W_SHOWN));
    m->cur_item = f;
    return m;
  }
};

// No menu loop reads the queued keys, so "Run" stays current throughout; that is why the second
// click, on row 3, gives Enter although "Graphics" was chosen just before.
TEST_F(TextMouse, MenuItemsGiveHotKeyThenEnter) {
  open_session("<click 4 12> a <click 3 20> b <click 5 11> c <click 2 15> d");
  mouse_reset();
  menu_rec* m = pull_down();
  ctx_push(CTX_MENU, m, m->window, 0, nullptr, nullptr);
  on_next_click(mouse_std_handler);  // "Graphics": no hot key, its first letter
  EXPECT_EQ(queued(), (std::vector<int>{'G'}));
  on_next_click(mouse_std_handler);  // the current item, anywhere on its row
  EXPECT_EQ(queued(), (std::vector<int>{'G', 13}));
  on_next_click(mouse_std_handler);  // "Print" has its hot key
  EXPECT_EQ(queued(), (std::vector<int>{'G', 13, 'p'}));
  on_next_click(mouse_std_handler);  // the frame: in the window, on nothing
  EXPECT_EQ(queued(), (std::vector<int>{'G', 13, 'p'}));
  EXPECT_EQ(mouse_keys, 3);
}

TEST_F(TextMouse, BarClickUnderOpenPullDownClosesItFirst) {
  open_session("<click 1 9> a <click 1 2> b");
  mouse_reset();
  menu_rec* b = bar();
  menu_rec* p = pull_down();
  ctx_push(CTX_MENU, b, b->window, 0, nullptr, nullptr);
  ctx_push(CTX_MENU, p, p->window, 0, nullptr, nullptr);
  // Row 1 is outside the pull-down, so the walk queues Esc for it and goes on to the bar below,
  // where column 9 is "Eigens" with its Alt+E.
  on_next_click(mouse_std_handler);
  EXPECT_EQ(queued(), (std::vector<int>{27, key::alt_letter('e')}));
  // Only the queue is emptied. The Esc was never acted on, so both contexts are still there for
  // the second click.
  clear_keys();
  on_next_click(mouse_std_handler);  // the bar's current item: Esc, and no Enter after it
  EXPECT_EQ(queued(), (std::vector<int>{27}));
}

TEST_F(TextMouse, ChoiceListAndStatusLineKeyNames) {
  open_session("<click 14 43> a <click 14 37> b <click 24 33> c");
  mouse_reset();
  int list_win = open(10, 20, 16, 50, W_SHOWN | W_FRAMED);
  // Entry places count from inside the frame: " Yes " is at row 10 + 1 + 3 = 14 and column 20 + 1
  // + 21 = 42, and " No " starts at column 20 + 1 + 15 = 36.
  simple_entry entries[2] = {{3, 15, 4, 'N'}, {3, 21, 5, 'Y'}};
  const char* const strings[3] = {" No ", " Yes ", nullptr};
  simple_list list{int16_t(list_win), 2, 0, 1, strings, entries};
  static const char hint[] = "Left/Right-Move; Enter-Select;ESC-Default";
  // The names are spelled as in the hint, where they are looked up to turn a clicked word into its
  // key; the null name ends the list.
  static const key_name keys[] = {{27, "ESC"}, {13, "Enter"}, {0, nullptr}};
  int status = open(24, 0, 24, 79, W_SHOWN);
  st_set_window(status);
  st_set_pos(0, 2);
  ctx_push(CTX_SIMPLE, &list, list_win, 1, keys, hint);
  on_next_click(mouse_std_handler);  // " Yes " at columns 42..46 of row 14
  EXPECT_EQ(queued(), (std::vector<int>{'Y'}));
  on_next_click(mouse_std_handler);  // " No " is current
  EXPECT_EQ(queued(), (std::vector<int>{'Y', 13}));
  // "ESC" starts at offset 30 of the hint, written from column 2: 32..34.
  ASSERT_EQ(std::strstr(hint, "ESC") - hint, 30);
  on_next_click(mouse_std_handler);
  EXPECT_EQ(queued(), (std::vector<int>{'Y', 13, 27}));
}

TEST_F(TextMouse, SimpleWindowKeepsTheContextAboveIt) {
  open_session("<click 1 9> a");
  mouse_reset();
  menu_rec* b = bar();
  int chains = open(5, 5, 20, 30, W_SHOWN | W_FRAMED);
  // Both windows lie below row 1, so neither covers the bar. Two contexts stand above it, yet a
  // single Esc is expected.
  int list = open(8, 40, 12, 60, W_SHOWN | W_FRAMED);
  ctx_push(CTX_MENU, b, b->window, 0, nullptr, nullptr);
  ctx_push(CTX_WINDOW, nullptr, chains, 0, nullptr, nullptr);
  ctx_push(CTX_WAIT, nullptr, list, 0, nullptr, nullptr);
  on_next_click(mouse_std_handler);
  // The wait window sits on a "Simple Window": only the simple window gets an Esc.
  EXPECT_EQ(queued(), (std::vector<int>{27, key::alt_letter('e')}));
}

TEST_F(TextMouse, FormRoutineAnswersWithRepeatedMoves) {
  open_session("<click 6 12> a");
  mouse_reset();
  int form_win = open(3, 5, 12, 40, W_SHOWN | W_FRAMED);
  // A miss answers with key 0 and count 0. For the click on row 6 the field is 6 - 3 = 3, and
  // moving there from field 0 takes three times key 336.
  mouse_ctx_hooks[CTX_GETS] = [](const ctx_rec* c, int row, int col) {
    if (!mouse_hit(c->window, row, col)) return MouseAnswer{0, 0};
    return mouse_list_move(0, row - 3, 336, 328);  // fields one per row from row 3
  };
  ctx_push(CTX_GETS, nullptr, form_win, 0, nullptr, nullptr);
  on_next_click(mouse_std_handler);
  EXPECT_EQ(queued(), (std::vector<int>{336, 336, 336}));
  EXPECT_EQ(mouse_keys, 3);
}

TEST_F(TextMouse, ListMoves) {
  struct Case {
    int current, hit, key, count;
  } cases[] = {{2, 2, 13, 1}, {0, 3, 336, 3}, {5, 1, 328, 4}};
  // Reaching a later entry repeats the first key given, an earlier one the second, once per step:
  // from 5 to 1 is 4 times 328. A hit on the current entry gives one Enter.
  for (const Case& c : cases) {
    MouseAnswer a = mouse_list_move(c.current, c.hit, 336, 328);
    EXPECT_EQ(a.key, c.key) << c.current << "->" << c.hit;
    EXPECT_EQ(a.count, c.count) << c.current << "->" << c.hit;
  }
}

TEST_F(TextMouse, CoveredCellBelongsToTheCoveringWindow) {
  int a = open(5, 5, 10, 30, W_SHOWN | W_FRAMED);
  int b = open(7, 20, 12, 40, W_SHOWN | W_FRAMED);
  // The windows overlap in rows 7..10 and columns 20..30, and the one opened later is on top at
  // (8, 25).
  EXPECT_EQ(mouse_hit(a, 8, 25), 0);
  EXPECT_EQ(mouse_hit(b, 8, 25), 1);
  EXPECT_EQ(mouse_hit(a, 6, 6), 1);
  EXPECT_EQ(mouse_hit(a, 11, 6), 0);  // outside its rectangle
  w_hide(b);
  EXPECT_EQ(mouse_hit(a, 8, 25), 1);
  EXPECT_EQ(mouse_hit(b, 8, 25), 0);
  EXPECT_EQ(mouse_hit(29, 0, 0), 0);  // not open
}

TEST_F(TextMouse, IgnoredDuringDemoAndInGraphics) {
  open_session("<click 4 12> a <click 4 12> b");
  mouse_reset();
  menu_rec* m = pull_down();
  ctx_push(CTX_MENU, m, m->window, 0, nullptr, nullptr);
  int fake;
  demo_playing = reinterpret_cast<demo_record*>(&fake);
  on_next_click(mouse_std_handler);
  // Cleared so that the second click meets only the graphics context. Both clicks are on the
  // "Graphics" row, which would otherwise queue 'G'.
  demo_playing = nullptr;
  ctx_push(CTX_GRAPHICS, nullptr, 0, 0, nullptr, nullptr);
  on_next_click(mouse_std_handler);
  EXPECT_TRUE(queued().empty());
}
}  // namespace
