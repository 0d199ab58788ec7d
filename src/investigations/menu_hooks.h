// The actions of the investigation menus that the picture code provides. A null hook leaves its item without an
// action.
#pragma once

struct InvMenuHooks {
  int (*results_show)(int k, int with_file) = nullptr;
  int (*solution_choice)(int k) = nullptr;
};
extern InvMenuHooks inv_menu_hooks;
