// What a backend that draws whole 640 x 480 frames (the desktop window, the
// web page) keeps of the program's screen between presents: the cells, the
// cursor and its shape, the blink phase, the mode, and whether the frame
// shown is stale.
#pragma once
#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "platform/text_render.h"

struct FramedScreen {
  Cell cells[SCREEN_ROWS * SCREEN_COLS]{};
  int cur_row = SCREEN_ROWS, cur_col = 0;
  int cursor_top = 14, cursor_bottom = 15;
  bool has_text = false, blink_used = false, blink_off = false;
  bool graphics = false, dirty = true;

  void take_text(const Cell* screen, int cursor_row, int cursor_col) {
    std::memcpy(cells, screen, sizeof cells);
    cur_row = cursor_row;
    cur_col = cursor_col;
    has_text = true;
    blink_used = screen_blinks(cells, cur_row);
    if (!graphics) dirty = true;
  }
  void take_cursor_shape(int start_line, int end_line) {
    cursor_cell_rows(start_line, end_line, cursor_top, cursor_bottom);
    if (!graphics && cur_row < SCREEN_ROWS) dirty = true;
  }
  // False when the mode is already `on`.
  bool take_mode(bool on) {
    if (on == graphics) return false;
    graphics = on;
    dirty = true;
    return true;
  }
  // The text frame in the blink phase; `with_shape` false draws the cursor
  // in its default shape (as the headless snapshots do).
  void render_text(uint32_t* frame, uint32_t* pixels, bool with_shape = true) const {
    TextRenderOptions opt;
    opt.blink_off = blink_off;
    if (!blink_off && cur_row < SCREEN_ROWS) {
      opt.cursor_row = cur_row, opt.cursor_col = cur_col;
      if (with_shape) opt.cursor_top = cursor_top, opt.cursor_bottom = cursor_bottom;
    }
    text_render_framed(has_text ? cells : nullptr, frame, pixels, opt);
  }
};
