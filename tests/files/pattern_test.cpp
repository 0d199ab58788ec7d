#include <gtest/gtest.h>

#include "files/files.h"
#include "tui/core.h"

namespace {
struct MatchCase {
  const char* pattern;
  const char* name;
  bool match;
};

TEST(FileMatch, PatternsAgainstNamesIgnoreCase) {
  const MatchCase cases[] = {
      {"*.SCR", "picture.scr", true},
      {"*.SCR", "PICTURE.SCR", true},
      {"*.scr", "Picture.Scr", true},
      {"*.SCR", "picture.scr.bak", false},
      {"*.SCR", "picture.sc", false},
      {"*.SCR", "scr", false},
      {"*.*", "README", true},
      {"*.*", "a.b.c", true},
      {"*.PLO", "run 1; rm -rf.plo", true},
      {"FOO*.*", "foobar", true},
      {"FOO*.*", "foo.txt", true},
      {"FOO*.*", "fo.txt", false},
      {"?.c", "a.c", true},
      {"?.c", "ab.c", false},
      {"*", "anything.at.all", true},
      {"*.dem", "lesson.DEM", true},
      {"*.VAR", "\x8f\xe0\xae\xa1\xa0.var", true},          // Cyrillic base name (CP866)
      {"\xa0*.*", "\x80\x81.txt", true},                    // а* matches А... (case-insensitive)
      {"", "x.y", true},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(file_match(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(FileMatch, NamesRoundTripBetweenEncodings) {
  const std::string cp = "\x8f\xe0\xae\xa1\xa0.scr";  // "Проба.scr"
  EXPECT_EQ(file_sys_path(cp), "Проба.scr");
  EXPECT_EQ(file_display_name("Проба.scr"), cp);
  EXPECT_EQ(file_sys_path("plain/a b.txt"), "plain/a b.txt");
}
}  // namespace
