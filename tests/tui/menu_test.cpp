/*
 * Runs menus and choice lists on queued keys and checks which actions ran, what the screen showed
 * and which error number was left. A test builds its menus, queues the keys, then calls
 * menu_driver or menu_simple, which reads keys until something ends it, so the keys must be in
 * place before the call. A SNAP among them stores a picture of the screen in snaps. Items that run
 * record() leave their text in the shared vector chosen, and action_result goes back to the
 * driver.
 */
#include <string>
#include <vector>

#include "tui_fixture.h"

namespace {
std::vector<std::string> chosen;  // texts of the items whose action ran
// What record() returns to the driver. At 0 the item's own flags decide whether the menu goes on,
// and with the 0x0180 used below it does.
int action_result = 0;
int record(menu_rec* m) {
  chosen.push_back(m->cur_item->text);
  return action_result;
}

// menu_create returns nullptr for a style name it cannot find, so the standard styles are made
// here, after the base set-up. chosen and action_result would carry over between tests without the
// reset.
class MenuTest : public TuiTest {
 protected:
  void SetUp() override {
    TuiTest::SetUp();
    chosen.clear();
    action_result = 0;
    menu_std_styles(0);
  }
  // The frame's corner is at row and col, so with the defaults the first item is on row 5 and the
  // interior starts at column 11. A "-" becomes a separator. The menu stays open after an action,
  // so the key lists need an Esc.
  menu_rec* vertical(const std::vector<const char*>& texts, int row = 4, int col = 10) {
    menu_rec* m = menu_create(row, col, "Title", "Name", "STDVERT");
    for (const char* t : texts) {
      if (std::string(t) == "-") menu_add_separator(m);
      else menu_add_item(m, t, nullptr, 0, record, nullptr, nullptr, nullptr, 0x0180);
    }
    return m;
  }
};
}  // namespace

// An attribute is 16 times the background plus the foreground: 27 is 11 on 1, 113 is 1 on 7. SetUp
// has already made both styles, so menu_std_styles must also give new attributes to existing
// names.
TEST_F(MenuTest, StandardStyles) {
  struct Case { int colour; int normal, selected, disabled, frame; };
  const Case cases[] = {{1, 27, 113, 19, 23}, {0, 15, 112, 7, 7}};
  for (const Case& c : cases) {
    kz_colors(c.colour);
    menu_std_styles(0);
    for (const char* name : {"STDHORIZ", "STDVERT"}) {
      menu_style* s = menu_style_find(name);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->normal_attr, c.normal) << name;
      EXPECT_EQ(s->select_attr, c.selected) << name;
      EXPECT_EQ(s->disabled_attr, c.disabled) << name;
      EXPECT_EQ(s->frame_attr, c.frame) << name;
    }
  }
  EXPECT_EQ(menu_style_find("STDHORIZ")->flags, 0x121);
  EXPECT_EQ(menu_style_find("STDHORIZ")->width, 80);
  EXPECT_EQ(menu_style_find("STDVERT")->flags, 0x122);
  EXPECT_EQ(menu_style_find("STDVERT")->width, -1);
  menu_std_styles(1);
  EXPECT_EQ(menu_style_find("STDVERT")->frame_attr, 9);
}

// The code depends on the state of the chain: a taken name gives 4; deleting an unknown name gives
// 25 while the chain has entries and 24 once both standard styles are gone.
TEST_F(MenuTest, StyleChainErrors) {
  EXPECT_EQ(menu_style_create("STDVERT", 2, -1, 1, 2, 3, 4), -1);
  EXPECT_EQ(kz_errno, 4);
  kz_errno = 0;
  EXPECT_EQ(menu_style_find("NOPE"), nullptr);
  EXPECT_EQ(kz_errno, 23);
  EXPECT_EQ(menu_style_delete("NOPE"), -1);
  EXPECT_EQ(kz_errno, 25);
  EXPECT_EQ(menu_style_delete("STDVERT"), 0);
  EXPECT_EQ(menu_style_delete("STDHORIZ"), 0);
  EXPECT_EQ(menu_style_delete("STDHORIZ"), -1);
  EXPECT_EQ(kz_errno, 24);
  EXPECT_EQ(menu_create(1, 1, "t", "n", "STDVERT"), nullptr);
  ASSERT_EQ(menu_style_create("X", 2, -1, 1, 2, 3, 4), 0);
  // menu_styles is just the list head, so its next is X, the one style left. The magic is put back
  // below to make the chain valid again.
  menu_styles.next->magic = 5;
  kz_errno = 0;
  EXPECT_EQ(menu_style_create("Y", 2, -1, 1, 2, 3, 4), -1);
  EXPECT_EQ(kz_errno, 23);
  menu_styles.next->magic = MENU_STYLE_MAGIC;
}

