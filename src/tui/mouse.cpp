// Text-mode mouse: a press becomes the keys that reach the same place. The
// innermost contexts are closed with Esc first, then the owner of the cell
// gets its key (a hot key, Enter, or so many Up/Down presses).
#include "tui/mouse.h"

#include <cstring>

#include "platform/keycodes.h"
#include "platform/platform.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

// Translates a mouse press into stuffed keys, so the interactive routines need to read nothing but
// the keyboard. mouse_std_handler tries the hint on the status line, then asks the context records
// from the innermost outward; the first nonzero answer takes the click. Menus and choice lists are
// answered here from their own records, other types through mouse_ctx_hooks or as a plain window.
// The Esc keys for the contexts in between go in before the answer's key, since the routines read
// them in that order.
int16_t mouse_present = 0;
mouse_ctx_fn mouse_ctx_hooks[8] = {};

int mouse_reset() {
  mouse_present = plat_mouse_reset() ? 1 : 0;
  if (mouse_present) {
    // The window code gets its hide and show hooks just when a mouse answered, and they stay unset
    // here otherwise.
    mouse_hide_hook = mouse_hide;
    mouse_show_hook = mouse_show;
  }
  return mouse_present ? -1 : 0;
}

void mouse_show() {
  if (mouse_present) plat_mouse_show(true);
}

void mouse_hide() {
  if (mouse_present) plat_mouse_show(false);
}

int mouse_press_px(int& button, int& x, int& y) {
  for (int b = 0; b < 3; ++b)
    if (plat_mouse_presses(b, x, y) > 0) {
      button = b;
      return 1;
    }
  button = 0;
  return 0;
}

int mouse_press(int& button, int& row, int& col) {
  int x = 0, y = 0;
  int pressed = mouse_press_px(button, x, y);
  // A text cell counts as 8 by 8 pixels: x 100, y 37 is row 4, column 12.
  row = y / 8, col = x / 8;
  return pressed;
}

// The frame belongs to the window here, as all four edges are inclusive. Windows later in
// window_stack lie above, so a shown one that contains the cell hides it from this window.
int mouse_hit(int win, int row, int col) {
  if (win < 0 || win > MAX_WINDOWS || !w_is_open(win)) return 0;
  auto contains = [row, col](const w_rec& w) {
    return (w.flags & W_SHOWN) && row >= w.top && row <= w.bottom && col >= w.left &&
           col <= w.right;
  };
  if (!contains(window_table[win])) return 0;
  int pos = 0;
  for (int p = 1; p <= stack_count; ++p)
    if (window_stack[p] == win) pos = p;
  for (int p = pos + 1; p <= stack_count; ++p) {
    int above = window_stack[p];
    if (above != win && w_is_open(above) && contains(window_table[above])) return 0;
  }
  return 1;
}

namespace {
// Screen position of a cell of a window's buffer.
int screen_row(const w_rec& w, int r) { return w.top + ((w.flags & W_FRAMED) ? 1 : 0) + r - w.view_row; }
// A framed window with left edge 10 and its view scrolled by 2 shows buffer column 5 at 10 + 1 + 5
// - 2 = 14.
int screen_col(const w_rec& w, int c) { return w.left + ((w.flags & W_FRAMED) ? 1 : 0) + c - w.view_col; }

// The run excludes its end: length 4 from screen column 10 covers columns 10 to 13.
bool on_run(const w_rec& w, int r, int c, int len, int row, int col) {
  int sr = screen_row(w, r), sc = screen_col(w, c);
  return row == sr && col >= sc && col < sc + len;
}

MouseAnswer window_answer(const ctx_rec* ctx, int row, int col) {
  return {mouse_hit(ctx->window, row, col) ? -1 : 0, 1};
}

MouseAnswer answer_of(const ctx_rec* ctx, int row, int col) {
  switch (ctx->type) {
    case CTX_MENU: return mouse_menu_answer(ctx, row, col);
    case CTX_SIMPLE: return mouse_simple_answer(ctx, row, col);
    case CTX_GRAPHICS: return {0, 0};
    default:
      // The context type is the index, so it must stay below the table's 8 slots.
      if (mouse_ctx_hooks[ctx->type]) return mouse_ctx_hooks[ctx->type](ctx, row, col);
      return window_answer(ctx, row, col);
  }
}

void stuff_mouse_key(int key) {
  // Keys that key_stuff refuses are not counted in mouse_keys.
  if (key_stuff(key) == 0) ++mouse_keys;
}

// A click on a key name written in the top context's status-line hint.
bool status_hint_click(const ctx_rec* ctx, int row, int col) {
  if (ctx->value != 1 || ctx->type == CTX_GRAPHICS || !ctx->keys || !ctx->hint) return false;
  int win = st_get_window();
  if (win <= 0 || !w_is_open(win)) return false;
  const w_rec& w = window_table[win];
  for (const key_name* k = ctx->keys; k->key != 0; ++k) {
    if (!k->name || !*k->name) continue;
    // A key can be clicked just where its name stands in the hint, at the first occurrence. In
    // "Enter-Select; ESC-Default" the name ESC starts at offset 14, so it takes st_col + 14 to
    // st_col + 16.
    const char* at = std::strstr(ctx->hint, k->name);
    if (!at) continue;
    if (on_run(w, st_row, st_col + int(at - ctx->hint), int(std::strlen(k->name)), row, col)) {
      stuff_mouse_key(k->key);
      return true;
    }
  }
  return false;
}
}  // namespace

