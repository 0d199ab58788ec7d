// The help screen and help visits: scrolling, items, choosing, going back,
// the nesting limit, command items, help on help.
#include <cstring>

#include "help_fixture.h"
#include "tui/mouse.h"

namespace {
// Put among the stuffed keys like any other key, it runs its handler at just that point of a
// visit.
constexpr int PROBE = 0x1F1;  // records the help screen's context while it runs

struct Probe {
  std::string hint;
  int history;
  MouseAnswer click;  // a click on the probed cell
};
std::vector<Probe> probes;
int probe_row = 0, probe_col = 0;

// Runs in the middle of a visit and notes the state at that moment. If the top context is not a
// help screen, or has no mouse hook, the click stays {0, 0}. Tests set probe_row and probe_col
// before the visit starts.
int probe_handler(int) {
  Probe p{ctx_top && ctx_top->hint ? ctx_top->hint : "", help_history_count, {0, 0}};
  if (ctx_top && ctx_top->type == CTX_HELP && mouse_ctx_hooks[CTX_HELP])
    p.click = mouse_ctx_hooks[CTX_HELP](ctx_top, probe_row, probe_col);
  probes.push_back(p);
  return 0;
}

class HelpScreenTest : public HelpTest {
 protected:
  void SetUp() override {
    HelpTest::SetUp();
    // The list is a global and would otherwise carry over from the test before.
    probes.clear();
    key_register(PROBE, probe_handler, "probe");
  }
  // Column of `text` on row r of snapshot s, or -1.
  static int col_of(const Snap& s, int r, const std::string& text) {
    size_t c = s.row(r).find(text);
    return c == std::string::npos ? -1 : int(c);
  }
  static int row_of(const Snap& s, const std::string& text) {
    // Goes from the top down, so the first row containing the text wins.
    for (int r = 0; r < SCREEN_ROWS; ++r)
      if (col_of(s, r, text) >= 0) return r;
    return -1;
  }
  static bool shows(const Snap& s, const std::string& text) { return row_of(s, text) >= 0; }
};

TEST_F(HelpScreenTest, ScrollsOnlyPastTwentyOneLines) {
  struct Case {
    int lines;
    bool scrolls;
  };
  for (Case c : {Case{21, false}, Case{22, true}}) {
    load(numbered_topic("T", c.lines));
    snaps.clear();
    probes.clear();
    // The probe comes before any scrolling, and the three snapshots show the topic as opened,
    // after one step down and at the end.
    visit("T", {SNAP, PROBE, key::down, SNAP, key::end, SNAP, key::esc});
    ASSERT_EQ(snaps.size(), 3u);
    const w_rec& w = snaps[0].win;
    // 21 text rows and the two frame rows make 23 rows, so bottom and top differ by 22. Both
    // topics get this height.
    EXPECT_EQ(w.bottom - w.top, 22) << c.lines;
    EXPECT_EQ(w.top, 1);
    // Both bits of 0x410 must be set for a scrolling window; one alone does not count.
    EXPECT_EQ((w.flags & 0x410) == 0x410, c.scrolls) << c.lines;
    EXPECT_EQ(snaps[1].win.view_row, c.scrolls ? 1 : 0) << c.lines;
    // The scrolled contents are two lines longer than the topic, so End stops at lines + 2 - 21:
    // row 3 for 22 lines.
    EXPECT_EQ(snaps[2].win.view_row, c.scrolls ? c.lines + 2 - 21 : 0) << c.lines;
    EXPECT_EQ(shows(snaps[0], "line 21"), true);
    EXPECT_EQ(shows(snaps[0], "line 22"), false);
    EXPECT_EQ(probes.at(0).hint, c.scrolls ? "ESC;F1;Up/Dn/PgUp/PgDn/Home/End-Scroll" : "ESC;F1;");
    help_close();
  }
}

TEST_F(HelpScreenTest, AFarItemDoesNotScrollTheNewTopic) {
  std::string src = "@topic A\n";
  for (int i = 1; i <= 30; ++i) src += i == 28 ? "far $item$A$\n" : "line " + std::to_string(i) + "\n";
  load(src);
  visit("A", {SNAP, key::esc});
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].win.view_row, 0);
  EXPECT_TRUE(shows(snaps[0], "line 1 "));
}