TEST_F(MenuTest, LeadingSeparatorsAreSkipped) {
  menu_rec* m = vertical({"-", "-", "First", "Second"});
  stuff_keys({key::enter, key::esc});
  EXPECT_EQ(menu_driver(m), 128);
  EXPECT_EQ(chosen, std::vector<std::string>{"First"});
}

// With nothing to choose the driver returns 128 without reading a key: the queued x is still
// there. The counts are taken after the menu is built, so they measure the driver alone.
TEST_F(MenuTest, SeparatorsOnlyEndAtOnce) {
  menu_rec* m = vertical({"-", "-"});
  key_stuff('x');
  int windows = open_count, blocks = kz_alocnt;
  EXPECT_EQ(menu_driver(m), 128);
  EXPECT_EQ(stuff_count, 1);
  EXPECT_EQ(open_count, windows);
  EXPECT_EQ(kz_alocnt, blocks);
  EXPECT_EQ(ctx_top, nullptr);
}

// A new menu in each case puts the highlight back on "A". Three Downs go to B, C and A again,
// because the separator is no stop.
TEST_F(MenuTest, MovesWrapAround) {
  struct Case { std::vector<int> keys; const char* chosen; };
  const Case cases[] = {
      {{key::down, key::down, key::down, key::enter}, "A"},
      {{key::up, key::enter}, "C"},
      {{key::down, key::down, key::enter}, "C"},  // over the separator
  };
  for (const Case& c : cases) {
    chosen.clear();
    menu_rec* m = vertical({"A", "B", "-", "C"});
    for (int k : c.keys) key_stuff(k);
    key_stuff(key::esc);
    EXPECT_EQ(menu_driver(m), 128);
    EXPECT_EQ(chosen, std::vector<std::string>{c.chosen});
    menu_delete(m);
  }
}

TEST_F(MenuTest, OneSelectableItemDoesNotMove) {
  menu_rec* m = vertical({"-", "Only", "-"});
  stuff_keys({key::down, key::enter, key::esc});
  menu_driver(m);
  EXPECT_EQ(chosen, std::vector<std::string>{"Only"});
  EXPECT_EQ(kz_errno, 6);
}

// The search ignores case and starts after the current item: from "Alpha" the first a goes to
// "apex", A wraps round to "Alpha", the last a returns to "apex".
TEST_F(MenuTest, SameLetterAlternatesWithoutChoosing) {
  menu_rec* m = vertical({"Alpha", "Beta", "apex"});
  stuff_keys({'a', SNAP, 'A', SNAP, 'a', SNAP, key::esc});
  EXPECT_EQ(menu_driver(m), 128);
  EXPECT_TRUE(chosen.empty());
  ASSERT_EQ(snaps.size(), 3u);
  // Rows 5..7 hold the items; the highlight shows in the selected attribute.
  int rows[3] = {7, 5, 7};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(snaps[i].at(rows[i], 11).attr, 113) << i;
    EXPECT_EQ(snaps[i].at(rows[i] == 5 ? 7 : 5, 11).attr, 27) << i;
  }
}

// The letter o stays on "Open" because "Other" is disabled, and Enter runs it. Down does land on
// "Other", where Enter does nothing. Alt+L moves to "Last" without running it; otherwise the Enter
// after it would add a second "Last" to chosen.
TEST_F(MenuTest, HotKeySkipsDisabledAndDisabledIgnoresEnter) {
  menu_rec* m = vertical({"Open", "Other", "Last"});
  menu_disable_item(m, "Other");
  menu_find_item(m, "Last")->hot_key = key::alt_letter('l');
  stuff_keys({'o', key::enter, key::down, key::enter, key::alt_letter('l'), key::enter, key::esc});
  menu_driver(m);
  EXPECT_EQ(chosen, (std::vector<std::string>{"Open", "Last"}));
  EXPECT_EQ(menu_enable_item(m, "Other"), 0);
  EXPECT_EQ(menu_enable_item(m, "None"), -1);
}

