// Shared inside the menu module.
#pragma once
#include "tui/menu.h"

bool menu_sound(const menu_rec* m);  // menu and item tags (kz_errno 21 / 22)
void menu_style_free_all();
// Both hot-key passes over one menu; a hit becomes its current item.
menu_item* menu_hot_search(menu_rec* m, int k);
bool menu_selectable(const menu_item* it);
void menu_draw_item(menu_rec* m, menu_item* it);
void menu_draw_items(menu_rec* m);
// Places the window and the items; false (kz_errno 5) when it does not fit.
bool menu_layout(menu_rec* m, int& top, int& left, int& bottom, int& right);
