// The screen writer against a recording fake: its bytes are replayed on a
// small terminal model, which must end up showing the video memory.
#include <gtest/gtest.h>

#include <random>

#include "platform/cp866.h"
#include "platform/term/term_screen.h"

namespace {
// EGA colours as RGB, and ANSI index -> CGA colour, written out for the test.
const int ega[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                        {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                        {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                        {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
// ANSI keeps red in bit 0 and blue in bit 2, CGA the other way round, so 1 and 4 change places, as
// do 3 and 6.
const int cga_of_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // red is ANSI 1, CGA 4

// Only exact palette values count; -1 makes sgr report an error.
int ega_of_rgb(int r, int g, int b) {
  for (int i = 0; i < 16; ++i)
    if (ega[i][0] == r && ega[i][1] == g && ega[i][2] == b) return i;
  return -1;
}

// Just enough of a VT: cursor motions, SGR colours, erase, the modes we
// use; autowrap off. Anything else fails the test.
struct FakeTerm {
  int rows, cols;
  std::vector<char32_t> ch;
  std::vector<int> fg, bg;
  // The position counts from 0, and 7 on 0 is the colour pair that SGR 0 returns to.
  int r = 0, c = 0, cur_fg = 7, cur_bg = 0;
  bool cursor_visible = true;
  // printed counts every character written, so a test can zero it and see how much a frame
  // rewrote. sync_depth is the number of synchronized updates opened and not yet closed.
  int printed = 0, sync_depth = 0;
  // Collects whatever the model does not know; expect_shows requires it to be empty.
  std::string error;

  // A background of -1 matches no attribute, so a cell that was never painted cannot pass shows.
  FakeTerm(int rows_, int cols_) : rows(rows_), cols(cols_), ch(rows_ * cols_, U'?'),
                                   fg(rows_ * cols_, -1), bg(rows_ * cols_, -1) {}

  void sgr(const std::vector<int>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      int v = p[i];
      if (v == 0) cur_fg = 7, cur_bg = 0;
      else if (v >= 30 && v <= 37) cur_fg = cga_of_ansi[v - 30];
      else if (v >= 90 && v <= 97) cur_fg = 8 + cga_of_ansi[v - 90];
      else if (v >= 40 && v <= 47) cur_bg = cga_of_ansi[v - 40];
      else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
        // The sequence 38;2;r;g;b takes five entries: i skips four here and the loop steps over
        // the fifth.
        int e = ega_of_rgb(p[i + 2], p[i + 3], p[i + 4]);
        if (e < 0) error += "non-EGA colour; ";
        (v == 38 ? cur_fg : cur_bg) = e;
        i += 4;
      } else error += "SGR " + std::to_string(v) + "; ";
    }
  }

  void csi(char priv, const std::vector<int>& p, char final, bool space) {
    // A missing or zero count means 1 for the motions, so ESC [ D moves one column left.
    int a = p.empty() ? 1 : std::max(p[0], 1);
    if (space && final == 'q') return;  // cursor shape
    if (priv == '?') {
      int m = p.empty() ? 0 : p[0];
      if (m == 25) cursor_visible = final == 'h';
      else if (m == 2026) sync_depth += final == 'h' ? 1 : -1;
      else error += "mode " + std::to_string(m) + "; ";
      return;
    }
    switch (final) {
      // Positions in the sequence count from 1, in the model from 0.
      case 'H': r = (p.size() > 0 ? std::max(p[0], 1) : 1) - 1; c = (p.size() > 1 ? std::max(p[1], 1) : 1) - 1; break;
      case 'A': r -= a; break;
      case 'B': r += a; break;
      case 'C': c += a; break;
      case 'D': c -= a; break;
      case 'G': c = a - 1; break;
      case 'd': r = a - 1; break;
      case 'm': sgr(p.empty() ? std::vector<int>{0} : p); break;
      case 'J':
        // Only the full erase is accepted. It fills with the current colours, so a colour set
        // before it shows in every cell.
        if (p.empty() || p[0] != 2) error += "J; ";
        for (int i = 0; i < rows * cols; ++i) ch[i] = U' ', fg[i] = cur_fg, bg[i] = cur_bg;
        break;
      default: error += std::string("CSI ") + final + "; ";
    }
    // The cursor stops at the edges, as on a real terminal.
    r = std::clamp(r, 0, rows - 1);
    c = std::clamp(c, 0, cols - 1);
  }

  void play(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
      unsigned char b = s[i];
      if (b == 0x1b) {
        // Every escape the writer sends is expected to be a CSI sequence; for another kind the
        // length is unknown, so the replay stops.
        if (i + 1 >= s.size() || s[i + 1] != '[') { error += "ESC; "; return; }
        i += 2;
        char priv = 0;
        if (s[i] == '?' || s[i] == '>' || s[i] == '<') priv = s[i++];
        std::vector<int> p;
        // -1 means no digit since the last separator, so an empty parameter before a semicolon
        // becomes 0. For 11;21H the list ends up as 11, 21.
        int cur = -1;
        bool space = false;
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';' || s[i] == ' ')) {
          if (s[i] == ';') p.push_back(cur < 0 ? 0 : cur), cur = -1;
          else if (s[i] == ' ') space = true;
          else cur = (cur < 0 ? 0 : cur) * 10 + (s[i] - '0');
          ++i;
        }
        if (cur >= 0) p.push_back(cur);
        csi(priv, p, s[i++], space);
      } else if (b == '\r') {
        c = 0, ++i;
      } else if (b == '\n') {
        // Line feed keeps the column and stops at the last row; the model never scrolls.
        r = std::min(r + 1, rows - 1), ++i;
      } else if (b < 0x20) {
        error += "control; ", ++i;
      } else {
        // Moves i past all bytes of the character, so one printed character fills one cell
        // whatever its UTF-8 length.
        char32_t cp = cp866::utf8_next(s.data(), s.size(), i);
        ch[r * cols + c] = cp;
        fg[r * cols + c] = cur_fg;
        bg[r * cols + c] = cur_bg;
        ++printed;
        if (c < cols - 1) ++c;  // autowrap off: the last column is overwritten
      }
    }
  }