// A menu that ends returns 0 and leaves the Esc queued; one that goes on takes the Esc and returns
// 128. The action's result comes before the item's flags: 0x0080 keeps the menu open despite the
// item's 0x0010, while a result of 0 lets that 0x0010 end it.
TEST_F(MenuTest, ResultsAndEndFlags) {
  struct Case { int result; int item_flags; bool ends; };
  const Case cases[] = {
      {0x0010, 0, true},       {0x0090, 0, true},  // 0x0080 does not beat the result's 0x0010
      {0x0080, 0x0010, false}, {0, 0x0010, true},
      {0x0100, 0, false},
  };
  for (const Case& c : cases) {
    chosen.clear();
    action_result = c.result;
    menu_rec* m = menu_create(4, 10, "T", "N", "STDVERT");
    menu_add_item(m, "Item", nullptr, 0, record, nullptr, nullptr, nullptr, c.item_flags);
    stuff_keys({key::enter, key::esc});
    EXPECT_EQ(menu_driver(m), c.ends ? 0 : 128) << c.result << " " << c.item_flags;
    EXPECT_EQ(stuff_count, c.ends ? 1 : 0);
    stuff_count = 0;
    menu_delete(m);
  }
}

namespace {
struct Bar {
  menu_rec* bar;
  menu_rec* first;
  menu_rec* second;
};
// Frames at (4, 1) and (4, 12) put the first item texts on row 5 at columns 2 and 13, where the
// tests look for them. A bar entry carries its pull-down in the argument that otherwise holds an
// action's data.
Bar make_bar() {
  Bar b;
  b.bar = menu_create(1, 0, "Bar", "Main_Menu", "STDHORIZ");
  b.first = menu_create(4, 1, "First", "First", "STDVERT");
  b.second = menu_create(4, 12, "Second", "Second", "STDVERT");
  menu_add_item(b.bar, "One", nullptr, key::alt_letter('o'), nullptr, b.first, "hint one",
                "One", MI_SUBMENU);
  menu_add_item(b.bar, "Two", nullptr, key::alt_letter('t'), nullptr, b.second, "hint two",
                "Two", MI_SUBMENU);
  menu_add_item(b.first, "f1 item", nullptr, 0, record, nullptr, "hint f1", nullptr, 0x0180);
  menu_add_item(b.first, "f2 item", nullptr, 0, record, nullptr, "hint f2", nullptr, 0x0180);
  menu_add_item(b.second, "s1 item", nullptr, 0, record, nullptr, "hint s1", nullptr, 0x0180);
  return b;
}
}  // namespace

// Enter opens "First"; Right closes it, moves the bar to "Two" and opens "Second" by itself, so
// the next Enter already runs "s1 item". The two Escs end the pull-down and the bar.
TEST_F(MenuTest, RightInAPullDownOpensTheNextOne) {
  Bar b = make_bar();
  type_keys({key::enter, key::right, SNAP, key::enter, key::esc, key::esc});
  EXPECT_EQ(menu_driver(b.bar), 128);
  EXPECT_EQ(chosen, std::vector<std::string>{"s1 item"});
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].row(5).substr(13, 7), "s1 item");
  EXPECT_EQ(snaps[0].row(5).substr(2, 7), std::string(7, ' '));  // the first pull-down closed
  EXPECT_EQ(b.bar->cur_item->text, std::string("Two"));
}

// Alt+T belongs to the bar, so the pull-down gives way and the bar moves to "Two". "Second" is not
// opened: the single Esc left is enough to end the bar.
TEST_F(MenuTest, HotKeyOfTheBarFromInsideAPullDown) {
  Bar b = make_bar();
  type_keys({key::enter, key::alt_letter('t'), SNAP, key::esc});
  EXPECT_EQ(menu_driver(b.bar), 128);
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(b.bar->cur_item->text, std::string("Two"));
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].row(5).substr(2, 7), std::string(7, ' '));  // the pull-down has ended
}

