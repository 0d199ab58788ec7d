// The choice list over an array of strings (buttons of boxes, short lists),
// and the hand-over of keys it does not know to the enclosing menus.
#include <cstring>
#include <string>
#include <vector>

#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/menu_internal.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
// Lets the user pick one string of a null-terminated array in an open window and returns its
// index. menu_simple computes the entry positions, pushes a context that points at its local list,
// and feeds keys to on_key until the answer is not negative. A key no entry knows goes to
// menu_pass_key, which searches the context stack for a menu that has it; the list then closes on
// its current entry so that the menu can read the key.
const key_name simple_keys[] = {{27, "ESC"},  {331, "Left"}, {333, "Right"}, {328, "Up"},
                                {336, "Down"}, {13, "Enter"}, {0, nullptr}};

void mark(const simple_list& l, int i, int attr) {
  const simple_entry& e = l.entries[i];
  w_gotoxy_win(l.window, e.row, e.col);
  w_attr(l.window, attr, e.len);
}

// The old entry gets its plain attribute back before current changes, as mark finds the cells by
// index.
void move_to(simple_list& l, int i) {
  const w_rec& w = window_table[l.window];
  mark(l, l.current, w.item_attr);
  l.current = int16_t(i);
  mark(l, i, w.select_attr);
}

std::string simple_hint(int count, int orientation) {
  std::string h;
  if (count > 1) {
    h = orientation == 1 ? "Left/Right" : "Up/Down";
    h += lang_text("-Move; Enter-Select;\0; Enter - Выбор;"_cp);
  }
  return h + lang_text("ESC-Default\0ESC - Выход"_cp);
}

void lay_out(simple_list& l, int row, int col) {
  int x = col + 1;
  for (int i = 0; i < l.count; ++i) {
    simple_entry& e = l.entries[i];
    const char* s = l.strings[i];
    e.len = int16_t(std::strlen(s));
    // Side by side, entries stand two columns apart: with col 5 and a first length of 4, the first
    // starts at 6 and the second at 12.
    if (l.orientation == 1) {
      e.row = int16_t(row), e.col = int16_t(x);
      x += e.len + 2;
    } else {
      e.row = int16_t(row + i), e.col = int16_t(col);
    }
    e.hot = int16_t(kz_toupper(static_cast<unsigned char>(*txt_skip_blanks(s))));
  }
}

// The answer for key k: an index to return, -1 to go on reading.
int on_key(simple_list& l, int k) {
  int prev = l.orientation == 1 ? nav_left : nav_up;
  int next = l.orientation == 1 ? nav_right : nav_down;
  if (k == next || k == prev) {
    // Adding count - 1 steps back without a negative remainder: from entry 0 of 3, (0 + 2) % 3
    // gives 2.
    move_to(l, (l.current + (k == next ? 1 : l.count - 1)) % l.count);
    return -1;
  }
  if (k == key::enter) return l.current;
  // Esc answers with the first entry, whichever is current, so callers should put the default
  // there.
  if (k == nav_esc) return 0;
  if (k >= 128 && !is_cyr_letter(k)) {
    if (menu_pass_key(k)) return l.current;
    vio_beep();
    return -1;
  }
  int K = kz_toupper(k);
  // A match after the current entry just moves the bar. One found from the start, the current
  // entry included, is the answer at once, so the letter of a single button works like Enter.
  for (int i = l.current + 1; i < l.count; ++i)
    if (l.entries[i].hot == K) {
      move_to(l, i);
      return -1;
    }
  for (int i = 0; i <= l.current; ++i)
    if (l.entries[i].hot == K) {
      move_to(l, i);
      return i;
    }
  if (menu_pass_key(k)) return l.current;
  vio_beep();
  return -1;
}
}  // namespace

int menu_simple(int win, int row, int col, const char* const* strings, int orientation) {
  int count = 0;
  while (strings && strings[count]) ++count;
  if (count == 0 || win < 1 || !w_is_open(win)) {
    kz_errno = 21;
    return -1;
  }
  simple_list l{int16_t(win), int16_t(count), 0, int16_t(orientation == 1 ? 1 : 2), strings,
                static_cast<simple_entry*>(kz_alloc(count, sizeof(simple_entry)))};
  if (!l.entries) return -1;
  lay_out(l, row, col);
  std::string hint = simple_hint(count, l.orientation);
  const char* previous_hint = st_get_hint();
  // The context keeps pointers to the list and the hint text, so both must live until ctx_pop; the
  // entries are freed after it.
  ctx_push(CTX_SIMPLE, &l, win, 1, simple_keys, hint.c_str());
  if (st_get_window() > 0) st_say(hint.c_str(), -1);
  for (int i = 0; i < count; ++i)
    w_text_win_attr(win, l.entries[i].row, l.entries[i].col, strings[i],
                    window_table[win].item_attr);
  mark(l, 0, window_table[win].select_attr);
  int chosen = -1;
  while (chosen < 0) chosen = on_key(l, key_get());
  ctx_pop();
  kz_free(l.entries);
  if (st_get_window() > 0) st_say(previous_hint, -1);
  return chosen;
}

int menu_pass_key(int k) {
  if (!ctx_check() || key_handed) return 0;
  int passed = 0;
  for (ctx_rec* c = ctx_top; c; c = c->prev) {
    if (c->type == CTX_MENU && c->object && menu_hot_search(static_cast<menu_rec*>(c->object), k)) {
      // The innermost counted context is the caller, which closes by returning, so it needs no
      // Esc. With one more context between it and the menu, passed is 2 and the keys are one Esc
      // and k.
      std::vector<int> keys(size_t(passed > 1 ? passed - 1 : 0), key::esc);
      keys.push_back(k);
      key_hand_over(keys.data(), int(keys.size()));
      return 1;
    }
    if (c->type != CTX_WINDOW) ++passed;
  }
  return 0;
}