TEST_F(HelpScreenTest, TopicWiderThanTheScreenIsShown78Wide) {
  ASSERT_TRUE(compile_help(dir, "@topic W\n" + std::string(60, 'w') + "\n").empty());
  std::string ind = read_bytes(dir + "/Vibe_e.IND");
  // The compiler refuses text wider than 78, so the width is patched by hand: byte 39 of record 1,
  // the topic, as record 0 is the file. The reader checks the time of the help text file, not of
  // the index, so the rewritten index still opens.
  ind[8 + 41 + 39] = 100;  // the topic's width
  write_text(dir + "/Vibe_e.IND", ind);
  ASSERT_EQ(help_open((dir + "/Vibe_e.IND").c_str()), 0);
  visit("W", {SNAP, key::esc});
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].win.left, 0);
  // Columns 0 to 79 are the whole screen: 78 for text and one on each side for the frame.
  EXPECT_EQ(snaps[0].win.right, 79);
  EXPECT_EQ(snaps[0].win.bottom - snaps[0].win.top, 2);
}

TEST_F(HelpScreenTest, TwoItemsOnALineAndTabWithoutWrap) {
  load("@topic A\npre $one$B$ mid $two$B$ post\n@topic B\nbee\n");
  probe_row = -1;
  // The second Tab and the second Shift-Tab each press against an end of the item list, where the
  // selection must stay put.
  visit("A", {SNAP, PROBE, key::tab, SNAP, key::tab, SNAP, key::shift_tab, key::shift_tab, SNAP,
              key::esc});
  ASSERT_EQ(snaps.size(), 4u);
  // Each item brings a blank of its own on both sides, which together with the typed ones gives
  // the double blanks.
  const int r = row_of(snaps[0], "pre  one  mid  two  post");
  ASSERT_GE(r, 0) << snaps[0].row(12);
  const int one = col_of(snaps[0], r, "one"), two = col_of(snaps[0], r, "two");
  const w_rec& w = snaps[0].win;
  auto attr = [&](int s, int c) { return int(snaps[size_t(s)].at(r, c).attr); };
  EXPECT_EQ(attr(0, one), w.select_attr);
  EXPECT_EQ(attr(0, two), w.item_attr);
  // The blank that an item adds before its word keeps the colour of plain text.
  EXPECT_EQ(attr(0, one - 1), w.text_attr);
  EXPECT_EQ(attr(1, one), w.item_attr);
  EXPECT_EQ(attr(1, two), w.select_attr);
  EXPECT_EQ(attr(2, two), w.select_attr);  // no wrap past the last item
  EXPECT_EQ(attr(3, one), w.select_attr);  // nor before the first
  EXPECT_EQ(probes.at(0).hint, "ESC;F1;TAB/BTAB/Enter-Items;");
}

TEST_F(HelpScreenTest, ClickOnAnItemMovesOrChoosesIt) {
  load("@topic A\npre $one$B$ mid $two$B$ post\n@topic B\nbee\n");
  // This visit only finds out where the words are; the visits below open the same topic and rely
  // on the same layout.
  visit("A", {SNAP, key::esc});
  const int r = row_of(snaps.at(0), "pre  one");
  const int one = col_of(snaps[0], r, "one"), two = col_of(snaps[0], r, "two");
  struct Case {
    int row, col;
    int key, count;
  };
  // "one" is selected at the start. A click on the last letter of "two" therefore answers with one
  // Tab, a click on "one" itself with Enter. The cell two columns before "two" is plain text and
  // gives -1, and the corner of the screen gives 0.
  const Case cases[] = {{r, two + 2, key::tab, 1}, {r, one, key::enter, 1}, {r, two - 2, -1, 0},
                        {0, 0, 0, 0}};
  for (const Case& c : cases) {
    probes.clear();
    probe_row = c.row, probe_col = c.col;
    visit("A", {PROBE, key::esc});
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].click.key, c.key) << c.row << "," << c.col;
    if (c.key > 0) {
      EXPECT_EQ(probes[0].click.count, c.count);
    }
  }
}