TEST_F(MenuTest, StatusHintFollowsTheItemAndIsRestored) {
  int st = w_open_ex(24, 0, 24, 79, nullptr, 0x1004, -1, -1);
  st_set_window(st);
  st_set_pos(0, 5);
  st_say("before", -1);
  Bar b = make_bar();
  stuff_keys({SNAP, key::enter, key::down, SNAP, key::esc, key::esc});
  menu_driver(b.bar);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].row(24).substr(5, 9), "hint one ");
  // The trailing space matters: "hint f2" is one character shorter than "hint one", whose last
  // letter must not remain on the line.
  EXPECT_EQ(snaps[1].row(24).substr(5, 8), "hint f2 ");
  EXPECT_STREQ(st_get_hint(), "before");
  EXPECT_EQ(take_snap().row(24).substr(5, 9), "before   ");
}

// An item's topic comes first, then its menu's name, then the keyword in force when the menu
// started. Clearing the name of first makes "f1 item" fall through to the last step.
TEST_F(MenuTest, HelpKeywordFollowsTopicThenNameThenOuter) {
  help_keyword = "Outer";
  std::vector<std::string> seen;
  Bar b = make_bar();
  b.first->name = nullptr;
  menu_find_item(b.first, "f2 item")->help_topic = "First\\f2";
  stuff_keys({key::enter, key::down, key::esc, key::esc});
  // The lambda given to call_register captures nothing, so it reaches the local vector through a
  // static pointer.
  static std::vector<std::string>* out;
  out = &seen;
  call_register([] { out->push_back(help_keyword ? help_keyword : "(null)"); }, "watch");
  menu_driver(b.bar);
  // After each key: bar "One"; pull-down f1 (no topic, no name: the topic in
  // force at its start, the bar's); f2's own topic; back on the bar.
  std::vector<std::string> expected = {"One", "One", "First\\f2", "One"};
  EXPECT_EQ(seen, expected);
  EXPECT_STREQ(help_keyword, "Outer");
}

