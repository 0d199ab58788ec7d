/*
 * Checks the modal boxes, the status line, the error watch, the clock and the timed wait on the
 * headless screen. A box waits for a key, so a test stuffs its keys first; the SNAP among them
 * records the screen while the box is up, and the checks read that record once the call has
 * returned. The code under test keeps its state in globals such as the cursor position, lang_flag
 * and kz_errno, which the fixture resets for each test.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "tui_fixture.h"

namespace {
using MsgBoxTest = TuiTest;

// Reads the window's own buffer, stored row after row with w.cols cells each, so the result does
// not depend on what the display shows.
std::string text_of(const w_rec& w, int row, int col, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += char(w.buffer[row * w.cols + col + i].ch);
  return s;
}
}  // namespace

TEST_F(MsgBoxTest, BoxPlacementAndText) {
  const std::string sixty(60, 'x');
  struct Case { int row, col; const char* text; int top, left, bottom, right; };
  const Case cases[] = {
      {23, 0, "short", 18, 0, 21, 28},           // moved up to end on row 21
      {5, 40, sixty.c_str(), 5, 13, 8, 76},      // moved left to end on column 76
      {2, 3, nullptr, 2, 3, 5, 31},
  };
  for (const Case& c : cases) {
    snaps.clear();
    // The box takes its corner from the cursor, as the third case shows. Left there, the first
    // would end on row 26 and the second on column 103, both off the screen.
    screen_cur_row = int16_t(c.row), screen_cur_col = int16_t(c.col);
    stuff_keys({SNAP, key::enter});
    EXPECT_EQ(msg_box("Title", c.text), 0);
    ASSERT_EQ(snaps.size(), 1u);
    const w_rec& w = snaps[0].win;
    EXPECT_EQ(w.top, c.top);
    EXPECT_EQ(w.left, c.left);
    EXPECT_EQ(w.bottom, c.bottom);
    EXPECT_EQ(w.right, c.right);
    std::string text = c.text ? c.text : "<Null>";
    // Centres the text between the frame columns: 60 characters between 13 and 76 start at 13 + 1
    // + (63 - 60 - 2) / 2 + 1 = 15, and "short" between 0 and 28 starts at 0 + 1 + 10 + 1 = 12.
    int col = c.left + 1 + (c.right - c.left - int(text.size()) - 2) / 2 + 1;
    EXPECT_EQ(snaps[0].row(c.top + 1).substr(col, text.size()), text);
    EXPECT_EQ(snaps[0].at(c.top + 1, col).attr, 16 * 4 + 7 + 8);
    EXPECT_EQ(snaps[0].at(c.top, c.left).attr, 6 + 8 + 16 * 4);
    EXPECT_EQ(stuff_count, 0);
  }
  // A box left open by one of the three calls would push this count up.
  EXPECT_EQ(open_count, 1);
}

TEST_F(MsgBoxTest, BoxButtonInEitherLanguage) {
  struct Case { int lang; const char* button; };
  const Case cases[] = {{0, " OK "}, {1, " Да "_cp}};
  for (const Case& c : cases) {
    snaps.clear();
    lang_flag = int16_t(c.lang);
    stuff_keys({SNAP, key::esc});
    msg_box("T", "0123456789012345678901234");  // d = 25: button at (1, 10)
    // The cursor starts at (0, 0), so the frame moves the button from (1, 10) inside the box to
    // row 2, column 11 of the screen. Both labels fill four cells, as a letter is one byte in the
    // code page.
    EXPECT_EQ(snaps.at(0).row(2).substr(11, 4), c.button);
  }
}

TEST_F(MsgBoxTest, ListShowsAtMost21Lines) {
  std::vector<std::string> text;
  for (int i = 1; i <= 30; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "line %02d", i);
    text.push_back(buf);
  }
  // The pointers are collected only after text is complete, because a growing vector moves its
  // strings and would leave earlier pointers dangling.
  std::vector<const char*> lines;
  for (auto& t : text) lines.push_back(t.c_str());
  lines.push_back(nullptr);
  stuff_keys({SNAP, key::enter});
  EXPECT_EQ(msg_list("List", lines.data()), 0);
  const Snap& s = snaps.at(0);
  EXPECT_EQ(s.win.top, 0);
  EXPECT_EQ(s.win.bottom, 24);
  // This gives 36 - 1 = 35, so the seven-character lines start at column 37.
  EXPECT_EQ(s.win.left, (80 - 7) / 2 - 1);
  // Row 0 holds the frame, so line n stands on row n.
  EXPECT_EQ(s.row(21).substr(s.win.left + 2, 7), "line 21");
  for (const std::string& row : s.rows) EXPECT_EQ(row.find("line 22"), std::string::npos);
}

TEST_F(MsgBoxTest, ListCutsLongLinesAndIgnoresEmptyLists) {
  std::string wide(90, 'w');
  const char* lines[] = {"a", wide.c_str(), nullptr};
  stuff_keys({SNAP, key::enter});
  msg_list("Wide", lines);
  const Snap& s = snaps.at(0);
  EXPECT_EQ(s.win.left, 0);
  EXPECT_EQ(s.win.right, 78);
  // Of the 90 characters 76 remain, in columns 2 to 77, which leaves the frame at column 78
  // intact.
  EXPECT_EQ(s.row(s.win.top + 2).substr(2, 76), std::string(76, 'w'));
  EXPECT_EQ(s.at(s.win.top + 2, 78).ch, 0xB3);
  const char* none[] = {nullptr};
  // A list that opened would take this key; the count of 1 below shows that an empty one returns
  // without reading any.
  key_stuff('k');
  EXPECT_EQ(msg_list("None", none), 0);
  EXPECT_EQ(stuff_count, 1);
}

TEST_F(MsgBoxTest, StatusLineBlanksTheRestOfALongerHint) {
  EXPECT_EQ(st_say("x", -1), -1);
  // The same code that w_close leaves for a window that is no longer open.
  EXPECT_EQ(kz_errno, 12);
  int st = w_open_ex(24, 0, 24, 79, nullptr, 0x1004, -1, -1);
  EXPECT_EQ(st_set_window(st), 0);
  EXPECT_EQ(st_set_pos(0, 5), 0);
  // The return value is the column in force before the call: 0 the first time, then the 5 just
  // set.
  EXPECT_EQ(st_set_pos(0, 5), 5);
  const w_rec& w = window_table[st];
  std::string thirty(30, 'L');
  ASSERT_EQ(st_say(thirty.c_str(), 0x1F), 0);
  ASSERT_EQ(st_say("0123456789", -1), 0);
  EXPECT_EQ(text_of(w, 0, 5, 10), "0123456789");
  EXPECT_EQ(w.buffer[5].attr, w.text_attr);
  // The first hint covered columns 5 to 34 and the second covers 5 to 14, so these twenty cells
  // must go back to the window's fill.
  for (int c = 15; c < 35; ++c) {
    EXPECT_EQ(w.buffer[c].ch, w.fill_char) << c;
    EXPECT_EQ(w.buffer[c].attr, w.fill_attr) << c;
  }
  EXPECT_EQ(plat_screen()[24 * 80 + 20].ch, ' ');
  ASSERT_EQ(st_say(nullptr, -1), 0);
  EXPECT_EQ(text_of(w, 0, 5, 10), std::string(10, ' '));
  EXPECT_EQ(st_get_hint(), nullptr);
}

// A caller saves the hint shown and puts it back later; the text it was
// given may have been a temporary long gone by then.
TEST_F(MsgBoxTest, AHintSavedAndPutBackOutlivesTheTextItCameFrom) {
  int st = w_open_ex(24, 0, 24, 79, nullptr, 0x1004, -1, -1);
  st_set_window(st);
  st_set_pos(0, 0);
  const char* saved = nullptr;
  {
    std::string temporary = "Choose a variant";
    ASSERT_EQ(st_say(temporary.c_str(), -1), 0);
    // The pointer must lead to text the status line keeps itself, since temporary is overwritten
    // and destroyed before saved is read.
    saved = st_get_hint();
    temporary.assign(40, 'x');  // the caller's buffer changes and goes away
  }
  ASSERT_EQ(st_say("Another hint", -1), 0);
  ASSERT_NE(saved, nullptr);
  EXPECT_STREQ(saved, "Choose a variant");
  // Here the status line is handed its own stored text, which it must not damage while taking it
  // in.
  ASSERT_EQ(st_say(saved, -1), 0);
  EXPECT_EQ(text_of(window_table[st], 0, 0, 16), "Choose a variant");
  EXPECT_EQ(st_get_hint(), saved);  // the same text keeps its place
}

TEST_F(MsgBoxTest, ErrorWatchShowsLoseControlOnceAndClears) {
  call_register(sys_check_errno, "sys_check_errno");
  EXPECT_EQ(w_open(3, 3, 4, 10, "bad"), -1);  // framed, no interior row
  EXPECT_EQ(kz_errno, 5);
  // The box comes up in the key wait after 'q' is taken, and the SNAP inside it.
  stuff_keys({'q', SNAP, key::enter});
  EXPECT_EQ(key_get(), 'q');
  EXPECT_EQ(kz_errno, 0);
  const Snap& s = snaps.at(0);
  std::string all;
  for (const std::string& r : s.rows) all += r;
  EXPECT_NE(all.find("LOSE Control"), std::string::npos);
  EXPECT_NE(all.find("(kz_,,_dos)errno := (5 "), std::string::npos);
  EXPECT_NE(all.find("CoreL = "), std::string::npos);
  int watches = 0;
  // The box ran its own key wait from inside a registered call, and the watch must still be in the
  // list exactly once afterwards.
  for (call_node* n = keyloop_text; n; n = n->next) watches += n->function == sys_check_errno;
  EXPECT_EQ(watches, 1);
  EXPECT_EQ(open_count, 1);
}

TEST_F(MsgBoxTest, ErrorWatchShowsFreeMemoryOnTheStatusLine) {
  int st = w_open_ex(24, 0, 24, 79, nullptr, 0x1004, -1, -1);
  st_set_window(st);
  sys_check_errno();
  // Six columns, the figure at their right: the kilobytes the system has left
  // (at most 999999), so it can only be compared with the system's own figure.
  const std::string shown = text_of(window_table[st], 0, 72, 6);
  const size_t first = shown.find_first_not_of(' ');
  ASSERT_NE(first, std::string::npos) << "[" << shown << "]";
  EXPECT_EQ(shown.find_first_not_of("0123456789", first), std::string::npos) << "[" << shown << "]";
  const long figure = std::stol(shown.substr(first));
  EXPECT_LE(figure, 999999);
  // Free memory moves between the two readings, so they may differ by 64 MB, counted here in
  // kilobytes.
  EXPECT_NEAR(double(figure), double(kz_coreleft()), 64.0 * 1024);
}

// A hint that reaches column 72 covers the figure, and the blanks after a
// shorter one wipe it: either way the figure comes back whole.
TEST_F(MsgBoxTest, FreeMemoryComesBackAfterAHintCoveredIt) {
  int st = w_open_ex(24, 0, 24, 79, nullptr, 0x1004, -1, -1);
  st_set_window(st);
  st_set_pos(0, 0);
  const std::string long_hint(79, 'h');
  const char* const hints[][2] = {
      {long_hint.c_str(), "short"}, {long_hint.c_str(), nullptr}, {"short", long_hint.c_str()}};
  // The figure is drawn, overwritten by two hints in turn, then asked for again; the second call
  // must repaint it even if the number has not changed.
  for (const auto& pair : hints) {
    sys_check_errno();
    for (const char* hint : pair) st_say(hint, -1);
    sys_check_errno();
    char expected[16];
    std::snprintf(expected, sizeof expected, "%6ld", kz_coreleft());
    EXPECT_EQ(text_of(window_table[st], 0, 72, 6), expected) << (pair[1] ? pair[1] : "none");
  }
}

TEST_F(MsgBoxTest, ClockWritesOnlyWhenTheSecondChanges) {
  int top = w_open_ex(0, 0, 0, 79, nullptr, 0x1004, -1, -1);
  clock_set(top, 0, 72, 0x70);
  auto shown = [] {
    std::string s;
    for (int c = 72; c < 80; ++c) s += char(plat_screen()[c].ch);
    return s;
  };
  clock_tick();  // the headless clock starts at 12:00:00 and moves only by waits
  EXPECT_EQ(shown(), "12:00:00");
  EXPECT_EQ(plat_screen()[72].attr, 0x70);
  // The dashes are a marker: they survive a tick that writes nothing and vanish under one that
  // redraws the time.
  w_text_win(top, 0, 72, "--");
  clock_tick();
  EXPECT_EQ(shown().substr(0, 2), "--");
  plat_sleep_ms(1000);
  clock_tick();
  EXPECT_EQ(shown(), "12:00:01");
  w_text_win(top, 0, 72, "--");
  // The second does change here, but with a graphics context on top the tick must leave the text
  // screen alone.
  ctx_push(CTX_GRAPHICS, nullptr, 0, 0, nullptr, nullptr);
  plat_sleep_ms(1000);
  clock_tick();
  EXPECT_EQ(shown().substr(0, 2), "--");
  ctx_pop();
}

namespace {
int idle_runs = 0;
void count_runs() { ++idle_runs; }
}  // namespace

TEST_F(MsgBoxTest, TimeWaitSleepsAndRunsTheCalls) {
  call_register(count_runs, "count");
  struct Case { int hundredths; };
  for (Case c : {Case{0}, Case{1}, Case{150}, Case{5999}}) {
    idle_runs = 0;
    int64_t before = plat_ticks_ms();
    time_wait(c.hundredths);
    int64_t slept = plat_ticks_ms() - before;
    EXPECT_GE(slept, c.hundredths * 10) << c.hundredths;
    // A hundredth is 10 ms, so 150 must sleep at least 1500 ms and less than 1520. Even a wait of
    // 0 has to run the registered calls once.
    EXPECT_LT(slept, c.hundredths * 10 + 20) << c.hundredths;
    EXPECT_GE(idle_runs, 1);
  }
}