  // The cell at (row, col) shows `cell` (a blank needs only its background).
  bool shows(int row, int col, Cell cell, bool blink_visible = true) const {
    int i = row * cols + col;
    // The low four bits are the foreground, the next three the background and the top bit blink:
    // 0x8E is blinking 14 on 0.
    int f = cell.attr & 15, b = (cell.attr >> 4) & 7;
    // In the off phase the character must still be there, drawn in its background colour.
    if ((cell.attr & 0x80) && !blink_visible) f = b;
    char32_t want = cp866::to_unicode(cell.ch);
    // A blank shows no foreground, so the writer may leave the old one set.
    bool blank = want == U' ' || want == 0xA0;
    return ch[i] == want && bg[i] == b && (blank || fg[i] == f);
  }
};

struct Screen {
  // Video memory as render reads it, row after row.
  Cell cells[SCREEN_ROWS * SCREEN_COLS];
  Screen() { fill({' ', 0x07}); }
  void fill(Cell c) {
    for (Cell& x : cells) x = c;
  }
  Cell& at(int r, int c) { return cells[r * SCREEN_COLS + c]; }
  // Takes CP866, one byte per cell, and does not clip: text that passes column 79 runs on into the
  // next row.
  void text(int r, int c, const std::string& cp866_text, uint8_t attr) {
    for (unsigned char ch : cp866_text) at(r, c++) = {ch, attr};
  }
};

void expect_shows(const FakeTerm& t, Screen& s, bool blink_visible = true) {
  // A fatal check leaves only this helper; the calling test goes on.
  ASSERT_EQ(t.error, "");
  // Counts the mismatches so that at most five are reported; one misplaced motion can spoil a
  // whole screen.
  int wrong = 0;
  for (int r = 0; r < SCREEN_ROWS; ++r)
    for (int c = 0; c < SCREEN_COLS; ++c)
      if (!t.shows(r, c, s.at(r, c), blink_visible) && wrong++ < 5)
        ADD_FAILURE() << "cell " << r << "," << c;
}

// The writer, the model terminal and the video memory live through all frames of one test. Since
// render sends only differences from its last frame, each output has to be played on the same
// model before the next is made.
struct Writer : ::testing::Test {
  TermScreen scr;
  FakeTerm term{25, 80};
  Screen screen;
  // Row 25 is one below the last row, which asks for a hidden cursor.
  std::string frame(int cur_row = 25, int cur_col = 0, bool blink = true) {
    std::string out;
    scr.render(screen.cells, cur_row, cur_col, blink, out);
    term.play(out);
    return out;
  }
};
}  // namespace

TEST_F(Writer, FirstFrameRepaintsEverythingInOneSynchronizedUpdate) {
  screen.text(0, 0, "╔═╗ Меню"_cp, 0x1F);
  screen.at(24, 79) = {'Z', 0x4E};
  std::string out = frame();
  EXPECT_EQ(out.rfind("\x1b[?2026h", 0), 0u);
  // The closing sequence is eight characters long.
  EXPECT_EQ(out.substr(out.size() - 8), "\x1b[?2026l");
  EXPECT_NE(out.find("╔═╗ Меню"), std::string::npos);
  EXPECT_FALSE(term.cursor_visible);
  expect_shows(term, screen);
}