TEST_F(HelpScreenTest, ItemToAMissingTopicKeepsTheScreen) {
  ASSERT_TRUE(compile_help(dir, "@topic A\nsee $bee$B$\n@topic B\nbee text\n").empty());
  std::string ind = read_bytes(dir + "/Vibe_e.IND");
  // The compiler refuses an item with an unknown target, so the name is changed afterwards: this
  // is the first byte of record 2, after the file and topic A. The item in the text still asks for
  // B.
  ind[8 + 2 * 41] = 'Z';  // topic B is now called Z
  write_text(dir + "/Vibe_e.IND", ind);
  ASSERT_EQ(help_open((dir + "/Vibe_e.IND").c_str()), 0);
  // The first Enter chooses the item and brings up the message, the second closes it, and topic A
  // must be there again.
  visit("A", {key::enter, SNAP, key::enter, SNAP, key::esc});
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(shows(snaps[0], "NO Help found for Item <B>."));
  EXPECT_TRUE(shows(snaps[1], "see  bee"));
  EXPECT_FALSE(shows(snaps[1], "NO Help found"));
}

TEST_F(HelpScreenTest, BackRestoresScrollAndSelectedItem) {
  std::string a = "@topic A\n";
  for (int i = 1; i <= 30; ++i)
    a += i == 25 ? "row 25 $first$B$ and $second$B$\n" : "row " + std::to_string(i) + "\n";
  load(a + "@topic B\nbee text\n");
  // Page Down brings row 25 into view and Tab moves on to its second item, so both the scroll and
  // the selection differ from those of a freshly opened topic when Enter leaves it.
  visit("A", {key::pgdn, key::tab, key::enter, SNAP, PROBE, key::alt_f(1), SNAP, PROBE, key::esc});
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(shows(snaps[0], "bee text"));
  // Topic A and topic B have one entry each; going back drops B's.
  EXPECT_EQ(probes.at(0).history, 2);
  EXPECT_EQ(probes.at(0).hint, "ESC;F1;ALT_F1;");
  const Snap& back = snaps[1];
  EXPECT_EQ(back.win.view_row, 32 - 21);
  const int r = row_of(back, "row 25");
  // Window top 1, one frame row, and row 25 at index 24 less the 11 rows scrolled away: screen row
  // 15.
  EXPECT_EQ(r, 1 + 1 + 24 - 11);
  EXPECT_EQ(int(back.at(r, col_of(back, r, "second")).attr), back.win.select_attr);
  EXPECT_EQ(int(back.at(r, col_of(back, r, "first")).attr), back.win.item_attr);
  EXPECT_EQ(probes.at(1).history, 1);
}

TEST_F(HelpScreenTest, PastTheNestingLimitTheTopicIsShownWithoutAnEntry) {
  std::string src;
  for (int i = 0; i <= 52; ++i)
    src += "@topic T" + std::to_string(i) + "\ntopic number " + std::to_string(i) +
           (i < 52 ? " $next$T" + std::to_string(i + 1) + "$" : "") + "\n";
  load(src);
  // Fifty of these lead from T0 to T50 and fill the history with 51 entries. The last one asks for
  // T51, which finds no room and brings up the message.
  std::vector<int> keys(51, key::enter);
  // The next Enter closes the message and T51 appears. As it has no entry, Alt-F1 returns to the
  // newest one, T50, without removing it, and the count stays 51.
  keys.insert(keys.end(), {SNAP, key::enter, SNAP, PROBE, key::alt_f(1), SNAP, PROBE, key::esc});
  help_keyword = "T0";
  for (int k : keys) key_stuff(k);
  help_running = 1;
  help_main();
  help_running = 0;
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_TRUE(shows(snaps[0], "Nesting Limit."));
  EXPECT_TRUE(shows(snaps[1], "topic number 51"));
  EXPECT_EQ(probes.at(0).history, 51);
  EXPECT_EQ(probes.at(0).hint, "ESC;F1;ALT_F1;Enter-Items;");
  EXPECT_TRUE(shows(snaps[2], "topic number 50"));
  EXPECT_EQ(probes.at(1).history, 51);
  EXPECT_EQ(help_history[50].item_line, 0);  // T50 kept its own view, untouched by T51
}

TEST_F(HelpScreenTest, CommandItemReportsItsReturnValue) {
  load("@topic C\nrun $three$>exit 3$\n");
  ::testing::internal::CaptureStdout();
  // A command that returns other than zero brings up a message; the second Enter closes it and the
  // topic is shown again.
  visit("C", {key::enter, SNAP, key::enter, SNAP, key::esc});
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The command is echoed to standard output with its > sign, which is why the output is captured
  // around the whole visit.
  EXPECT_NE(out.find("\n>exit 3\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nReturn value is (3).\n"), std::string::npos) << out;
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(shows(snaps[0], "Cannot execute command:"));
  EXPECT_TRUE(shows(snaps[1], "run  three"));
}

