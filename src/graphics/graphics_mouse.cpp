// The graphics screen's mouse: one key per press cell, so that a press held
// or repeated in one 8 x 8 cell counts once.
#include "graphics/graphics_mouse.h"

#include "graphics/plot.h"
#include "tui/keys.h"
#include "tui/mouse.h"

MousePick mouse_pick{};

namespace {
// No cell has the value -1, so the first press after a reset is accepted wherever it falls.
int last_row = -1, last_col = -1;

struct ClickArea {
  int panel;
  int key;
};
const ClickArea click_areas[2] = {{PANEL_PROMPT, 32}, {PANEL_PAUSE, 27}};

bool strictly_inside(const PlotPanel& p, int x, int y) {
  return x > p.left && x < p.right && y > p.top && y < p.bottom;
}

void stuff_mouse_key(int key) {
  if (key_stuff(key) == 0) ++mouse_keys;
}
}  // namespace

void mouse_graphics_reset() { last_row = last_col = -1; }

void mouse_std_graphics() {
  if (!mouse_present || demo_playing) return;
  int button, x, y;
  if (!mouse_press_px(button, x, y)) return;
  const int col = x / 8, row = y / 8;
  if (row == last_row && col == last_col) return;
  // Panels are tested at the cell's centre, so every pixel of a cell gives the same answer: a
  // press at 21, 13 is column 2, row 1 and tests 20, 12. The pick keeps the exact pixel.
  const int cx = 8 * col + 4, cy = 8 * row + 4;
  const PlotPanel* cur = plot_ctx->cur;
  if (cur && strictly_inside(*cur, cx, cy)) {
    mouse_pick.x = int16_t(x - cur->left);
    mouse_pick.y = int16_t(y - cur->top);
    mouse_pick.flag = 1;
    stuff_mouse_key(10);
  }
  // Stored even when no panel was hit, so a press that leaves a cell and returns counts again.
  last_row = row, last_col = col;
  for (const ClickArea& a : click_areas)
    if (strictly_inside(plot_ctx->panels[a.panel], cx, cy)) {
      stuff_mouse_key(a.key);
      return;
    }
}
