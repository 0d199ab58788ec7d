/*
 * Checks how a picture is fitted, sent and coloured in a character terminal. The fit turns a
 * window size into a 4:3 area in cells, and the frame test draws into such an area, 66 x 25, the
 * result for a plain 80 x 25 screen. Detection and truecolour are steered through environment
 * variables, which belong to the whole process and outlast a single test, so the order of setting
 * and unsetting them matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/term/term_picture.h"

TEST(TermPicture, FitKeepsTheAspect) {
  struct Case { int cols, rows, px_w, px_h, want_cols, want_rows; };
  // Third row: 800 / 80 by 500 / 25 gives 10 x 20 cells; the full height of 500 allows 666 pixels
  // of width, so 66 whole columns.
  const Case cases[] = {
      {80, 25, 0, 0, 66, 25},        // 8 x 16 cells assumed: 4:3 needs 66 x 25
      {200, 60, 0, 0, 160, 60},
      {80, 25, 800, 500, 66, 25},    // 10 x 20 cells, the same shape
      {80, 50, 640, 400, 66, 50},    // square 8 x 8 cells: height limits
      {80, 100, 640, 800, 80, 60},   // and width limits
  };
  for (const auto& c : cases) {
    TermPictureArea a = term_picture_fit(c.cols, c.rows, c.px_w, c.px_h);
    EXPECT_EQ(a.cols, c.want_cols) << c.cols << "x" << c.rows;
    EXPECT_EQ(a.rows, c.want_rows) << c.cols << "x" << c.rows;
  }
}

TEST(TermPicture, OverrideAndEnvironment) {
  EXPECT_EQ(term_picture_detect("kitty"), TermPicture::kitty);
  EXPECT_EQ(term_picture_detect("sixel"), TermPicture::sixel);
  EXPECT_EQ(term_picture_detect("symbols"), TermPicture::symbols);
  // TERM already names kitty here, so the first result shows that TMUX outweighs it.
  setenv("TMUX", "/tmp/x", 1);
  setenv("TERM", "xterm-kitty", 1);
  EXPECT_EQ(term_picture_detect(""), TermPicture::symbols);  // images do not pass tmux
  unsetenv("TMUX");
  EXPECT_EQ(term_picture_detect(""), TermPicture::kitty);
  setenv("TERM", "foot", 1);
  // Kitty sets this for programs it starts; dropping it leaves TERM to name the terminal.
  unsetenv("KITTY_WINDOW_ID");
  EXPECT_EQ(term_picture_detect(""), TermPicture::sixel);
}

TEST(TermPicture, BlockFrameCoversTheArea) {
  std::vector<uint32_t> rgb(640 * 480, 0xAA0000);
  TermPictureArea area{66, 25};
  std::string frame = term_picture_frame(TermPicture::blocks, rgb.data(), area, 0, 0, 80, 25);
  ASSERT_FALSE(frame.empty());
  // Every row is placed by its own cursor position, the last one at row 25.
  EXPECT_NE(frame.find("\x1b[1;1H"), std::string::npos);
  EXPECT_NE(frame.find("\x1b[25;1H"), std::string::npos);
  EXPECT_EQ(frame.find("\x1b[26;1H"), std::string::npos);
  // A newline on the bottom row could scroll the picture.
  EXPECT_EQ(frame.find('\n'), std::string::npos);
  EXPECT_NE(frame.find("170;0;0"), std::string::npos);  // the red as truecolor
  EXPECT_NE(term_picture_clear(TermPicture::kitty).find("\x1b_Ga=d"), std::string::npos);
}

TEST(TermPicture, TruecolourWhereTheTerminalTakesIt) {
  struct Case { const char* var; const char* value; bool want; };
  const Case cases[] = {
      {"COLORTERM", "truecolor", true}, {"COLORTERM", "24bit", true}, {"VTE_VERSION", "7006", true},
      {"XTERM_VERSION", "XTerm(379)", true}, {"KITTY_WINDOW_ID", "1", true}, {"TERM", "foot", true},
      {"TERM", "linux", false}, {"COLORTERM", "yes", false},
      {"MLTERM", "3.9.3", true}, {"TERM", "mlterm", true},
  };
  const char* vars[] = {"COLORTERM", "VTE_VERSION", "XTERM_VERSION", "KITTY_WINDOW_ID", "TERM", "TMUX",
                        "MLTERM"};
  for (const Case& c : cases) {
    // Clears the other hints, so each case rests on its one variable.
    for (const char* v : vars) unsetenv(v);
    setenv(c.var, c.value, 1);
    EXPECT_EQ(term_takes_truecolor(), c.want) << c.var << "=" << c.value;
  }
  for (const char* v : vars) unsetenv(v);
  setenv("TMUX", "/tmp/t", 1);
  setenv("XTERM_VERSION", "XTerm(379)", 1);
  EXPECT_FALSE(term_takes_truecolor());  // tmux without COLORTERM: 16 colours
  unsetenv("TMUX");
  unsetenv("XTERM_VERSION");
}