TEST_F(MenuTest, LayoutOfAFramedVerticalMenu) {
  int16_t on = 1, off = 0;
  menu_rec* m = menu_create(3, 20, "Title", "Name", "STDVERT");
  menu_add_item(m, "Long text", "Ctrl+X", 0, record, nullptr, nullptr, nullptr, 0);
  menu_add_item(m, "Mark on", nullptr, 0, menu_toggle_mark, &on, nullptr, nullptr, MI_MARK);
  menu_add_item(m, "Mark off", nullptr, 0, menu_toggle_mark, &off, nullptr, nullptr, MI_MARK);
  stuff_keys({SNAP, key::down, key::enter, key::esc});
  menu_driver(m);
  EXPECT_EQ(on, 0);
  ASSERT_EQ(snaps.size(), 1u);
  const Snap& s = snaps[0];
  // c = (6 + 1) + 9 + 2 = 18: columns 20..38, rows 3..7.
  EXPECT_EQ(s.win.left, 20);
  EXPECT_EQ(s.win.right, 38);
  EXPECT_EQ(s.win.bottom, 7);
  // Between the corners are 17 columns: "Title" takes 5, leaving 6 line characters on either side.
  // The T also ends the hex escape before it; a title starting with A to F would be read as part
  // of that escape.
  EXPECT_EQ(s.row(3).substr(20, 19),
            "\xDA\xC4\xC4\xC4\xC4\xC4\xC4Title\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(s.row(4).substr(21, 17), " Long text Ctrl+X");
  EXPECT_EQ(s.row(5).substr(21, 8), "\x10Mark on");
  EXPECT_EQ(s.row(6).substr(21, 9), " Mark off");
  EXPECT_EQ(s.at(4, 21).attr, 113);
  EXPECT_EQ(s.at(4, 37).attr, 113);
  EXPECT_EQ(s.at(3, 20).attr, 23);
}

// The menu starts at column 0, so col is a screen column. shown is nullptr where the flags hold no
// title placement and the title must not appear.
TEST_F(MenuTest, TitlePlacement) {
  struct Case { int flags; const char* title; int col; const char* shown; };
  // A menu of one 10-character item: 12 columns, titles start on row 0.
  const Case cases[] = {
      {MENU_VERT | MENU_TITLE_LEFT, "Abc", 1, "Abc"},
      {MENU_VERT | MENU_TITLE_RIGHT, "Abc", 8, "Abc"},
      {MENU_VERT | MENU_TITLE_CENTRE, "Abc", 4, "Abc"},
      {MENU_VERT | MENU_TITLE_CENTRE, "Much too long", 1, "Much too lon"},  // widened, then cut
      {MENU_VERT, "Abc", 0, nullptr},
  };
  for (const Case& c : cases) {
    snaps.clear();
    menu_rec* m = menu_create_ex(2, 0, -1, c.title, c.flags, 27, 113, 19, 23, "n");
    menu_add_item(m, "0123456789", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    stuff_keys({SNAP, key::esc});
    menu_driver(m);
    ASSERT_EQ(snaps.size(), 1u);
    std::string top = snaps[0].row(2);
    if (c.shown) {
      EXPECT_EQ(top.substr(c.col, std::string(c.shown).size()), c.shown) << c.title << c.flags;
    } else {
      EXPECT_EQ(top.find("Abc"), std::string::npos);
    }
    menu_delete(m);
  }
}

// Two blanks separate the texts, which puts them at columns 1, 7 and 13. The second row for "dddd"
// moves the window's bottom to row 3.
TEST_F(MenuTest, HorizontalItemsWrapIntoRows) {
  menu_rec* m = menu_create_ex(0, 0, 20, "", MENU_HORIZ, 27, 113, 19, 23, "n");
  for (const char* t : {"aaaa", "bbbb", "cccc", "dddd"})
    menu_add_item(m, t, nullptr, 0, record, nullptr, nullptr, nullptr, 0);
  stuff_keys({SNAP, key::right, key::right, key::enter, key::esc});
  menu_driver(m);
  EXPECT_EQ(chosen, std::vector<std::string>{"cccc"});
  ASSERT_EQ(snaps.size(), 1u);
  // b - a = 17: "cccc" at column 13 would end at 16, "dddd" at 19 passes.
  EXPECT_EQ(snaps[0].row(1).substr(1, 16), "aaaa  bbbb  cccc");
  EXPECT_EQ(snaps[0].row(2).substr(1, 4), "dddd");
  EXPECT_EQ(snaps[0].win.right, 19);
  EXPECT_EQ(snaps[0].win.bottom, 3);
}

// Five items from row 20 need a frame down to row 26, past the last screen row 24. The other two
// failures each damage one magic, and the menu's is restored first so that the item's gives its
// own code.
TEST_F(MenuTest, ErrorsGive2048) {
  menu_rec* tall = vertical({"1", "2", "3", "4", "5"}, 20);
  EXPECT_EQ(menu_driver(tall), 2048);
  EXPECT_EQ(kz_errno, 5);
  EXPECT_EQ(ctx_top, nullptr);
  kz_errno = 0;
  menu_rec* m = vertical({"A"});
  m->magic = 1;
  EXPECT_EQ(menu_driver(m), 2048);
  EXPECT_EQ(kz_errno, 21);
  m->magic = MENU_MAGIC;
  kz_errno = 0;
  m->first_item->magic = 0;
  EXPECT_EQ(menu_driver(m), 2048);
  EXPECT_EQ(kz_errno, 22);
  m->first_item->magic = MENU_ITEM_MAGIC;
}

// A new menu goes to the head of the list, so menu_registered is the second one. Deleting "x"
// renumbers the rest: "y", added second, becomes number 1.
TEST_F(MenuTest, FindDeleteAndFreeAll) {
  int blocks = kz_alocnt;
  menu_rec* a = vertical({"x", "y"});
  menu_rec* b = menu_create(1, 1, "Other", "o", "STDVERT");
  EXPECT_EQ(menu_registered, b);
  EXPECT_EQ(menu_find("Title"), a);
  EXPECT_EQ(menu_find("None"), nullptr);
  EXPECT_EQ(kz_errno, 2);
  EXPECT_EQ(menu_delete_item(a, "x"), 0);
  EXPECT_EQ(menu_delete_item(a, "x"), -1);
  EXPECT_EQ(a->count, 1);
  EXPECT_EQ(a->first_item->number, 1);
  menu_free_all();
  EXPECT_EQ(menu_registered, nullptr);
  EXPECT_EQ(menu_styles.next, nullptr);
  EXPECT_EQ(kz_alocnt, blocks - 2);  // the two standard styles went too
}

// ---- the choice list --------------------------------------------------------
namespace {
// The nullptr marks the end, since menu_simple gets no count. Its result is an index, 0 for " No
// ", and letters are matched past the leading blank.
const char* const no_yes[] = {" No ", " Yes ", nullptr};
}

// left is the number of keys still queued at the end; 0 for the letter pairs shows that the first
// letter did not yet end the list.
TEST_F(MenuTest, SimpleListKeys) {
  struct Case { std::vector<int> keys; int result; size_t left; };
  const Case cases[] = {
      {{'y', 'n'}, 0, 0},              // Y moves, N chooses " No "
      {{'y', 'y'}, 1, 0},
      {{'Y', key::enter}, 1, 0},
      {{key::right, key::esc}, 0, 0},  // Esc is the first string
      {{key::left, key::enter}, 1, 0},
      {{key::right, key::right, key::enter}, 0, 0},
  };
  for (const Case& c : cases) {
    int w = w_open(5, 5, 10, 40, "box");
    for (int k : c.keys) key_stuff(k);
    EXPECT_EQ(menu_simple(w, 1, 1, no_yes, 1), c.result);
    EXPECT_EQ(size_t(stuff_count), c.left);
    EXPECT_EQ(ctx_top, nullptr);
    w_close(w);
  }
}

TEST_F(MenuTest, SimpleListBadArguments) {
  const char* const none[] = {nullptr};
  int w = w_open(5, 5, 10, 40, "box");
  EXPECT_EQ(menu_simple(w, 1, 1, none, 1), -1);
  EXPECT_EQ(kz_errno, 21);
  EXPECT_EQ(menu_simple(w, 1, 1, nullptr, 1), -1);
  EXPECT_EQ(menu_simple(0, 1, 1, no_yes, 1), -1);
}

// The window's interior starts at (6, 6), so list row 1 is screen row 7. "One" starts at column 9
// and two blanks separate the texts, which puts "Two" at 9 + 3 + 2 = 14.
TEST_F(MenuTest, SimpleListLayoutAndHint) {
  int st = w_open_ex(24, 0, 24, 79, nullptr, 0x1004, -1, -1);
  st_set_window(st);
  st_set_pos(0, 5);
  int w = w_open(5, 5, 10, 40, "box");
  const char* const three[] = {"One", "Two", "Six", nullptr};
  stuff_keys({SNAP, key::enter});
  menu_simple(w, 1, 2, three, 1);
  const Snap& s = snaps.at(0);
  EXPECT_EQ(s.row(7).substr(6 + 3, 13), "One  Two  Six");
  EXPECT_EQ(s.at(7, 9).attr, window_table[w].select_attr);
  EXPECT_EQ(s.at(7, 14).attr, window_table[w].item_attr);
  EXPECT_EQ(s.row(24).substr(5, 41), "Left/Right-Move; Enter-Select;ESC-Default");
  const char* const one[] = {" OK ", nullptr};
  // s refers to an element of snaps and must not be used after this.
  snaps.clear();
  stuff_keys({SNAP, key::enter});
  menu_simple(w, 1, 2, one, 2);
  EXPECT_EQ(snaps.at(0).row(24).substr(5, 12), "ESC-Default ");
}

namespace {
// An action that asks in a window of its own. " No " or Esc gives 0 and the menu goes on; " Yes "
// gives 0x10, which ends it.
int ask(menu_rec*) {
  int w = w_open(10, 10, 14, 40, "ask");
  int r = menu_simple(w, 1, 1, no_yes, 1);
  w_close(w);
  return r == 0 ? 0 : 0x10;
}
}  // namespace

// A key the list does not know goes to the menus around it.
TEST_F(MenuTest, SimpleListPassesKeysToTheMenus) {
  Bar b = make_bar();
  menu_add_item(b.first, "ask", nullptr, 0, ask, nullptr, nullptr, nullptr, 0x0180);
  // Up from the first item wraps to the added "ask", and Enter opens the question. Alt+T ends both
  // the question and the pull-down, so one Esc is enough for the bar.
  type_keys({key::enter, key::up, key::enter, key::alt_letter('t'), SNAP, key::esc});
  EXPECT_EQ(menu_driver(b.bar), 128);
  EXPECT_EQ(b.bar->cur_item->text, std::string("Two"));
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].row(5).substr(2, 7), std::string(7, ' '));
}

