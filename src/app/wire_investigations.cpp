// Hands the investigation menus' items to the menu tree.
#include "app/menu_tree.h"
#include "investigations/investigations.h"

namespace {
struct WireInvestigations {
  WireInvestigations() { app_actions.investigation_items = investigation_items; }
} wire_investigations;
}  // namespace
