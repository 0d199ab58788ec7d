// Menu styles: a chain behind a static head record, looked up by name.
#include <cstring>

#include "tui/core.h"
#include "tui/menu.h"
#include "tui/window.h"

// Keeps named menu styles in a linked chain whose first record is this static one, so the chain
// always has a head that is not freed. Creating, finding and deleting first check the tags of the
// chain, then compare names; failures leave a code in kz_errno. New records go in right behind the
// head. The records keep the name pointer and not a copy, so the string must outlive its style.
menu_style menu_styles = {nullptr, "DEFAULT", MENU_STYLE_MAGIC, MENU_VERT | MENU_TITLE_CENTRE |
                                                                    MENU_REDRAW,
                          -1, 27, 113, 19, 23};

namespace {
bool chain_sound() {
  // The walk stops at the first wrong tag, before that record's next pointer is followed.
  for (menu_style* s = &menu_styles; s; s = s->next)
    if (s->magic != MENU_STYLE_MAGIC) {
      kz_errno = KZ_BAD_STYLE;
      return false;
    }
  return true;
}

// Names compare with case, and a null name matches nothing.
menu_style* find(const char* name) {
  for (menu_style* s = &menu_styles; s; s = s->next)
    if (s->name && name && std::strcmp(s->name, name) == 0) return s;
  return nullptr;
}
}  // namespace

void menu_style_set(menu_style* style, const char* name, int flags, int width, int normal,
                    int selected, int disabled, int frame) {
  // The tag and the chain link are left alone, so this can refresh a record that is already
  // linked; callers with a new record set the tag themselves.
  style->name = name;
  style->flags = int16_t(flags);
  style->width = int16_t(width);
  style->normal_attr = int16_t(normal);
  style->select_attr = int16_t(selected);
  style->disabled_attr = int16_t(disabled);
  style->frame_attr = int16_t(frame);
}

int menu_style_create(const char* name, int flags, int width, int normal, int selected,
                      int disabled, int frame) {
  if (!chain_sound()) return -1;
  // The search includes the head, so a second DEFAULT is refused too.
  if (find(name)) {
    kz_errno = KZ_STYLE_EXISTS;
    return -1;
  }
  auto* s = static_cast<menu_style*>(kz_alloc(1, sizeof(menu_style)));
  if (!s) return -1;
  s->magic = MENU_STYLE_MAGIC;
  menu_style_set(s, name, flags, width, normal, selected, disabled, frame);
  s->next = menu_styles.next;  // newest first, behind the static head
  menu_styles.next = s;
  return 0;
}

menu_style* menu_style_find(const char* name) {
  if (!chain_sound()) return nullptr;
  menu_style* s = find(name);
  if (!s) kz_errno = KZ_BAD_STYLE;
  return s;
}

int menu_style_delete(const char* name) {
  if (!chain_sound()) return -1;
  if (!menu_styles.next) {
    kz_errno = KZ_STYLE_CHAIN_EMPTY;
    return -1;
  }
  // Looking at p->next gives the predecessor needed for unlinking and keeps the static head, which
  // kz_free must not get, out of reach.
  for (menu_style* p = &menu_styles; p->next; p = p->next)
    if (p->next->name && name && std::strcmp(p->next->name, name) == 0) {
      menu_style* s = p->next;
      p->next = s->next;
      kz_free(s);
      return 0;
    }
  kz_errno = KZ_STYLE_MISSING;
  return -1;
}

void menu_style_free_all() {
  // A record with a wrong tag ends the freeing, because its link cannot be relied on; the chain is
  // then cut behind the head in either case.
  while (menu_styles.next && menu_styles.next->magic == MENU_STYLE_MAGIC) {
    menu_style* s = menu_styles.next;
    menu_styles.next = s->next;
    kz_free(s);
  }
  if (menu_styles.next) kz_errno = KZ_BAD_STYLE;
  menu_styles.next = nullptr;
}

// The styles are rebuilt on every pass of the main loop; a style that is
// still there from an earlier pass takes the new values.
void menu_std_styles(int variant) {
  int normal, selected, disabled, frame;
  if (variant & 1) {
    normal = 27, selected = 113, disabled = 19, frame = 9;
  } else {
    normal = col_cyan + col_bright + col_bg * col_blue;
    selected = col_bg * col_lightgray + col_blue;
    disabled = col_bg * col_blue + col_cyan;
    frame = col_bg * col_blue + col_lightgray;
  }
  struct Std { const char* name; int flags, width; };
  const Std std_styles[2] = {{"STDHORIZ", 0x121, 80}, {"STDVERT", 0x122, -1}};
  for (const Std& s : std_styles) {
    // With a damaged chain old stays null and menu_style_create fails on the same check, so the
    // program ends in kz_fatal instead of writing into a doubtful record.
    menu_style* old = chain_sound() ? find(s.name) : nullptr;
    if (old) menu_style_set(old, s.name, s.flags, s.width, normal, selected, disabled, frame);
    else if (menu_style_create(s.name, s.flags, s.width, normal, selected, disabled, frame) != 0)
      kz_fatal("Can't Create STD Menu Styles.");
  }
}
