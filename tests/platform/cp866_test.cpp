// CP866 to UTF-8: the screen's glyph table for cells, and text for streams
// where the console's control characters keep their meaning.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"

TEST(Cp866, TextKeepsTheConsoleControls) {
  struct Case {
    std::string in, cells, text;
  };
  const Case cases[] = {
      {"a\nb", "a◙b", "a\nb"},
      {"\r\n", "♪◙", "\r\n"},
      {"x\ty\a\b", "x○y•◘", "x\ty\a\b"},
      {std::string("\x01\x1b\x0c", 3), "☺←♀", "☺←♀"},  // other controls are glyphs in both
      {"Код\n"_cp, "Код◙", "Код\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp866::to_utf8(c.in), c.cells) << c.text;
    EXPECT_EQ(cp866::text_to_utf8(c.in), c.text) << c.text;
  }
}
