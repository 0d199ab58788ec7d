// The menu driver: one run of a bar or pull-down, its keys, hot keys that
// reach through the parent menus, and Left/Right between pull-downs.
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/menu_internal.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
// Runs one menu from opening to closing. menu_driver saves the shared help keyword and status
// hint, pushes a context, opens the window and then passes one key per turn to handle_key, which
// moves the bar, chooses an item or looks for a hot key. The loop lasts while exit_code is 0, so
// handlers leave by setting that field. What concerns an outer menu travels as keys through
// key_hand_over: the inner menu ends with MR_KEEP and the menus it returns to read those keys.
constexpr int MAX_MENU_LEVELS = 32;

// Hot keys pass over disabled items, while step asks menu_selectable alone; choose therefore tests
// MI_DISABLED again.
bool usable(const menu_item* it) { return menu_selectable(it) && !(it->flags & MI_DISABLED); }

void set_current(menu_rec* m, menu_item* it) {
  m->cur_item = it;
  m->cur_no = it ? it->number : 0;
}

// One pass over the items after the current one, then from the first up
// to (not including) the current one.
template <class Match>
menu_item* search_from_current(menu_rec* m, Match match) {
  // The current item itself is left out: with items A, B, C and B current, the order tried is C,
  // A.
  menu_item* start = m->cur_item ? m->cur_item->next : m->first_item;
  for (menu_item* it = start; it; it = it->next)
    if (usable(it) && match(it)) return it;
  for (menu_item* it = m->first_item; it && it != m->cur_item; it = it->next)
    if (usable(it) && match(it)) return it;
  return nullptr;
}

// Moves to the previous or next selectable item, cyclically.
void step(menu_rec* m, bool forward) {
  menu_item* start = m->cur_item;
  menu_item* it = start;
  // The body runs before the test so that the walk leaves the starting item; coming back to it
  // means there is nowhere else to go, reported as error 6.
  do {
    it = forward ? it->next : it->prev;
    if (!it) it = forward ? m->first_item : m->last_item;
  } while (it != start && !menu_selectable(it));
  if (it == start) {
    kz_errno = 6;
    return;
  }
  set_current(m, it);
}

void hot_key(menu_rec* m, int k) {
  // The bar comes off before the search, because a hit changes cur_item and the old item would
  // stay highlighted.
  menu_highlight(m, 0);
  int levels = 0;
  menu_item* hit = nullptr;
  // A handed key stays in the menu that got it (see key_hand_over).
  for (menu_rec* p = m; p && !hit; p = key_handed ? nullptr : p->parent, ++levels)
    hit = menu_hot_search(p, k);
  // A hit in this menu leaves levels at 1 and just moves the bar. A hit in the grandparent gives
  // 3: this menu ends by itself, its parent reads one Esc and the grandparent reads k.
  if (hit && levels > 1) {
    m->exit_code = MR_KEEP;
    int keys[MAX_MENU_LEVELS + 1], n = 0;
    for (int i = 0; i < levels - 2 && n < MAX_MENU_LEVELS; ++i) keys[n++] = key::esc;
    keys[n++] = k;
    key_hand_over(keys, n);
  }
  menu_highlight(m, 1);
}

int run_item(menu_rec* m, menu_item* it) {
  int result = m->last_result;
  if (!(it->flags & MI_SUBMENU) && !it->action) return result;
  if (it->flags & MI_HIDE_MENU) w_hide(m->window);
  if (it->action) {
    result = it->action(m);
  } else if (it->submenu) {
    // The parent link is set just for the run, since hot_key and handle_key climb through it.
    it->submenu->parent = m;
    result = menu_driver(it->submenu);
    it->submenu->parent = nullptr;
  }
  // finish of a nested menu_driver leaves active_menu null, so it is set again for this menu.
  active_menu = m;
  w_select(m->window);
  return result;
}

