#include <gtest/gtest.h>

#include <string>

#include "tui/core.h"
#include "platform/headless/snapshot.h"
#include "tui/window.h"

namespace {
// A fresh library on a blank screen for each test.
class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    kz_init(1);
    w_putc_hook = w_putc_standard;
  }
  void TearDown() override {
    while (stack_count > 0) w_close(window_stack[stack_count]);
    for (int s = 1; s <= MAX_WINDOWS; ++s)
      if (w_is_open(s)) w_close(s);
  }
  static uint8_t screen_ch(int row, int col) { return plat_screen()[row * SCREEN_COLS + col].ch; }
  static std::string screen_text(int row, int col, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char(screen_ch(row, col + i));
    return s;
  }
};
}  // namespace

TEST_F(Windows, RectangleRules) {
  int w = w_open(5, 5, 7, 7, nullptr);  // 3 x 3 framed: 1 x 1 interior
  ASSERT_GT(w, 0);
  EXPECT_EQ(window_table[w].rows, 1);
  EXPECT_EQ(window_table[w].cols, 1);
  struct Bad { int t, l, b, r, flags; };
  const Bad bad[] = {{5, 5, 6, 9, W_FRAMED}, {5, 5, 9, 6, W_FRAMED}, {0, 0, 25, 10, 0},
                     {0, 0, 10, 80, 0},      {-1, 0, 3, 3, 0},        {0, -1, 3, 3, 0}};
  for (const auto& b : bad) {
    kz_errno = 0;
    EXPECT_EQ(w_open_ex(b.t, b.l, b.b, b.r, nullptr, b.flags, 0, 0), -1) << b.t << "," << b.b;
    EXPECT_EQ(kz_errno, 5);
  }
  EXPECT_GT(w_open_ex(5, 5, 5, 5, nullptr, W_SHOWN, 0, 0), 0);  // unframed 1 x 1 is fine
}

TEST_F(Windows, FrameTitleIsCentredAndCut) {
  int w = w_open(2, 10, 6, 20, "A very long title");
  ASSERT_GT(w, 0);
  EXPECT_EQ(screen_ch(2, 10), 0xC9);
  EXPECT_EQ(screen_text(2, 11, 9), "A very lo");  // right - left - 1 characters
  EXPECT_EQ(screen_ch(2, 20), 0xBB);
  int v = w_open(10, 10, 14, 20, "ab");
  EXPECT_EQ(screen_text(10, 11, 9), std::string(3, char(0xCD)) + "ab" + std::string(4, char(0xCD)));
  (void)v;
}

TEST_F(Windows, PositionMarksFollowTheView) {
  int w = w_open_ex(0, 0, 11, 20, nullptr, W_FRAMED | W_SHOWN | W_MARKS, 100, 0);
  ASSERT_GT(w, 0);
  auto mark_row = [] {
    for (int r = 1; r <= 10; ++r)
      if (screen_ch(r, 0) == 0xCE) return r;
    return -1;
  };
  EXPECT_EQ(mark_row(), 1);  // view at the top: first interior row
  w_scroll_view(w, 2, 90);   // to the end
  EXPECT_EQ(window_table[w].view_row, 90);
  EXPECT_EQ(mark_row(), 10);  // the last interior row
  int plain = w_open_ex(12, 0, 23, 20, nullptr, W_FRAMED | W_SHOWN, 100, 0);
  for (int r = 13; r <= 22; ++r) EXPECT_EQ(screen_ch(r, 0), 0xBA);
  (void)plain;
}

TEST_F(Windows, HideShowKeepsDepthSelectRaises) {
  int a = w_open(2, 2, 10, 30, nullptr);
  int b = w_open(5, 5, 15, 40, nullptr);
  w_clear_win(a, -1);
  window_table[a].fill_char = 'a';
  window_table[b].fill_char = 'b';
  w_clear_win(a, -1);
  w_clear_win(b, -1);
  EXPECT_EQ(screen_ch(6, 6), 'b');
  w_hide(a);
  EXPECT_EQ(screen_ch(3, 3), ' ');
  w_show(a);  // back at its old depth: still under b
  EXPECT_EQ(screen_ch(3, 3), 'a');
  EXPECT_EQ(screen_ch(6, 6), 'b');
  EXPECT_EQ(window_stack[stack_count], b);
  w_select(a);
  EXPECT_EQ(screen_ch(6, 6), 'a');
  EXPECT_EQ(window_stack[stack_count], a);
}

