// The screen writer of the term backend: turns the 80 x 25 video memory
// into the bytes that bring the terminal up to date. It keeps the cells the
// terminal shows (the front buffer) and the terminal's pen position, colours
// and cursor visibility, and writes only what differs. Pure: it appends to a
// string, the backend writes that string with one write().
#pragma once
#include <string>
#include <vector>

#include "platform/platform.h"

struct TermScreen {
  int term_rows = SCREEN_ROWS, term_cols = SCREEN_COLS;  // the terminal's size
  bool truecolor = false;  // exact EGA colours with 38;2;r;g;b
  bool in_russian = false;  // the session's language, for the screen's own request
  // Frames with a body longer than this are wrapped in synchronized output
  // (CSI ?2026h/l); a shorter one reaches the terminal in one read anyway.
  std::size_t sync_threshold = 64;

  // What the terminal shows; valid only when front_valid.
  Cell front[SCREEN_ROWS * SCREEN_COLS];
  bool front_valid = false;
  bool small_shown = false;            // the "enlarge" request is on screen
  int pen_row = -1, pen_col = -1;      // -1: unknown
  int sgr_fg = -1, sgr_bg = -1;        // colours last set; -1: unknown
  int cursor_shown = -1;               // -1: unknown
  std::string pending;                 // sequences to send with the next frame
  // The video memory and blink phase of the last frame: rows equal to them
  // need no look (valid while front_valid).
  Cell last_screen[SCREEN_ROWS * SCREEN_COLS];
  bool last_blink_visible = true;
  std::vector<char> buffer;            // the frame being built

  // Forget everything known about the terminal: the next frame repaints it.
  void invalidate();
  void resize(int rows, int cols);
  bool too_small() const { return term_rows < SCREEN_ROWS || term_cols < SCREEN_COLS; }

  // Appends the bytes that make the terminal show `screen` (25 x 80 cells)
  // with the cursor at (cursor_row, cursor_col), hidden for row >= 25.
  // Blinking cells are drawn with their foreground in the background colour
  // when blink_visible is false.
  void render(const Cell* screen, int cursor_row, int cursor_col, bool blink_visible,
              std::string& out);

  // internal
  char* move_to(int row, int col, char* p);
  char* set_colours(int attr, bool fg_matters, char* p);
  void render_small(std::string& out);
};

bool term_screen_has_blink(const Cell* screen);
// "Please enlarge the terminal to 80 x 25 (now C x R)", in Russian when the
// session is (UTF-8, for the terminal as it is).
std::string term_small_message(int cols, int rows);