// Contexts are pushed by hand, outermost first, so that the queue can be read with no driver
// emptying it. The one Esc is for the pull-down; the plain window adds none. The bar moves to
// "Two" within the call itself. An unknown key gives 0 and queues nothing.
TEST_F(MenuTest, PassKeyCountsContextsBetween) {
  Bar b = make_bar();
  ctx_push(CTX_MENU, b.bar, 0, 0, nullptr, nullptr);
  ctx_push(CTX_MENU, b.first, 0, 0, nullptr, nullptr);
  ctx_push(CTX_WINDOW, nullptr, 0, 0, nullptr, nullptr);
  ctx_push(CTX_SIMPLE, nullptr, 0, 0, nullptr, nullptr);
  EXPECT_EQ(menu_pass_key(key::alt_letter('t')), 1);
  ASSERT_EQ(stuff_count, 2);
  EXPECT_EQ(stuff_queue[0], key::esc);
  EXPECT_EQ(stuff_queue[1], key::alt_letter('t'));
  EXPECT_EQ(b.bar->cur_item->text, std::string("Two"));
  stuff_count = 0;
  EXPECT_EQ(menu_pass_key(key::alt_letter('z')), 0);
  EXPECT_EQ(stuff_count, 0);
}

TEST_F(MenuTest, RefreshRedrawsTheRunningMenus) {
  Bar b = make_bar();
  key_register(key::ctrl_f(2), key_refresh, "CTRL_F2 - key_refresh");
  static int spoil_key = SNAP + 2;
  // Writes through the platform layer, past the window buffers, so these still hold the right
  // contents and the refresh can rebuild the screen from them.
  key_register(spoil_key, [](int) {
    Cell junk{'#', 7};
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) plat_put_row(r, c, &junk, 1);
    return 0;
  }, "spoil");
  stuff_keys({key::enter, SNAP, spoil_key, key::ctrl_f(2), SNAP, key::esc, key::esc});
  menu_driver(b.bar);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[1].rows, snaps[0].rows);
  EXPECT_EQ(snaps[1].cells, snaps[0].cells);
}

