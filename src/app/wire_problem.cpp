// Hands the problem's edit screens and switches to the menu tree.
#include "app/menu_tree.h"
#include "problem/problem.h"
#include "problem/vary.h"

namespace {
struct WireProblem {
  WireProblem() {
    app_actions.param_screen0 = param_screen_0;
    app_actions.friction_toggle = friction_toggle_menu;
    app_actions.vary_toggle = vary_toggle_menu;
    app_actions.vary_values = vary_values_menu;
    app_actions.friction_text = friction_item_text;
    app_actions.vary_text = vary_item_text;
  }
} wire_problem;
}  // namespace
