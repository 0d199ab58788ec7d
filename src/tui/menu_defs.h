// Menu items written as data: the texts are message pairs, and the half of
// the current language is what the menu gets when the item is added.
#pragma once
#include "tui/menu.h"

constexpr int ITEM_PULL = MI_REDRAW | 0x0080;  // 0x0180: the usual pull-down item

struct ItemDef {
  const char* text;  // message pair
  int key;
  menu_action action;
  const char* hint;  // message pair
  const char* topic;
  int flags = ITEM_PULL;
};

// Adds d to m (a separator when its flags say so), with submenu `sub`; a
// `text` of its own replaces d's.
menu_item* menu_add_def(menu_rec* m, const ItemDef& d, void* sub = nullptr,
                        const char* text = nullptr);
