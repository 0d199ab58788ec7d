// Menu records and their items: creation, lookup, change and release.
#include <algorithm>
#include <cstring>

#include "tui/core.h"
#include "tui/menu.h"
#include "tui/menu_internal.h"

menu_rec* menu_registered = nullptr;
menu_rec* active_menu = nullptr;

namespace {
int text_len(const char* s) { return s ? int(std::strlen(s)) : 0; }

// Counts, numbers and widths follow the item list.
void menu_measure(menu_rec* m) {
  // Recounting from zero lets the widths shrink again after the widest item is deleted. Separators
  // and blank lines are numbered too, so each takes a row of its own in a vertical menu.
  m->count = 0;
  m->max_text = m->max_right = 0;
  m->has_marks = 0;
  for (menu_item* it = m->first_item; it; it = it->next) {
    it->number = ++m->count;
    m->max_text = int16_t(std::max(m->max_text, int16_t(text_len(it->text))));
    m->max_right = int16_t(std::max(m->max_right, int16_t(text_len(it->right_text))));
    // Stays 0 or 1 however many mark items there are, because drawing adds it to the text column
    // as a width.
    if (it->flags & MI_MARK) m->has_marks = 1;
  }
}

// Where the item has no neighbour, the menu's own first or last pointer is changed instead, so
// removing the sole item leaves both null. The caller still has to free the item.
void unlink_item(menu_rec* m, menu_item* it) {
  (it->prev ? it->prev->next : m->first_item) = it->next;
  (it->next ? it->next->prev : m->last_item) = it->prev;
  // The item is about to be freed, so a cur_item left on it would dangle.
  if (m->cur_item == it) m->cur_item = nullptr;
}
}  // namespace

// Walks the whole item list, so true means that the menu and every linked item carried their
// magic; kz_errno is changed only on failure.
bool menu_sound(const menu_rec* m) {
  if (!m || m->magic != MENU_MAGIC) {
    kz_errno = KZ_BAD_MENU;
    return false;
  }
  for (const menu_item* it = m->first_item; it; it = it->next)
    if (it->magic != MENU_ITEM_MAGIC) {
      kz_errno = KZ_BAD_ITEM;
      return false;
    }
  return true;
}

menu_rec* menu_create_ex(int row, int col, int width, const char* title, int flags, int normal,
                         int selected, int disabled, int frame, const char* name) {
  auto* m = static_cast<menu_rec*>(kz_alloc(1, sizeof(menu_rec)));
  if (!m) return nullptr;
  m->magic = MENU_MAGIC;
  m->row = int16_t(row), m->col = int16_t(col), m->width = int16_t(width);
  m->title = title;
  m->name = name;
  m->flags = int16_t(flags);
  m->normal_attr = int16_t(normal), m->select_attr = int16_t(selected);
  m->disabled_attr = int16_t(disabled), m->frame_attr = int16_t(frame);
  // New menus go to the front, so of two menus with the same title menu_find returns the newer.
  m->next = menu_registered;
  if (menu_registered) menu_registered->prev = m;
  menu_registered = m;
  return m;
}

menu_rec* menu_create(int row, int col, const char* title, const char* name,
                      const char* style_name) {
  menu_style* s = menu_style_find(style_name);
  if (!s) return nullptr;
  // The style's values are copied into the record, so later changes to the style do not reach this
  // menu.
  return menu_create_ex(row, col, s->width, title, s->flags, s->normal_attr, s->select_attr,
                        s->disabled_attr, s->frame_attr, name);
}

menu_item* menu_add_item(menu_rec* menu, const char* text, const char* right_text, int hot_key,
                         menu_action action, void* submenu, const char* hint,
                         const char* help_topic, int flags) {
  if (!menu || menu->magic != MENU_MAGIC) {
    kz_errno = KZ_BAD_MENU;
    return nullptr;
  }
  auto* it = static_cast<menu_item*>(kz_alloc(1, sizeof(menu_item)));
  if (!it) return nullptr;
  it->magic = MENU_ITEM_MAGIC;
  // Searching and drawing pass text to strcmp and strlen without a null test, so a null becomes an
  // empty string.
  it->text = text ? text : "";
  it->right_text = right_text;
  it->hot_key = int16_t(hot_key);
  it->action = action;
  // mark and submenu share one union; MI_MARK alone decides which member holds the caller's
  // pointer.
  if (flags & MI_MARK) it->mark = static_cast<int16_t*>(submenu);
  else it->submenu = static_cast<menu_rec*>(submenu);
  it->hint = hint;
  it->help_topic = help_topic;
  it->flags = int16_t(flags);
  it->prev = menu->last_item;
  (menu->last_item ? menu->last_item->next : menu->first_item) = it;
  menu->last_item = it;
  menu_measure(menu);
  return it;
}

