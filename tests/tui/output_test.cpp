/*
 * Exercises character output to windows and checks the window buffer, the cursor and the platform
 * screen separately, since a covered cell changes in the first and not in the last. Flags given to
 * w_open_ex select scrolling, control characters, insertion or word wrap. Calls without a handle
 * work on the window just opened, or on the bare screen when none is open. Single characters go
 * through w_putc_hook, which one test swaps for a second routine.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/keycodes.h"
#include "tui/core.h"
#include "tui/window.h"

namespace {
// The hook and the window table are global, so each test starts with the standard routine and
// closes what it opened. Handles run from 1 to MAX_WINDOWS; 0 is not a window.
class Output : public ::testing::Test {
 protected:
  void SetUp() override {
    kz_init(1);
    w_putc_hook = w_putc_standard;
  }
  void TearDown() override {
    for (int s = 1; s <= MAX_WINDOWS; ++s)
      if (w_is_open(s)) w_close(s);
  }
  static std::string row_text(int win, int row) {
    const w_rec& w = window_table[win];
    std::string s;
    for (int c = 0; c < w.cols; ++c) s += char(w.buffer[row * w.cols + c].ch);
    return s;
  }
  static uint8_t screen_ch(int row, int col) { return plat_screen()[row * SCREEN_COLS + col].ch; }
};
}  // namespace

TEST_F(Output, PastTheEndWithoutScrollGoesHome) {
  int w = w_open_ex(0, 0, 3, 5, nullptr, W_FRAMED | W_SHOWN, 0, 0);  // 2 x 4 interior
  w_gotoxy(1, 3);
  w_putc('x', -1);
  EXPECT_EQ(window_table[w].cur_row, 0);
  EXPECT_EQ(window_table[w].cur_col, 0);
}

TEST_F(Output, ScrollFlagScrollsTheBuffer) {
  int w = w_open_ex(0, 0, 3, 5, nullptr, W_FRAMED | W_SHOWN | W_SCROLL, 0, 0);
  // Eight letters fill the 2 x 4 interior. The last one moves the cursor past the end, so the
  // scroll comes at once, not with the next character: "efgh" goes up and row 1 is blank.
  w_text("abcdefgh");
  EXPECT_EQ(row_text(w, 0), "efgh");
  EXPECT_EQ(row_text(w, 1), "    ");
  EXPECT_EQ(window_table[w].cur_row, 1);
  EXPECT_EQ(screen_ch(1, 1), 'e');
}

TEST_F(Output, CoveredCellChangesBufferNotScreen) {
  int low = w_open(2, 2, 10, 30, nullptr);
  int high = w_open(4, 4, 8, 20, nullptr);
  w_text_win(low, 3, 5, "Z");  // screen (6, 8): under `high`
  EXPECT_EQ(window_table[low].buffer[3 * window_table[low].cols + 5].ch, 'Z');
  EXPECT_EQ(screen_ch(6, 8), ' ');
  w_text_win(low, 0, 0, "Y");  // screen (3, 3): visible
  EXPECT_EQ(screen_ch(3, 3), 'Y');
  (void)high;
}

TEST_F(Output, ControlCharacters) {
  int w = w_open_ex(0, 0, 10, 79, nullptr, W_FRAMED | W_SHOWN | W_CONTROL, 0, 0);
  struct Case { int col, ch, want_row, want_col; };
  // Tab goes to the next multiple of 4, from 5 to 8 and from 8 to 12; from column 77 of 78 it ends
  // at 4 on the same row. Carriage return also goes down a row, while line feed keeps the column.
  const Case cases[] = {{77, '\t', 0, 4}, {0, '\t', 0, 4},  {5, '\t', 0, 8},  {8, '\t', 0, 12},
                        {7, '\r', 1, 0},  {7, '\n', 1, 7},  {7, '\b', 0, 6},  {7, key::right, 0, 8},
                        {7, key::down, 1, 7}};
  for (const auto& c : cases) {
    w_gotoxy(0, c.col);
    w_putc(c.ch, -1);
    EXPECT_EQ(window_table[w].cur_row, c.want_row) << c.col << " " << c.ch;
    EXPECT_EQ(window_table[w].cur_col, c.want_col) << c.col << " " << c.ch;
    EXPECT_EQ(row_text(w, 0), std::string(78, ' ')) << "control characters write no cell";
  }
}

TEST_F(Output, InsertAndCarriageReturnSplit) {
  int w = w_open_ex(0, 0, 4, 7, nullptr, W_FRAMED | W_SHOWN | W_CONTROL | W_INSERT, 0, 0);
  w_text("abcde");
  w_gotoxy(0, 1);
  w_putc('X', -1);
  EXPECT_EQ(row_text(w, 0), "aXbcde");
  w_gotoxy(0, 2);
  // In insert mode a carriage return takes the text from the cursor on, here "bcde", to the next
  // row.
  w_putc('\r', -1);
  EXPECT_EQ(row_text(w, 0), "aX    ");
  EXPECT_EQ(row_text(w, 1), "bcde  ");
  EXPECT_EQ(window_table[w].cur_row, 1);
  EXPECT_EQ(window_table[w].cur_col, 0);
}

TEST_F(Output, WordWrapMovesTheWord) {
  int w = w_open_ex(0, 0, 4, 11, nullptr, W_FRAMED | W_SHOWN | W_WRAP, 0, 0);  // 10 columns
  // Exactly ten characters: when the h fills the last column, the unfinished word "th" is taken
  // off row 0 and set at the start of row 1, with the cursor behind it.
  w_text("one two th");
  EXPECT_EQ(row_text(w, 0), "one two   ");
  EXPECT_EQ(row_text(w, 1).substr(0, 2), "th");
  EXPECT_EQ(window_table[w].cur_row, 1);
  EXPECT_EQ(window_table[w].cur_col, 2);
  w_clear_win(w, -1);
  w_text("abcdefghijk");  // a word from column 0 is not moved
  EXPECT_EQ(row_text(w, 0), "abcdefghij");
  EXPECT_EQ(row_text(w, 1).substr(0, 1), "k");
}

TEST_F(Output, PrintfIsBounded) {
  int w = w_open_ex(0, 0, 2, 79, nullptr, W_SHOWN, 0, 200);
  std::string s79(79, 'q'), s200(200, 'r');
  w_printf(0, 0, "%s", s79.c_str());
  EXPECT_EQ(row_text(w, 0).substr(0, 79), s79);
  EXPECT_EQ(window_table[w].cur_col, 79);
  // Output is cut to 79 characters, so the last of the 80 columns stays blank.
  w_printf(1, 0, "%s", s200.c_str());
  EXPECT_EQ(row_text(w, 1).substr(0, 80), std::string(79, 'r') + ' ');
}

TEST_F(Output, ClearEolFromColumnZero) {
  int w = w_open(0, 0, 4, 11, nullptr);
  w_text("0123456789abcdefghij");
  w_gotoxy(0, 0);
  // At column 0 the whole row is cleared, and the clearing must stop at its end: row 1 keeps its
  // text.
  w_clear_eol();
  EXPECT_EQ(row_text(w, 0), std::string(10, ' '));
  EXPECT_EQ(row_text(w, 1), "abcdefghij");
}

TEST_F(Output, AttrChangesOnlyAttributes) {
  int w = w_open(0, 0, 4, 11, nullptr);
  w_text("abcdef");
  w_gotoxy(0, 1);
  // Works from the cursor on: three cells from column 1, so the cells at 0 and 4 on either side
  // must keep their attribute.
  w_attr(w, 0x4F, 3);
  const Cell* b = window_table[w].buffer;
  EXPECT_EQ(b[0].attr, window_table[w].text_attr);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(b[i].attr, 0x4F);
  EXPECT_EQ(b[4].attr, window_table[w].text_attr);
  EXPECT_EQ(b[2].ch, 'c');
  EXPECT_EQ(plat_screen()[1 * SCREEN_COLS + 2].attr, 0x4F);
}

TEST_F(Output, BoxAndDirectOutput) {
  int w = w_open(0, 0, 6, 11, nullptr);
  w_box(0, 0, 2, 3, 1, -1);
  const w_rec& r = window_table[w];
  EXPECT_EQ(r.buffer[0].ch, 0xDA);
  EXPECT_EQ(r.buffer[3].ch, 0xBF);
  EXPECT_EQ(r.buffer[r.cols].ch, 0xB3);
  EXPECT_EQ(r.buffer[2 * r.cols + 3].ch, 0xD9);
  w_close(w);
  // No window open: straight to the screen at the screen cursor.
  w_gotoxy(20, 78);
  w_puts("xyz", 7);
  EXPECT_EQ(screen_ch(20, 78), 'x');
  EXPECT_EQ(screen_ch(20, 79), 'y');
  EXPECT_EQ(screen_ch(21, 0), 'z');
}

TEST_F(Output, ClosedHandleIsAnError) {
  kz_errno = 0;
  EXPECT_EQ(w_puts_win(17, "x", -1), -1);
  EXPECT_EQ(kz_errno, 12);
  EXPECT_EQ(w_print(0), -1);
  EXPECT_EQ(w_print(31), -1);
}

// Writes that start outside the buffer (a row or column past the window, a
// negative one) land where the cursor rules put them, never outside it.
TEST_F(Output, WritesFromOutsideTheBufferStayInIt) {
  struct Case { int row, col; int at_row; const char* text; };
  const Case cases[] = {{0, 6, 1, "  ab"},     // column 6 of 4: row 1, column 2
                        {300, 0, 0, "ab  "},   // row 300 of 2: row 0
                        {0, -1, 1, "   a"},    // before the first column: the last
                        {-7, 1, 1, " ab "}};
  for (const Case& c : cases) {
    int w = w_open_ex(0, 0, 3, 5, nullptr, W_FRAMED | W_SHOWN, 0, 0);  // 2 x 4 interior
    // Both output routines have to follow the same cursor rules, so each case runs with either one
    // on a cleared window.
    for (auto* f : {w_putc_standard, w_putc_simple}) {
      w_putc_hook = f;
      w_clear_win(w, -1);
      // From column -1 a single character is written: it lands in the last cell of row 1, and a
      // second would already move past the end.
      w_write_part(w, c.row, c.col, "ab", 0, c.col < 0 ? 1 : 2, -1);
      EXPECT_EQ(row_text(w, c.at_row), c.text) << c.row << "," << c.col;
    }
    w_close(w);
  }
  w_putc_hook = w_putc_standard;
}