namespace {
// Starts at -1, which neither case expects, so an action that did not run cannot pass as hidden.
int16_t window_shown_during_action = -1;
int look_at_own_window(menu_rec* m) {
  window_shown_during_action = (window_table[m->window].flags & W_SHOWN) != 0;
  return 0;
}
}  // namespace

TEST_F(MenuTest, HideFlagHidesTheMenuWhileTheActionRuns) {
  struct Case { int flags; int shown; };
  for (Case c : {Case{MI_HIDE_MENU, 0}, Case{0, 1}}) {
    menu_rec* m = menu_create(4, 10, "T", "N", "STDVERT");
    menu_add_item(m, "Item", nullptr, 0, look_at_own_window, nullptr, nullptr, nullptr, c.flags);
    stuff_keys({key::enter, SNAP, key::esc});
    snaps.clear();
    menu_driver(m);
    EXPECT_EQ(window_shown_during_action, c.shown);
    EXPECT_EQ(snaps.at(0).row(5).substr(11, 4), "Item");  // shown again afterwards
    menu_delete(m);
  }
}

// A pull-down hands Left to the bar together with an Enter; those two must be
// answered before a key that was already queued, or the same pull-down gets
// the Left again and again.
TEST_F(MenuTest, NeighbourMoveGoesBeforeQueuedKeys) {
  menu_rec* bar = menu_create(1, 0, "Bar", "Bar", "STDHORIZ");
  menu_rec* first = vertical({"One", "Two"}, 4, 1);
  menu_rec* second = vertical({"Three"}, 4, 20);
  menu_add_item(bar, "First", nullptr, 0, nullptr, first, nullptr, nullptr, MI_SUBMENU);
  menu_add_item(bar, "Second", nullptr, 0, nullptr, second, nullptr, nullptr, MI_SUBMENU);
  for (int k : {int(key::right), int(key::enter), int(key::left), int(key::enter), int(key::esc),
                int(key::esc), int(key::esc)})
    key_stuff(k);
  static int idle_calls;  // a guard that breaks the endless hand-over, should it come back
  idle_calls = 0;
  // Runs while the menus wait for keys. At call 1000 it replaces the queue by four Escs to leave
  // the nested menus, so a loop fails the check below and does not hang the test.
  call_register([] {
    if (++idle_calls == 1000) {
      stuff_count = 0;
      for (int i = 0; i < 4; ++i) key_stuff(key::esc);
    }
  }, "loop guard");
  menu_driver(bar);
  EXPECT_LT(idle_calls, 1000);
  // Right, Enter open "Second"; its Left moves the bar to "First" and opens
  // it; the queued Enter then runs "One"; Esc, Esc end both menus.
  EXPECT_EQ(chosen, std::vector<std::string>{"One"});
  EXPECT_EQ(stuff_count, 1);  // the last Esc is still queued
}