menu_item* menu_add_plain(menu_rec* menu, const char* text, menu_action action, void* submenu,
                          const char* hint, int flags) {
  return menu_add_item(menu, text, nullptr, 0, action, submenu, hint, nullptr, flags);
}

menu_item* menu_add_separator(menu_rec* menu) {
  return menu_add_item(menu, "", nullptr, 0, nullptr, nullptr, nullptr, nullptr, MI_SEPARATOR);
}

menu_item* menu_add_blank(menu_rec* menu) {
  return menu_add_item(menu, "", nullptr, 0, nullptr, nullptr, nullptr, nullptr, MI_HIDDEN);
}

menu_item* menu_find_item(menu_rec* menu, const char* text) {
  if (!menu_sound(menu) || !text) return nullptr;
  for (menu_item* it = menu->first_item; it; it = it->next)
    if (std::strcmp(it->text, text) == 0) return it;
  return nullptr;
}

int menu_enable_item(menu_rec* menu, const char* text) {
  menu_item* it = menu_find_item(menu, text);
  if (!it) return -1;
  it->flags &= ~MI_DISABLED;
  return 0;
}

int menu_disable_item(menu_rec* menu, const char* text) {
  menu_item* it = menu_find_item(menu, text);
  if (!it) return -1;
  it->flags |= MI_DISABLED;
  return 0;
}

int menu_delete_item(menu_rec* menu, const char* text) {
  menu_item* it = menu_find_item(menu, text);
  if (!it) return -1;
  // Unlink while the links can still be read, then free; measuring last closes the gap in the
  // numbers.
  unlink_item(menu, it);
  kz_free(it);
  menu_measure(menu);
  return 0;
}

menu_rec* menu_find(const char* title) {
  for (menu_rec* m = menu_registered; m; m = m->next) {
    // A wrong magic ends the search, because the record's next pointer may be damaged as well.
    if (m->magic != MENU_MAGIC) {
      kz_errno = KZ_BAD_MENU;
      return nullptr;
    }
    if (m->title && title && std::strcmp(m->title, title) == 0) return m;
  }
  kz_errno = KZ_MENU_NOT_FOUND;
  return nullptr;
}

// Frees the menu and its items, but not the submenus they open: those are registered records with
// their own lifetime.
void menu_delete(menu_rec* menu) {
  if (!menu || menu->magic != MENU_MAGIC) {
    kz_errno = KZ_BAD_MENU;
    return;
  }
  for (menu_item* it = menu->first_item; it;) {
    menu_item* next = it->next;
    if (it->magic != MENU_ITEM_MAGIC) {
      kz_errno = KZ_BAD_ITEM;
      break;
    }
    kz_free(it);
    it = next;
  }
  (menu->prev ? menu->prev->next : menu_registered) = menu->next;
  if (menu->next) menu->next->prev = menu->prev;
  if (active_menu == menu) active_menu = nullptr;
  menu->magic = 0;
  kz_free(menu);
}

void menu_free_all() {
  while (menu_registered && menu_registered->magic == MENU_MAGIC) menu_delete(menu_registered);
  // menu_delete moves menu_registered on, so the loop above ends at null or at a record with a
  // wrong magic; only the second leaves something here.
  if (menu_registered) kz_errno = KZ_BAD_MENU;
  menu_registered = nullptr;
  menu_style_free_all();
}

int menu_toggle_mark(menu_rec* menu) {
  if (menu_sound(menu) && menu->cur_item && (menu->cur_item->flags & MI_MARK) &&
      menu->cur_item->mark)
    *menu->cur_item->mark = int16_t(*menu->cur_item->mark ? 0 : 1);
  // 256 equals MR_REDRAW, which asks for all items to be redrawn so that the mark column shows the
  // new value.
  return 256;
}