void choose(menu_rec* m) {
  menu_item* it = m->cur_item;
  if (it->flags & MI_DISABLED) return;
  menu_highlight(m, 0);
  m->last_result = int16_t(run_item(m, it));
  if (!menu_sound(m)) {
    m->exit_code = MR_ERROR;
    return;
  }
  // A submenu left with Esc returns MR_KEEP, which holds this menu open even when the item carries
  // MI_END; MR_END in the result closes it regardless of the item.
  bool end = (m->last_result & MR_END) || ((it->flags & MI_END) && !(m->last_result & MR_KEEP));
  if (end) {
    m->exit_code = -1;
    return;
  }
  if ((m->flags | m->last_result | it->flags) & MENU_REDRAW) menu_draw_items(m);
  else menu_draw_item(m, it);
  if (it->flags & MI_HIDE_MENU) w_show(m->window);
  menu_highlight(m, 1);
}

void handle_key(menu_rec* m, int k) {
  bool vertical = !(m->flags & MENU_HORIZ);
  int prev = vertical ? nav_up : nav_left, next = vertical ? nav_down : nav_right;
  if (vertical && (k == nav_left || k == nav_right) && m->parent &&
      (m->parent->flags & MENU_HORIZ) && !key_handed) {
    m->exit_code = MR_KEEP;
    // The bar above reads the arrow, moving to its neighbour, and then Enter, which opens that
    // item.
    const int keys[2] = {k, key::enter};
    key_hand_over(keys, 2);
  } else if (k == nav_esc) {
    m->exit_code = MR_KEEP;
  } else if (k == prev || k == next) {
    menu_highlight(m, 0);
    step(m, k == next);
    menu_highlight(m, 1);
  } else if (k != key::enter) {
    hot_key(m, k);
  } else {
    choose(m);
  }
}

// Closes the menu's window and puts back what was in force at its start.
int finish(menu_rec* m, const char* keyword, const char* hint, int result) {
  if (m->window > 0) w_close(m->window);
  m->window = 0;
  m->win_rec = nullptr;
  help_keyword = keyword;
  if (st_get_window() > 0) st_say(hint, -1);
  ctx_pop();
  active_menu = nullptr;
  // The loop needs a nonzero exit_code to stop, so choose stores -1 for a normal end and callers
  // get 0.
  return result == -1 ? 0 : result;
}

bool open_window(menu_rec* m) {
  int top, left, bottom, right;
  if (!menu_layout(m, top, left, bottom, right)) return false;
  int win = w_open_ex(top, left, bottom, right, m->title, W_PASSED, -1, -1);
  if (win < 0) return false;
  m->window = int16_t(win);
  m->win_rec = &window_table[win];
  // The context was pushed before a window existed, so its number is filled in here.
  if (ctx_top && ctx_top->object == m) ctx_top->window = int16_t(win);
  menu_paint(m);
  return true;
}
}  // namespace

menu_item* menu_hot_search(menu_rec* m, int k) {
  if (!menu_sound(m)) return nullptr;
  menu_item* hit = search_from_current(m, [k](menu_item* it) { return it->hot_key == k; });
  // Codes outside 1 to 255 are not characters and can match a declared hot_key but no first
  // letter. Declared keys are tried over the whole menu first, so they win over first letters.
  if (!hit && k > 0 && k < 256) {
    int K = kz_toupper(k);
    hit = search_from_current(m, [K](menu_item* it) {
      return kz_toupper(static_cast<unsigned char>(it->text[0])) == K;
    });
  }
  if (hit) set_current(m, hit);
  return hit;
}

int menu_driver(menu_rec* m) {
  if (!menu_sound(m)) return MR_ERROR;
  const char* keyword = help_keyword;
  const char* hint = st_get_hint();
  active_menu = m;
  ctx_push(CTX_MENU, m, 0, 0, nullptr, nullptr);
  m->exit_code = m->last_result = m->last_key = 0;
  if (!open_window(m)) return finish(m, keyword, hint, MR_ERROR);
  menu_item* first = m->first_item;
  while (first && !menu_selectable(first)) first = first->next;
  set_current(m, first);
  // Without a selectable item the menu ends before its window is shown, and the loop can rely on
  // cur_item being set.
  if (!first) return finish(m, keyword, hint, MR_KEEP);
  w_show(m->window);
  menu_highlight(m, 1);
  while (m->exit_code == 0) {
    const menu_item* it = m->cur_item;
    help_keyword = it->help_topic ? it->help_topic : m->name ? m->name : keyword;
    if (st_get_window() > 0) st_say(it->hint, -1);
    m->last_key = int16_t(key_get());
    handle_key(m, m->last_key);
  }
  return finish(m, keyword, hint, m->exit_code);
}