MouseAnswer mouse_list_move(int current, int hit, int forward, int backward) {
  if (hit == current) return {key::enter, 1};
  return hit > current ? MouseAnswer{forward, hit - current} : MouseAnswer{backward, current - hit};
}

MouseAnswer mouse_menu_answer(const ctx_rec* ctx, int row, int col) {
  const auto* m = static_cast<const menu_rec*>(ctx->object);
  if (!m || m->magic != MENU_MAGIC || !mouse_hit(m->window, row, col)) return {0, 0};
  const w_rec& w = window_table[m->window];
  const int f = (m->flags & MENU_NOFRAME) ? 0 : 1;
  for (const menu_item* it = m->first_item; it; it = it->next) {
    if (it->magic != MENU_ITEM_MAGIC) break;
    if (it->flags & (MI_SEPARATOR | MI_HIDDEN)) continue;
    bool hit;
    // On a bar the position holds the row in the high byte and the column in the low one, 0x0105
    // being row 1, column 5, and just the text reacts. In a vertical menu the row follows from the
    // item number, which counts from 1, and the whole width inside the frame reacts.
    if (m->flags & MENU_HORIZ)
      hit = on_run(w, it->position >> 8, it->position & 0xFF, int(std::strlen(it->text)), row, col);
    else
      hit = on_run(w, it->number - 1 + f, f, w.cols - 2 * f, row, col);
    if (!hit) continue;
    // Enter chooses the current item. Another item gets its hot key or first letter, which moves
    // the bar there, so choosing it takes a second click.
    if (it == m->cur_item) return {key::enter, 1};
    if (it->hot_key) return {it->hot_key, 1};
    return {static_cast<unsigned char>(it->text[0]), 1};
  }
  return {-1, 1};
}

MouseAnswer mouse_simple_answer(const ctx_rec* ctx, int row, int col) {
  const auto* l = static_cast<const simple_list*>(ctx->object);
  if (!l || !l->entries || !mouse_hit(l->window, row, col)) return {0, 0};
  const w_rec& w = window_table[l->window];
  for (int i = 0; i < l->count; ++i) {
    const simple_entry& e = l->entries[i];
    if (!on_run(w, e.row, e.col, e.len, row, col)) continue;
    return {i == l->current ? key::enter : e.hot, 1};
  }
  return {-1, 1};
}

void mouse_std_handler() {
  if (!mouse_present || demo_playing || ctx_top_type() > 6) return;
  int button, row, col;
  if (!mouse_press(button, row, col)) return;
  if (!ctx_check() || !ctx_top) return;
  if (status_hint_click(ctx_top, row, col)) return;
  ctx_rec* taker = nullptr;
  MouseAnswer answer{0, 0};
  for (ctx_rec* c = ctx_top; c; c = c->prev) {
    answer = answer_of(c, row, col);
    if (answer.key != 0) {
      taker = c;
      break;
    }
  }
  if (!taker) return;
  int escapes = 0;
  for (ctx_rec* c = ctx_top; c != taker; c = c->prev) {
    // A context lying directly on a window context gets no Esc of its own.
    if (c->prev && c->prev->type == CTX_WINDOW) continue;
    stuff_mouse_key(key::esc);
    ++escapes;
  }
  const int key = answer.key;
  switch (taker->type) {
    case CTX_MENU:
      // After an Esc the Enter is dropped: clicking the bar item whose pull-down is open closes
      // the pull-down and does not open it again.
      if (key > 0 && !(escapes > 0 && key == key::enter)) stuff_mouse_key(key);
      break;
    case CTX_SIMPLE:
      if (key != 0 && key != -1 && !(escapes > 0 && key == key::enter)) stuff_mouse_key(key & 0xFF);
      break;
    default:
      if (key > 0)
        for (int i = 0; i < answer.count; ++i) stuff_mouse_key(key);
  }
}