TEST_F(Windows, ClosingCurrentMakesTopCurrent) {
  int a = w_open(2, 2, 10, 30, nullptr);
  int b = w_open(5, 5, 15, 40, nullptr);
  int c = w_open(8, 8, 18, 50, nullptr);
  w_select(b);
  EXPECT_EQ(current_window, b);
  w_close(b);
  EXPECT_EQ(current_window, c);
  w_close(c);
  EXPECT_EQ(current_window, a);
  EXPECT_EQ(w_close(c), -1);
  EXPECT_EQ(kz_errno, 12);
  w_close(a);
  EXPECT_EQ(current_window, 0);
  EXPECT_EQ(screen_ch(3, 3), ' ');
}

TEST_F(Windows, LowestSlotAndTableFull) {
  int first = w_open(0, 0, 2, 2, nullptr);
  int second = w_open(0, 0, 2, 2, nullptr);
  w_close(first);
  EXPECT_EQ(w_open(0, 0, 2, 2, nullptr), first);
  for (int i = 0; i < MAX_WINDOWS - 2; ++i) EXPECT_GT(w_open(0, 0, 2, 2, nullptr), 0);
  EXPECT_EQ(w_open(0, 0, 2, 2, nullptr), -1);  // all 30 slots in use
  (void)second;
}

TEST_F(Windows, AllocationsAreReturned) {
  int before = kz_alocnt;
  int w = w_open(1, 1, 5, 20, "title");
  EXPECT_EQ(kz_alocnt, before + 2);  // buffer and title copy
  w_close(w);
  EXPECT_EQ(kz_alocnt, before);
}

TEST_F(Windows, MonochromeSchemes) {
  kz_colors(0);
  for (auto& s : colour_schemes) {
    EXPECT_EQ(s[0], 7);
    EXPECT_EQ(s[4], 112);
  }
  EXPECT_EQ(col_blue, 0);
  EXPECT_EQ(col_green, 7);
  kz_colors(1);
  EXPECT_EQ(colour_schemes[3][5], 113);
  EXPECT_EQ(col_red, 4);
}

// The alternative frame set keeps its codes in the cells (letters in CP866)
// and the display shows them as the frame shapes of the basic set; text
// written with those codes stays text.
TEST_F(Windows, AlternativeFrameSetShowsFrameShapes) {
  for (int style = 0; style < 4; ++style)
    for (int i = 0; i < 11; ++i) {
      if (style == 3 && i == FR_TT) continue;  // 0x82 stands for two tees; shown as style 2's
      EXPECT_EQ(cp866::frame_shape(frame_chars[1][style][i]), frame_chars[0][style][i])
          << "style " << style << " character " << i;
    }
  EXPECT_EQ(cp866::frame_shape('A'), 'A');

  frame_set = 1;
  int w = w_open(2, 2, 6, 20, "Рамка"_cp);
  ASSERT_GT(w, 0);
  w_text_win(w, 0, 0, "абвгдежз"_cp);  // the codes of set 1's single frame
  w_box(1, 0, 2, 10, 1, -1);
  const Cell* s = plat_screen();
  auto at = [&](int r, int c) { return s[r * SCREEN_COLS + c]; };
  EXPECT_EQ(at(2, 2).ch, frame_chars[1][0][FR_TL]);  // the cell keeps the code
  EXPECT_EQ(cell_glyph(at(2, 2)), frame_chars[0][0][FR_TL]);
  EXPECT_EQ(cell_glyph(at(4, 3)), frame_chars[0][1][FR_TL]);  // w_box inside
  EXPECT_EQ(cell_glyph(at(3, 3)), uint8_t("а"_cp[0]));       // text stays letters
  const std::string text = snapshot_text();
  std::string lines[5];
  std::size_t from = 0;
  for (int r = 0; r < 5; ++r) {
    std::size_t end = text.find('\n', from);
    lines[r] = text.substr(from, end - from);
    from = end + 1;
  }
  EXPECT_NE(lines[2].find("╔"), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find("Рамка"), std::string::npos) << lines[2];  // the title is text
  EXPECT_NE(lines[3].find("║абвгдежз"), std::string::npos) << lines[3];
  EXPECT_NE(lines[4].find("║┌"), std::string::npos) << lines[4];
  frame_set = 0;
}