namespace {
// Number of the pass the screen is on; 20 means the guard stopped it.
int screens = 0;
// A screen that repeats until its data are accepted, as the parameter
// screens do: a form (Enter accepts, Esc keeps the bad data), then an error
// box. The guard ends an endless repetition.
int reopen_until_accepted(menu_rec*) {
  for (screens = 1; screens < 20; ++screens) {
    int k;
    while ((k = key_get()) != key::esc && k != key::enter) {}
    if (k == key::enter) return 0;
    msg_box("Error", "Bad data");
  }
  return 0;
}
}  // namespace

// The box hands "t" to the bar with an Esc for the pull-down; the repeating
// screen takes that Esc and shows the box again, which gets the handed "t"
// back. With two bar items of that letter the bar always has another one to
// offer: handing it on again would never end. The box refuses it and waits.
TEST_F(MenuTest, AHandedKeyThatComesBackIsNotHandedAgain) {
  Bar b = make_bar();
  menu_add_item(b.bar, "Three", nullptr, 0, record, nullptr, nullptr, nullptr, 0);
  menu_add_item(b.first, "screen", nullptr, 0, reopen_until_accepted, nullptr, nullptr, nullptr,
                0x0180);
  // Enter, Up, Enter start the screen and Esc brings the box, which hands t on. The second form
  // takes the handed Esc, and its box refuses the handed t. After SNAP, Enter closes that box, the
  // next Enter accepts the third form, and two Escs end the menus.
  type_keys({key::enter, key::up, key::enter, key::esc, 't', SNAP, key::enter, key::enter,
             key::esc, key::esc});
  EXPECT_EQ(menu_driver(b.bar), 128);
  EXPECT_EQ(screens, 3);
  ASSERT_EQ(snaps.size(), 1u);  // the box waits for the keyboard
  bool box_up = false;
  for (const std::string& row : snaps[0].rows) box_up = box_up || row.find("Bad data") != row.npos;
  EXPECT_TRUE(box_up);
  EXPECT_EQ(b.bar->cur_item->text, std::string("Two"));  // the first hand-over's search
  EXPECT_TRUE(chosen.empty());
}

// key_handed tells whether the key read last came from key_hand_over. The handed t is refused
// although the bar has "Two"; the same key from key_stuff is passed on.
TEST_F(MenuTest, PassKeyRefusesAHandedKey) {
  Bar b = make_bar();
  ctx_push(CTX_MENU, b.bar, 0, 0, nullptr, nullptr);
  ctx_push(CTX_SIMPLE, nullptr, 0, 0, nullptr, nullptr);
  const int keys[] = {key::esc, 't'};
  key_hand_over(keys, 2);
  key_stuff('t');
  EXPECT_EQ(key_get(), key::esc);
  EXPECT_EQ(key_handed, 1);
  EXPECT_EQ(key_get(), 't');
  EXPECT_EQ(key_handed, 1);
  EXPECT_EQ(menu_pass_key('t'), 0);
  EXPECT_EQ(stuff_count, 1);
  EXPECT_EQ(key_get(), 't');  // stuffed plainly: it may be handed over
  EXPECT_EQ(key_handed, 0);
  EXPECT_EQ(menu_pass_key('t'), 1);
  // Just the t: with no pull-down between list and bar, no Esc is added.
  EXPECT_EQ(stuff_count, 1);
}