TEST_F(Writer, OneCellChangeIsOneMotionOneColourAndOneCharacter) {
  frame();
  screen.at(10, 20) = {'X', 0x1E};  // yellow on blue: bright ANSI 3 -> 93, blue ANSI 4 -> 44
  std::string out = frame();
  // Row 10, column 20 become 11;21 on the wire.
  EXPECT_EQ(out, "\x1b[11;21H\x1b[93;44mX");
  EXPECT_LT(out.size(), 32u);
  expect_shows(term, screen);
}

TEST_F(Writer, NothingChangedWritesNothing) {
  frame();
  EXPECT_EQ(frame(), "");
  // The first call has to move and show the cursor; only the second, with the same position, has
  // nothing to send.
  frame(3, 4);
  EXPECT_EQ(frame(3, 4), "");
}

TEST_F(Writer, ColourChangeAloneSetsOnlyWhatDiffers) {
  screen.at(5, 5) = {'a', 0x07};
  frame();
  screen.at(5, 5) = {'a', 0x0C};  // light red on black: only the foreground changes
  EXPECT_EQ(frame(), "\x1b[6;6H\x1b[91ma");
  screen.at(5, 5) = {'a', 0x2C};  // now the background too, to green
  EXPECT_EQ(frame(), "\x1b[D\x1b[42ma");  // one step back
  expect_shows(term, screen);
}

TEST_F(Writer, OnlyTheChangedSpansAreWritten) {
  frame();
  term.printed = 0;
  screen.text(3, 5, "Hello", 0x07);
  screen.text(3, 40, "World", 0x07);
  screen.text(17, 70, "Ok", 0x70);
  std::string out = frame();
  // 5 + 5 + 2 characters: the blanks between the two words in row 3 are not sent again.
  EXPECT_EQ(term.printed, 12);
  EXPECT_NE(out.find("\x1b[4;6HHello"), std::string::npos) << out;
  expect_shows(term, screen);
}

TEST_F(Writer, AShortGapIsBridgedByRewritingItsCells) {
  frame();
  screen.text(2, 10, "ab", 0x07);
  screen.text(2, 14, "cd", 0x07);  // two unchanged blanks between
  std::string out = frame();
  // Two blanks are two bytes, while a motion such as ESC [ 2 C would take four.
  EXPECT_EQ(out, "\x1b[3;11Hab  cd");
  expect_shows(term, screen);
}

TEST_F(Writer, CursorIsPlacedAndHiddenAsAsked) {
  frame();
  EXPECT_FALSE(term.cursor_visible);
  std::string out = frame(4, 9);
  EXPECT_EQ(out, "\x1b[5;10H\x1b[?25h");
  EXPECT_TRUE(term.cursor_visible);
  EXPECT_EQ(term.r, 4);
  EXPECT_EQ(term.c, 9);
  screen.at(4, 30) = {'q', 0x07};  // drawing elsewhere brings the cursor back
  frame(4, 9);
  EXPECT_EQ(term.r, 4);
  EXPECT_EQ(term.c, 9);
  EXPECT_EQ(frame(25, 0), "\x1b[?25l");
  EXPECT_FALSE(term.cursor_visible);
}

TEST_F(Writer, BlinkingCellsLoseTheirForegroundInTheOffPhase) {
  // The same yellow on black as the line below, with the blink bit added.
  screen.text(1, 1, "BLINK", 0x8E);
  screen.text(1, 10, "still", 0x0E);
  frame(25, 0, true);
  expect_shows(term, screen, true);
  term.printed = 0;
  frame(25, 0, false);
  EXPECT_EQ(term.printed, 5);  // only the blinking cells
  expect_shows(term, screen, false);
  frame(25, 0, true);
  expect_shows(term, screen, true);
  EXPECT_TRUE(term_screen_has_blink(screen.cells));
}

TEST_F(Writer, TruecolorUsesTheExactEgaPalette) {
  scr.truecolor = true;
  screen.text(0, 0, "x", 0x1E);
  std::string out = frame();
  // Attribute 0x1E is foreground 14, which is 255,255,85, on background 1, which is 0,0,170.
  EXPECT_NE(out.find("38;2;255;255;85"), std::string::npos);
  EXPECT_NE(out.find("48;2;0;0;170"), std::string::npos);
  expect_shows(term, screen);
}

