/*
 * Runs the browser's file operations on real files in the fixture's directory and judges them by
 * what is on the disk afterwards as well as by the returned bool. The first three tests call
 * browser_copy, browser_rename, browser_mkdir and browser_delete directly, with an entry built by
 * file_entry. The last three go through browser_operation, where F5 copies, F7 creates a directory
 * and F8 deletes. Their keys are queued before the call, because the dialogs take their input from
 * that queue while the call runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/browser.h"
#include "files_fixture.h"
#include "platform/keycodes.h"

namespace {
using OpsTest = FilesTest;

// The parent flag follows from the name, so file_entry("..", true) is the parent entry and other
// names give an ordinary one.
BrowserEntry file_entry(const std::string& name, bool is_dir = false) {
  BrowserEntry e;
  e.name = name;
  e.is_dir = is_dir;
  e.is_parent = name == "..";
  return e;
}

// Names a shell would take apart; no file named "pwned" may ever appear.
const char* const hostile[] = {
    "-rf ; touch pwned.txt", "a b 'c' \"d\".txt", "$(touch pwned)", "`touch pwned`", "--help",
    "x;y&&z|w>v.txt",
};

// A relative name in a shell command would land in the working directory of the test process, so
// that is searched as well as the test's own directory.
void expect_no_shell(const fs::path& dir) {
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned.txt"));
}

TEST_F(OpsTest, CopyRenameCreateDeleteHostileNames) {
  for (const char* name : hostile) {
    SCOPED_TRACE(name);
    const std::string n = name;
    write_file(dir / n, "data of " + n);
    const std::string copy = "copy " + n;
    EXPECT_TRUE(browser_copy(dir, file_entry(n), copy));
    EXPECT_EQ(read_file(dir / copy), "data of " + n);
    EXPECT_EQ(read_file(dir / n), "data of " + n);
    // The leading dash makes each name look like a command option, including those in the list
    // that do not start with one.
    const std::string moved = "-moved " + n;
    EXPECT_TRUE(browser_rename(dir, file_entry(copy), moved));
    EXPECT_FALSE(fs::exists(dir / copy));
    EXPECT_EQ(read_file(dir / moved), "data of " + n);
    const std::string sub = "dir " + n;
    EXPECT_TRUE(browser_mkdir(dir, sub));
    EXPECT_TRUE(fs::is_directory(dir / sub));
    EXPECT_TRUE(browser_delete(dir, file_entry(moved)));
    // The directory is still empty here, which matters: FailuresChangeNothing expects the deletion
    // of a filled one to be refused.
    EXPECT_TRUE(browser_delete(dir, file_entry(sub, true)));
    EXPECT_FALSE(fs::exists(dir / moved));
    EXPECT_FALSE(fs::exists(dir / sub));
  }
  expect_no_shell(dir);
}

TEST_F(OpsTest, FailuresChangeNothing) {
  write_file(dir / "a.txt", "A");
  write_file(dir / "b.txt", "B");
  fs::create_directory(dir / "full");
  write_file(dir / "full" / "inside.txt", "I");
  struct Case {
    const char* what;
    bool result;
  };
  // The nine operations run in the order written while the array is being filled, and the loop
  // below only reports their results. The checks after it therefore see the disk as all nine left
  // it.
  const Case cases[] = {
      {"copy onto itself", browser_copy(dir, file_entry("a.txt"), "a.txt")},
      {"rename over an existing file", browser_rename(dir, file_entry("a.txt"), "b.txt")},
      {"copy of the parent entry", browser_copy(dir, file_entry("..", true), "up")},
      {"delete of the parent entry", browser_delete(dir, file_entry("..", true))},
      {"delete of a directory that is not empty", browser_delete(dir, file_entry("full", true))},
      {"directory that exists", browser_mkdir(dir, "full")},
      {"empty directory name", browser_mkdir(dir, "")},
      {"copy of a directory into itself", browser_copy(dir, file_entry("full", true), "full/again")},
      {"copy of a missing file", browser_copy(dir, file_entry("missing"), "m2")},
  };
  for (const Case& c : cases) EXPECT_FALSE(c.result) << c.what;
  EXPECT_EQ(read_file(dir / "a.txt"), "A");
  EXPECT_EQ(read_file(dir / "b.txt"), "B");
  EXPECT_EQ(read_file(dir / "full" / "inside.txt"), "I");
  EXPECT_FALSE(fs::exists(dir / "full" / "again"));
  EXPECT_FALSE(fs::exists(dir / "up"));
}

TEST_F(OpsTest, TargetDirectoryTakesTheEntryUnderItsName) {
  write_file(dir / "a.txt", "A");
  fs::create_directory(dir / "to");
  fs::create_directory(dir / "tree");
  write_file(dir / "tree" / "leaf", "L");
  // "to" exists, so the file goes inside it as to/a.txt. "tree2" does not exist, so it becomes the
  // copy itself and holds leaf directly. The rename shows that an absolute path to an existing
  // directory is treated like the first case.
  EXPECT_TRUE(browser_copy(dir, file_entry("a.txt"), "to"));
  EXPECT_EQ(read_file(dir / "to" / "a.txt"), "A");
  EXPECT_TRUE(browser_copy(dir, file_entry("tree", true), "tree2"));
  EXPECT_EQ(read_file(dir / "tree2" / "leaf"), "L");
  EXPECT_TRUE(browser_rename(dir, file_entry("tree", true), (dir / "to").string()));
  EXPECT_EQ(read_file(dir / "to" / "tree" / "leaf"), "L");
  EXPECT_FALSE(fs::exists(dir / "tree"));
}

TEST_F(OpsTest, CreateDirectoryDialogConfirmed) {
  // The name has 16 characters. With the 18 of "Create Directory <" and the closing ">" that makes
  // the 35 columns compared below, hence name.size() + 19.
  const std::string name = "-p new; rm -rf x";
  stuff_text(name);
  // The first Enter accepts the typed name, SNAP records the confirmation window, and Right moves
  // off "Cancel" before the second Enter.
  stuff_keys({key::enter, SNAP, key::right, key::enter});
  EXPECT_TRUE(browser_operation(key::f(7), dir, file_entry("..", true)));
  EXPECT_TRUE(fs::is_directory(dir / name));
  ASSERT_EQ(snaps.size(), 1u);
  // The window's line 1 (screen row 7 from column 11) names the directory.
  EXPECT_EQ(snaps[0].rows[7].substr(11, name.size() + 19), "Create Directory <" + name + ">");
  EXPECT_EQ(snaps[0].rows[5].find("Create Directory") != std::string::npos, true);
  EXPECT_EQ(open_count, 1);
  expect_no_shell(dir);
}

TEST_F(OpsTest, CopyDialogTakesTheEditedTarget) {
  write_file(dir / "ab.txt", "AB");
  // The field starts as the entry's own name with the cursor on its first character, and typing
  // overwrites: "cd" over "ab.txt" gives "cd.txt".
  stuff_text("cd");
  stuff_keys({key::enter, key::right, key::enter});
  EXPECT_TRUE(browser_operation(key::f(5), dir, file_entry("ab.txt")));
  EXPECT_EQ(read_file(dir / "cd.txt"), "AB");
  EXPECT_EQ(read_file(dir / "ab.txt"), "AB");
}

TEST_F(OpsTest, CancelAndEscapeLeaveEverything) {
  write_file(dir / "keep.txt", "K");
  stuff_keys({key::enter});  // "Cancel" is the first button
  EXPECT_FALSE(browser_operation(key::f(8), dir, file_entry("keep.txt")));
  stuff_keys({key::esc});
  EXPECT_FALSE(browser_operation(key::f(6), dir, file_entry("keep.txt")));
  // Escape cancels even when the confirming button is already selected.
  stuff_keys({key::right, key::esc});
  EXPECT_FALSE(browser_operation(key::f(8), dir, file_entry("keep.txt")));
  EXPECT_EQ(read_file(dir / "keep.txt"), "K");
  EXPECT_EQ(open_count, 1);
  // The same deletion with Right and Enter succeeds, so the refusals above came from the keys and
  // not from the file.
  stuff_keys({key::right, key::enter});
  EXPECT_TRUE(browser_operation(key::f(8), dir, file_entry("keep.txt")));
  EXPECT_FALSE(fs::exists(dir / "keep.txt"));
}
}  // namespace