TEST_F(HelpScreenTest, F1InsideHelpShowsHelpOnHelp) {
  load("@topic A\nplain\n");
  for (int lang : {0, 1}) {
    snaps.clear();
    lang_flag = int16_t(lang);
    // The first Esc leaves only the help on help and uncovers topic A; the second ends the visit.
    // The loaded index holds nothing but A, so this text does not come from it.
    visit("A", {key::f1, SNAP, key::esc, SNAP, key::esc});
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_TRUE(shows(snaps[0], lang ? " ESC                - выход из справочной системы"_cp
                                     : " ESC      - exit Help system"));
    EXPECT_TRUE(shows(snaps[1], "plain"));
  }
  EXPECT_EQ(key_find(key::f1), nullptr);  // F1 belongs to help only inside it
}

TEST_F(HelpScreenTest, AltF1OutsideHelpShowsTheLastTopicOfTheVisit) {
  load("@topic A\nsee $bee$B$\n@topic B\nbee text\n");
  EXPECT_EQ(key_find(key::alt_f(1)), nullptr);  // nothing to go back to before a visit
  visit("A", {key::enter, key::esc});
  ASSERT_NE(key_find(key::alt_f(1)), nullptr);
  // The keys are queued first because the dispatch below runs a whole visit before it returns. The
  // history outlives the first visit: B opens, and Alt-F1 inside still leads back to A.
  stuff_keys({SNAP, key::alt_f(1), SNAP, key::esc});
  EXPECT_EQ(key_dispatch(key::alt_f(1)), 0);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(shows(snaps[0], "bee text"));
  EXPECT_TRUE(shows(snaps[1], "see  bee"));
}

TEST_F(HelpScreenTest, WarningsWithoutIndexOrTopic) {
  visit("A", {SNAP, key::enter});
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(shows(snaps[0], " Help File is NOT Available."));
  load("@topic NO_HELP\ndefault topic\n");
  snaps.clear();
  // Without a keyword the default one, NO_HELP, is looked up.
  visit(nullptr, {SNAP, key::esc});
  EXPECT_TRUE(shows(snaps.at(0), "default topic"));
  snaps.clear();
  // A keyword that is given but not found does not fall back to the default topic; the message
  // names it.
  visit("Missing", {SNAP, key::enter});
  EXPECT_TRUE(shows(snaps.at(0), "NO Help found for Item <Missing>."));
}
TEST_F(HelpScreenTest, F5PrintsTheWindow) {
  load("@topic P\nprinted page\n");
  const std::string saved = plat_printer;
  // Printing goes to a file in the test's directory; the global is put back right after the visit.
  plat_printer = dir + "/printer.txt";
  visit("P", {key::f(5), key::esc});
  plat_printer = saved;
  EXPECT_NE(read_bytes(dir + "/printer.txt").find("printed page"), std::string::npos);
}

TEST_F(HelpScreenTest, NoKeywordAndNoDefault) {
  load("@topic NO_HELP\ndefault topic\n");
  // With the default taken away too, the NO_HELP topic is not used, though the index has it.
  help_set_default_keyword(nullptr);
  visit(nullptr, {SNAP, key::enter});
  EXPECT_TRUE(shows(snaps.at(0), " Help Keyword is NULL."));
}
TEST_F(HelpScreenTest, StatusLineShowsTheKeysAndGetsItsHintBack) {
  load("@topic A\nsee $bee$B$\n@topic B\nbee text\n");
  const int status = w_open_ex(24, 0, 24, 79, nullptr, 0x1004, -1, -1);
  ASSERT_GT(status, 0);
  st_set_window(status);
  static const char hint[] = "the menu's own hint";
  st_say(hint, -1);
  visit("A", {SNAP, key::esc});
  ASSERT_EQ(snaps.size(), 1u);
  // With a single item the hint offers Enter only; the Tab keys are added when there are several.
  EXPECT_NE(snaps[0].row(24).find("ESC;F1;Enter-Items;"), std::string::npos) << snaps[0].row(24);
  EXPECT_STREQ(st_get_hint(), hint);
  // The old hint must be back on the screen as well as in the stored state, starting at column 0.
  EXPECT_EQ(screen_text(24, 0, 40).find("the menu's own hint"), 0u);
}
}  // namespace
