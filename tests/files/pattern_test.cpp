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

// Every name the system can give comes back byte for byte; the screen gets
// an approximation without the marks that carry the bytes.
TEST(FileNames, AnyBytesRoundTripAndShowAnApproximation) {
  struct Case {
    std::string sys;
    std::string grid;  // CP866
  };
  const Case cases[] = {
      {"\xc3\xa9.scr", "e.scr"},                         // é
      {"caf\xc3\xa9/\xce\xa9.scr", "cafe/?.scr"},          // café/Ω.scr
      {"\xe6\x97\xa5\xe6\x9c\xac.scr", "??.scr"},           // 日本
      {"\xf0\x9f\x8e\xb5", "?"},                           // a character past U+FFFF
      {"\xff\xfe.scr", "??.scr"},                         // not UTF-8
      {"a\xc3(b", "a?(b"},                               // a cut sequence
      {"\xc1\x81", "?"},                                  // an overlong 'A'
      {"\xed\xa0\x80", "?"},                              // a surrogate
      {"\xe2\x98\xba", "?"},                             // ☺ is a glyph of control code 1
      {"x\x01" "41.txt", "x?41.txt"},                     // control characters as they are
      {"tab\there\x7f", "tab?here?"},
      {"\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb1\xd0\xb0 \xe2\x94\x82", "\x8f\xe0\xae\xa1\xa0 \xb3"},  // Проба │
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sys);
    const std::string name = file_display_name(c.sys);
    EXPECT_EQ(file_sys_path(name), c.sys);
    EXPECT_EQ(cp866_plain_utf8(name), c.sys);  // messages print the real name
    EXPECT_EQ(file_grid_name(name), c.grid);
  }
  // Typed text holds no marks: a lone mark or one without two digits is
  // text as it was.
  for (const std::string& typed : {std::string("\x01"), std::string("\x01Z9"), std::string("a\x01" "4")})
    EXPECT_EQ(file_sys_path(typed), typed);
}
}  // namespace
