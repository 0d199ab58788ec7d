/*
 * Drives the file name dialog and the directory browser with keys queued beforehand, then checks
 * the returned name, the pictures of the screen and the files on disk. The whole key sequence must
 * be queued before the call, since the call consumes it and returns only when the dialog is over.
 * A SNAP among the keys adds a picture to snaps at that moment, so its place in the sequence
 * decides what is seen. Output directory, sort order and help keyword are globals that the tests
 * set before the call.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "files/browser.h"
#include "files_fixture.h"
#include "platform/keycodes.h"
#include "tui/mouse.h"

namespace {
using DialogTest = FilesTest;

constexpr int PROBE = 0x1F1;  // records the help keyword and a mouse answer
std::string probe_keyword;
MouseAnswer probe_answer;

// Runs as a queued key while a dialog is open, so it sees state that is put back by the time the
// call returns. The mouse hook is asked only when a file list is the top context; otherwise
// probe_answer keeps its former value.
int probe_handler(int) {
  probe_keyword = help_keyword ? help_keyword : "";
  if (ctx_top && ctx_top->type == CTX_FILE && mouse_ctx_hooks[CTX_FILE])
    probe_answer = mouse_ctx_hooks[CTX_FILE](ctx_top, 3 + 3, 45);  // the fourth list line
  return 0;
}

// The list's screen rows start at 3; an entry's name is in its first columns.
std::string list_row(const Snap& s, int i) { return s.rows[std::size_t(3 + i)].substr(40, 12); }

// Fills a name up to the 12 columns that list_row cuts out, so ".." gets ten blanks. The name may
// have at most 12 characters, as the subtraction is unsigned.
std::string padded(const std::string& s) { return s + std::string(12 - s.size(), ' '); }

TEST_F(DialogTest, NewFileThatDoesNotExistIsTheAnswerAtOnce) {
  key_register(PROBE, probe_handler, "probe");
  const std::string out = dir.string();
  // The global borrows the string's buffer, so out has to outlive the call.
  files_output_dir = out.c_str();
  help_keyword = "Before";
  stuff_keys({PROBE, key::enter});
  const char* name = get_file_name("new.scr", 1);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), out + "/new.scr");
  EXPECT_FALSE(fs::exists(dir / "new.scr"));  // the trial file is gone again
  EXPECT_EQ(probe_keyword, "Get\\File");
  EXPECT_STREQ(help_keyword, "Before");
  EXPECT_EQ(open_count, 1);
  help_keyword = nullptr;
}

// A typed name replaces the template shown (it was overwritten character by
// character: eig1 over *.SCR gave eig1R); the output directory stays.
TEST_F(DialogTest, TypedNameReplacesTheTemplate) {
  const std::string out = dir.string();
  struct Case {
    const char* output_dir;
    std::string typed, answer;
  };
  // Without an output directory the typed name is the answer as it stands. With one it is put in
  // front, joined by a slash, unless the typed name is already a full path.
  const Case cases[] = {
      {nullptr, "eig1", "eig1"},
      {out.c_str(), "eig1", out + "/eig1"},
      {out.c_str(), "long_name.scr", out + "/long_name.scr"},
      {out.c_str(), out + "/x.scr", out + "/x.scr"},  // a path of its own
  };
  for (const Case& c : cases) {
    files_output_dir = c.output_dir;
    stuff_text(c.typed);
    stuff_keys({key::enter});
    const char* name = get_file_name("*.SCR", 1);
    ASSERT_NE(name, nullptr) << c.typed;
    EXPECT_EQ(std::string(name), c.answer) << c.typed;
  }
  files_output_dir = nullptr;
}

TEST_F(DialogTest, OldFileThatDoesNotExistOpensTheBrowser) {
  const std::string out = dir.string() + "/";
  files_output_dir = out.c_str();
  // Enter accepts the name shown. With 0 as the second argument a missing file is no answer, so
  // the list opens and SNAP pictures it before the Esc keys give up.
  stuff_keys({key::enter, SNAP, key::esc, key::esc});
  EXPECT_EQ(get_file_name("new.scr", 0), nullptr);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].rows[2].substr(40, 6), "  Name");
  EXPECT_EQ(list_row(snaps[0], 0), padded(".."));
  EXPECT_EQ(list_row(snaps[0], 1).substr(0, 9), "<The END>");
}

TEST_F(DialogTest, PatternListsDirectoriesAndMatchingFilesAndReturnsTheChoice) {
  for (const char* f : {"a.plo", "B.PLO", "c.txt"}) write_file(dir / f, "plot");
  fs::create_directory(dir / "sub");
  const std::string out = dir.string();
  files_output_dir = out.c_str();
  browser_sort_key = SORT_NAME;
  // The first Enter accepts the pattern and opens the list. Two Downs then go from ".." past "sub"
  // to "a.plo", which relies on the sort by name set above.
  stuff_keys({key::enter, SNAP, key::down, key::down, key::enter});
  const char* name = get_file_name("*.PLO", 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), out + "/a.plo");
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(list_row(snaps[0], 0), padded(".."));
  EXPECT_EQ(list_row(snaps[0], 1), padded("sub"));
  // The extension starts at the tenth column of the name field. B.PLO matches and sorts after
  // a.plo, so case counts neither in the pattern nor in the order; c.txt is left out.
  EXPECT_EQ(list_row(snaps[0], 2), padded("a        plo"));
  EXPECT_EQ(list_row(snaps[0], 3), padded("B        PLO"));
  EXPECT_EQ(list_row(snaps[0], 4).substr(0, 9), "<The END>");
  EXPECT_EQ(open_count, 1);
}

TEST_F(DialogTest, TypedDirectoryOpensTheBrowserThere) {
  fs::create_directory(dir / "inner");
  write_file(dir / "inner" / "only.txt", "x");
  stuff_text((dir / "inner").string());
  stuff_keys({key::enter, SNAP, key::esc, key::esc});
  EXPECT_EQ(get_file_name("", 0), nullptr);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0].rows[1].find("inner"), std::string::npos) << snaps[0].rows[1];
  EXPECT_EQ(list_row(snaps[0], 1), padded("only     txt"));
}

TEST_F(DialogTest, NameThatCannotBeCreatedIsReported) {
  const std::string out = dir.string() + "/no/such/dir";
  files_output_dir = out.c_str();
  // SNAP comes before the second Enter so that the message is still on the screen in the picture.
  stuff_keys({key::enter, SNAP, key::enter, key::esc, key::esc});
  EXPECT_EQ(get_file_name("pic.scr", 1), nullptr);
  ASSERT_GE(snaps.size(), 1u);
  bool found = false;
  for (const std::string& row : snaps[0].rows) found |= row.find("Cannot create File <") != std::string::npos;
  EXPECT_TRUE(found);
  EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST_F(DialogTest, ParentEntryPutsTheCursorOnTheDirectoryLeft) {
  for (const char* d : {"d1", "d2", "d3"}) fs::create_directory(dir / d);
  browser_sort_key = SORT_NAME;
  const fs::path before = fs::current_path();
  // Two Downs reach d2 and Enter goes into it. The cursor starts there on "..", so the next Enter
  // leads back up, and d2, the third line, should be the one highlighted.
  stuff_keys({key::down, key::down, key::enter, key::enter, SNAP, key::esc});
  EXPECT_EQ(dir_browser(dir.string().c_str()), nullptr);
  EXPECT_EQ(fs::current_path(), before);
  ASSERT_EQ(snaps.size(), 1u);
  const int select = colour_schemes[1][4];
  EXPECT_EQ(list_row(snaps[0], 2), padded("d2"));
  EXPECT_EQ(snaps[0].at(3 + 2, 41).attr, select);
  EXPECT_NE(snaps[0].at(3 + 0, 41).attr, select);
}

TEST_F(DialogTest, NameTwiceKeepsAscendingAndReverseTurnsIt) {
  for (const char* f : {"b.x", "a.x", "c.x"}) write_file(dir / f, "x");
  // The second n must not turn the order round; only r does, and ".." stays on top either way.
  stuff_keys({'n', 'N', SNAP, 'r', SNAP, key::esc});
  EXPECT_EQ(dir_browser((dir.string() + "/*.X").c_str()), nullptr);
  ASSERT_EQ(snaps.size(), 2u);
  const std::vector<std::string> up = {"..", "a        x", "b        x", "c        x"};
  const std::vector<std::string> down = {"..", "c        x", "b        x", "a        x"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list_row(snaps[0], i), padded(up[std::size_t(i)])) << i;
    EXPECT_EQ(list_row(snaps[1], i), padded(down[std::size_t(i)])) << i;
  }
  // The sort settings outlive the browser, which is why tests that depend on the order set the key
  // themselves.
  EXPECT_EQ(browser_sort_key, SORT_NAME);
  EXPECT_EQ(browser_sort_dir, 0);
}

TEST_F(DialogTest, ZeroLengthFileShowsTheDirectoryMarkButIsChosenAsAFile) {
  write_file(dir / "zero.dat", "");
  stuff_keys({SNAP, key::down, key::enter});
  const char* name = dir_browser(dir.string().c_str());
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), (dir / "zero.dat").string());
  // Screen row 4 is the second list line, just below "..". The mark there is display only: Enter
  // returns the file's path instead of trying to enter it.
  EXPECT_EQ(snaps.at(0).rows[4].substr(53, 9), ">SUB-DIR<");
}

TEST_F(DialogTest, NortonKeysAndMouseAnswer) {
  key_register(PROBE, probe_handler, "probe");
  for (const char* f : {"1.x", "2.x", "3.x", "4.x"}) write_file(dir / f, "x");
  // Enter closes the message before PROBE is read, so that the list is the top context again when
  // the handler asks its mouse hook.
  stuff_keys({key::f(2), SNAP, key::enter, PROBE, key::esc});
  EXPECT_EQ(dir_browser(dir.string().c_str()), nullptr);
  bool found = false;
  for (const std::string& row : snaps.at(0).rows)
    found |= row.find("Your Are Not in Norton. Function Not Available.") != std::string::npos;
  EXPECT_TRUE(found);
  // A click on the fourth line while the cursor is on the first: Down three times.
  EXPECT_EQ(probe_answer.key, key::down);
  EXPECT_EQ(probe_answer.count, 3);
}

TEST_F(DialogTest, FileOperationKeysListAgain) {
  stuff_keys({key::f(7)});
  stuff_text("made here");
  // SNAP follows the keys that finish the operation, so the picture shows whether the list was
  // read again with the new directory in it.
  stuff_keys({key::enter, key::right, key::enter, SNAP, key::esc});
  EXPECT_EQ(dir_browser(dir.string().c_str()), nullptr);
  EXPECT_TRUE(fs::is_directory(dir / "made here"));
  EXPECT_EQ(list_row(snaps.at(0), 1), padded("made here"));
}

TEST_F(DialogTest, PagesOfTwentyLinesScrollTheView) {
  for (int i = 0; i < 45; ++i) {
    char name[16];
    // Two digits make the order by name the same as the order by number.
    std::snprintf(name, sizeof name, "f%02d.txt", i);
    write_file(dir / name, "x");
  }
  browser_sort_key = SORT_NAME;
  // Entries: ".." then f00 .. f44 (46 in all).
  stuff_keys({key::pgdn, SNAP, key::pgdn, key::pgdn, SNAP, key::home, SNAP, key::end, key::up, SNAP,
              key::enter});
  const char* name = dir_browser(dir.string().c_str());
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), (dir / "f43.txt").string());
  ASSERT_EQ(snaps.size(), 4u);
  const int select = colour_schemes[1][4];
  struct Case {
    int snap, screen_row;
    std::string text;
  };
  // The view is rows 3 to 22. PgDn moves the cursor from entry 0 to 20, so entries 1 to 20 show
  // and f00 is on top. Two more would reach 60 and stop at 45, which is f44. After End, Up moves
  // to entry 44 on row 21 without scrolling.
  const Case cases[] = {
      {0, 22, "f19      txt"},  // entry 20 on the last visible row
      {0, 3, "f00      txt"},
      {1, 22, "f44      txt"},  // the cursor stops on the last entry
      {2, 3, "..          "},
      {3, 21, "f43      txt"},
  };
  for (const Case& c : cases) {
    const Snap& s = snaps[std::size_t(c.snap)];
    EXPECT_EQ(s.rows[std::size_t(c.screen_row)].substr(40, 12), c.text) << c.snap;
  }
  // The text alone would not tell where the cursor is; the highlight colour on the same rows does.
  EXPECT_EQ(snaps[0].at(22, 41).attr, select);
  EXPECT_EQ(snaps[1].at(22, 41).attr, select);
  EXPECT_EQ(snaps[2].at(3, 41).attr, select);
  EXPECT_EQ(snaps[3].at(21, 41).attr, select);
}
}  // namespace
