/*
 * Checks how the browser turns one entry into a fixed-width line, what a directory read returns,
 * and how entries are ordered. The format and sort tests build entries by hand and need no
 * fixture; the read tests work on real directories. A listing holds directories first, with
 * dir_count telling where the files start, and sorting keeps that split.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "files/browser.h"
#include "files/files.h"
#include "files_fixture.h"
#include "tui/window.h"

namespace {
// Leaves line empty, as formatting and sorting work from the other fields here. The name ".."
// alone marks the parent, whatever dir says.
BrowserEntry entry(const std::string& name, int64_t size, uint16_t date, uint16_t time,
                   bool dir = false) {
  BrowserEntry e;
  e.name = name;
  e.size = size;
  e.date = date;
  e.time = time;
  e.is_dir = dir;
  e.is_parent = name == "..";
  return e;
}

// The tables write | for the column separator, whose real character depends on frame_set.
std::string with_sep(std::string s, char sep) {
  std::replace(s.begin(), s.end(), '|', sep);
  return s;
}

TEST(BrowserLine, ColumnsFollowTheTable) {
  frame_set = 0;
  const uint16_t d = dos_date(1993, 3, 5);
  struct Case {
    BrowserEntry e;
    const char* line;
  };
  // Hours are shown modulo 12: 13:07 is 1:07p, noon 0:00p and a quarter past midnight 0:15a. A
  // name too long for its twelve columns keeps eleven characters and a ~. The ten digits of
  // 1234567890 do not fit in nine columns, so the size is divided by 1024 and cut down to
  // 1205632K. Size 0 shows the directory mark even for a file.
  const Case cases[] = {
      {entry("report.txt", 1234, d, dos_time(13, 7, 0)), "report   txt|     1234|03-05-93| 1:07p"},
      {entry("a.c", 5, d, dos_time(0, 15, 0)), "a        c  |        5|03-05-93| 0:15a"},
      {entry("noon", 7, d, dos_time(12, 0, 0)), "noon        |        7|03-05-93| 0:00p"},
      {entry("SUB", 4096, d, dos_time(23, 59, 58), true), "SUB         |>SUB-DIR<|03-05-93|11:59p"},
      {entry("..", 0, d, dos_time(9, 5, 0), true), "..          |> UP-DIR<|03-05-93| 9:05a"},
      {entry("empty.dat", 0, d, dos_time(9, 5, 0)), "empty    dat|>SUB-DIR<|03-05-93| 9:05a"},
      {entry("a_very_long_name.txt", 12, dos_date(2026, 12, 31), dos_time(10, 0, 0)),
       "a_very_long~|       12|12-31-26|10:00a"},
      {entry("big.iso", 1234567890LL, d, 0), "big      iso| 1205632K|03-05-93| 0:00a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(browser_line(c.e), with_sep(c.line, char(0xB3))) << c.e.name;
  frame_set = 1;
  EXPECT_EQ(browser_line(cases[0].e), with_sep(cases[0].line, char(0xA5)));
  frame_set = 0;
}

using ListingTest = FilesTest;

// The pattern applies to files only and ignores case; names starting with a dot are dropped for
// both. dir_count is 3 because ".." counts as a directory. No order is asked for, so the names are
// compared as sets.
TEST_F(ListingTest, DirectoriesFirstThenMatchingFilesWithoutHiddenNames) {
  for (const char* d : {"beta", "Alpha", ".hidden"}) fs::create_directory(dir / d);
  for (const char* f : {"one.plo", "TWO.PLO", "three.txt", ".secret.plo"}) write_file(dir / f, "x");
  BrowserListing l;
  ASSERT_TRUE(browser_read(dir, "*.PLO", l));
  ASSERT_EQ(l.entries.size(), 5u);
  EXPECT_EQ(l.dir_count, 3);
  EXPECT_EQ(l.entries[0].name, "..");
  EXPECT_TRUE(l.entries[0].is_parent);
  std::set<std::string> dirs{l.entries[1].name, l.entries[2].name};
  std::set<std::string> files{l.entries[3].name, l.entries[4].name};
  EXPECT_EQ(dirs, (std::set<std::string>{"Alpha", "beta"}));
  EXPECT_EQ(files, (std::set<std::string>{"one.plo", "TWO.PLO"}));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(l.entries[i].line.substr(12, 11), with_sep(i ? "|>SUB-DIR<|" : "|> UP-DIR<|", char(0xB3)))
        << i;
  EXPECT_EQ(l.entries[3].line.substr(12, 11), with_sep("|        1|", char(0xB3)));
}

TEST_F(ListingTest, RootHasNoParentEntry) {
  BrowserListing l;
  ASSERT_TRUE(browser_read("/", "*.*", l));
  for (const BrowserEntry& e : l.entries) EXPECT_NE(e.name, "..");
  EXPECT_FALSE(browser_read(dir / "missing", "*.*", l));
}

std::vector<std::string> names(const BrowserListing& l) {
  std::vector<std::string> v;
  for (const auto& e : l.entries) v.push_back(e.name);
  return v;
}

TEST(BrowserSort, EachKeyAndDirectionKeepsDirectoriesFirst) {
  const uint16_t d1 = dos_date(1990, 1, 1), d2 = dos_date(1991, 6, 1), d3 = dos_date(1992, 1, 1);
  BrowserListing base;
  base.entries = {entry("..", 0, d2, dos_time(5, 0, 0), true), entry("ZED", 0, d1, dos_time(9, 0, 0), true),
                  entry("ABC", 0, d3, dos_time(1, 0, 0), true), entry("b.a", 10, d3, dos_time(8, 0, 0)),
                  entry("a.c", 30, d2, dos_time(2, 0, 0)), entry("c.b", 20, d1, dos_time(4, 0, 0))};
  base.dir_count = 3;
  struct Case {
    int key, direction;
    std::vector<std::string> order;
  };
  // Direction 1 ascends and 0 descends, within directories and files separately. The parent is not
  // held at the top: by name descending it comes third. Extension and size leave the directories
  // in their given order.
  const Case cases[] = {
      {SORT_NAME, 1, {"..", "ABC", "ZED", "a.c", "b.a", "c.b"}},
      {SORT_NAME, 0, {"ZED", "ABC", "..", "c.b", "b.a", "a.c"}},
      {SORT_EXT, 1, {"..", "ZED", "ABC", "b.a", "c.b", "a.c"}},
      {SORT_SIZE, 1, {"..", "ZED", "ABC", "b.a", "c.b", "a.c"}},
      {SORT_SIZE, 0, {"..", "ZED", "ABC", "a.c", "c.b", "b.a"}},
      {SORT_DATE, 1, {"ZED", "..", "ABC", "c.b", "a.c", "b.a"}},
      {SORT_TIME, 1, {"ABC", "..", "ZED", "a.c", "c.b", "b.a"}},
      {SORT_TIME, 0, {"ZED", "..", "ABC", "b.a", "c.b", "a.c"}},
      {SORT_NONE, 1, {"..", "ZED", "ABC", "b.a", "a.c", "c.b"}},
  };
  for (const Case& c : cases) {
    BrowserListing l = base;
    browser_sort(l, c.key, c.direction);
    EXPECT_EQ(names(l), c.order) << "key " << c.key << " direction " << c.direction;
  }
}

TEST(BrowserSort, LargeGroupsAreSortedByTheSameKey) {
  BrowserListing l;
  l.entries.push_back(entry("..", 0, 0, 0, true));
  l.dir_count = 1;
  // A fixed seed gives the same sizes on each run, and unsigned arithmetic wraps by definition.
  unsigned seed = 12345;
  for (int i = 0; i < 2500; ++i) {
    seed = seed * 1103515245u + 12345u;
    l.entries.push_back(entry("f" + std::to_string(i), int64_t(seed % 100000), 0, 0));
  }
  for (int direction : {1, 0}) {
    BrowserListing s = l;
    browser_sort(s, SORT_SIZE, direction);
    EXPECT_EQ(s.entries[0].name, "..");
    ASSERT_EQ(s.entries.size(), l.entries.size());
    // Starts at 2, since entry 1 is the first file and has only ".." before it. Equal sizes may
    // occur, so the comparison allows them.
    for (std::size_t i = 2; i < s.entries.size(); ++i)
      ASSERT_TRUE(direction ? s.entries[i - 1].size <= s.entries[i].size
                            : s.entries[i - 1].size >= s.entries[i].size)
          << i;
  }
}
}  // namespace
