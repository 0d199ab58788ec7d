/*
 * Turns an ItemDef into a menu item; only flags exactly equal to MI_SEPARATOR take the separator
 * path.
 */
#include "tui/menu_defs.h"

#include "tui/core.h"

menu_item* menu_add_def(menu_rec* m, const ItemDef& d, void* sub, const char* text) {
  if (d.flags == MI_SEPARATOR) return menu_add_separator(m);
  return menu_add_item(m, text ? text : lang_text(d.text), nullptr, d.key, d.action, sub,
                       lang_text(d.hint), d.topic, d.flags);
}