TEST_F(Writer, GlyphsOfTheControlCodesAndTheTriangles) {
  // These two codes lie in the control range but stand for glyphs, so they must go out as Unicode
  // triangles, not as raw bytes.
  screen.at(0, 0) = {0x10, 0x07};
  screen.at(0, 1) = {0x11, 0x07};
  screen.at(0, 2) = {0xDB, 0x07};
  std::string out = frame();
  EXPECT_NE(out.find("\u25BA\u25C4\u2588"), std::string::npos);
}

TEST_F(Writer, RandomEditsKeepTheTerminalInStep) {
  // The fixed seed makes a failing run repeat exactly.
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> row(0, 24), col(0, 79), byte(0, 255), len(1, 30), n(0, 12);
  frame();
  for (int f = 0; f < 300; ++f) {
    for (int k = n(rng); k > 0; --k) {
      // Cuts the run at the right edge: from column 70 a length of 30 becomes 10.
      int r = row(rng), c = col(rng), l = std::min(len(rng), 80 - c);
      uint8_t a = uint8_t(byte(rng));
      // All byte values occur, control codes included, and the one attribute of a run may have its
      // blink bit set.
      for (int i = 0; i < l; ++i) screen.at(r, c + i) = {uint8_t(byte(rng)), a};
    }
    // The phase flips every three frames, so edits happen both with and without a blink change.
    bool blink = (f / 3) % 2;
    std::string out;
    int cr = row(rng), cc = col(rng);
    scr.render(screen.cells, cr, cc, blink, out);
    term.play(out);
    expect_shows(term, screen, blink);
    // Each frame must close the update it opened, or a terminal would hold back its display.
    ASSERT_EQ(term.sync_depth, 0);
    // The cursor must end where it was asked to, wherever the last edit was drawn.
    ASSERT_EQ(term.r, cr);
    ASSERT_EQ(term.c, cc);
  }
}

TEST_F(Writer, InvalidateRepaintsEverything) {
  frame();
  term = FakeTerm(25, 80);  // a terminal that lost its contents
  // Without this the writer would see unchanged video memory and send nothing to the emptied
  // terminal.
  scr.invalidate();
  frame();
  expect_shows(term, screen);
}

TEST(WriterSmall, ASmallTerminalGetsARequestToEnlargeIt) {
  TermScreen scr;
  Screen screen;
  screen.text(0, 0, "menu", 0x1F);
  // Rows come first here, while the message names columns first.
  scr.resize(20, 70);
  std::string out;
  scr.render(screen.cells, 25, 0, true, out);
  FakeTerm term(20, 70);
  term.play(out);
  std::string want = "Please enlarge the terminal to 80 x 25 (now 70 x 20)";
  EXPECT_NE(out.find(want), std::string::npos);
  EXPECT_EQ(out.find("menu"), std::string::npos);
  std::string second;
  scr.render(screen.cells, 25, 0, true, second);
  // The request is not repeated while the size stays the same.
  EXPECT_EQ(second, "");
  // In a Russian session in Russian, cut to the width by characters.
  const int16_t russian = 1;
  // The pointer is global and aims at a local variable, so it is reset before the test ends.
  plat_language_russian = &russian;
  TermScreen narrow;
  narrow.resize(20, 29);
  std::string ru;
  narrow.render(screen.cells, 25, 0, true, ru);
  // The cut counts characters, not bytes: Cyrillic letters take two bytes each in UTF-8, so a cut
  // at 29 bytes would come much earlier.
  EXPECT_NE(ru.find("Увеличьте окно терминала до 8"), std::string::npos) << ru;
  EXPECT_EQ(ru.find("Увеличьте окно терминала до 80"), std::string::npos) << ru;  // 29 characters
  plat_language_russian = nullptr;

  scr.resize(10, 30);  // narrower than the message: cut to fit
  out.clear();
  scr.render(screen.cells, 25, 0, true, out);
  // The first 30 characters must be there and the 31st must not, which pins the cut to the width.
  EXPECT_NE(out.find(want.substr(0, 30)), std::string::npos);
  EXPECT_EQ(out.find(want.substr(0, 31)), std::string::npos);

  scr.resize(30, 100);  // large enough again: the grid at the top left
  out.clear();
  scr.render(screen.cells, 25, 0, true, out);
  // A fresh model: the first frame after the enlargement has to paint the whole 80 x 25 grid, up
  // to its far corner.
  FakeTerm big(30, 100);
  big.play(out);
  EXPECT_EQ(big.error, "");
  EXPECT_TRUE(big.shows(0, 0, {'m', 0x1F}));
  EXPECT_TRUE(big.shows(24, 79, {' ', 0x07}));
}
