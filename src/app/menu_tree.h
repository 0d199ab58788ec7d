// The menu tree of one pass of the main loop, in the current language.
#pragma once
#include <cstdint>

struct menu_rec;
struct menu_item;

extern menu_rec* main_menu;
extern menu_rec* mech_variant_menu;
extern menu_rec* elec_variant_menu;
extern menu_item* friction_item;  // rewritten by the friction switch
extern menu_item* vary_item;      // rewritten by the varying-mode switch

void menu_tree_build();
void menu_tree_release();  // the tree and the variant labels of the pass

// Hooks filled by the modules that own the actions (demo, user problems,
// variant files, the C generator); a null hook leaves the item in the tree
// without an effect.
struct AppActions {
  int (*demo_service)(menu_rec*) = nullptr;
  int (*uv_create_new)(menu_rec*) = nullptr;
  int (*var_read)(menu_rec*) = nullptr;
  int (*uv_edit_current)(menu_rec*) = nullptr;
  int (*uv_select)(menu_rec*) = nullptr;
  int (*var_write)(menu_rec*) = nullptr;
  int (*gen_c_source)(menu_rec*) = nullptr;
};
extern AppActions app_actions;
