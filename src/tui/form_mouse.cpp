// A click on a form: the keys that move to the clicked field.
#include <cstring>

#include "platform/keycodes.h"
#include "tui/form_internal.h"
#include "tui/keys.h"
#include "tui/mouse.h"
#include "tui/window.h"

namespace {
// Turns a click on a form into key presses: gets_mouse_answer finds the clicked field with
// on_field and counts the steps to it from the current one.
bool on_field(const get_rec* f, int row, int col) {
  if (f->window <= 0 || !w_is_open(f->window)) return false;
  const w_rec& w = window_table[f->window];
  int fr = (w.flags & W_FRAMED) ? 1 : 0;
  int r = w.top + fr + f->row - w.view_row, c = w.left + fr + f->col - w.view_col;
  return row == r && col >= c && col < c + int(std::strlen(f->pic));
}
}  // namespace

MouseAnswer gets_mouse_answer(const ctx_rec* ctx, int row, int col) {
  auto* form = static_cast<const gets_rec*>(ctx->object);
  if (!form || form->magic != GETS_MAGIC || !form->first) return {0, 0};
  int win = ctx->window > 0 ? ctx->window : form->first->window;
  if (!mouse_hit(win, row, col)) return {0, 0};
  int current = -1, hit = -1, i = 0;
  for (const get_rec* f = form->first; f; f = f->next, ++i) {
    if (f == form->current) current = i;
    if (hit < 0 && on_field(f, row, col)) hit = i;
  }
  // Inside the window but on no field; a click outside the window got {0, 0} above.
  if (hit < 0 || current < 0) return {-1, 0};
  if (hit == current) return {key::enter, 1};
  // Field 4 clicked while field 1 is current gives Down three times.
  return hit > current ? MouseAnswer{key::down, hit - current}
                       : MouseAnswer{key::up, current - hit};
}
