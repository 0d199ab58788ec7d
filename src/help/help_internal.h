// What the parts of the help system share among themselves.
#pragma once
#include <string>
#include <vector>

#include "help/help.h"

// A warning in a box titled "Help Warning"; `pair` is a message pair, `arg`
// fills its %s.
void help_warn(const char* pair, const char* arg = nullptr);

// Set while a topic shown past the nesting limit is on the screen: it has no
// history entry, so its view is kept here instead of in the top entry.
extern help_history_entry help_unpushed;
extern bool help_showing_unpushed;

// One item of the open topic.
struct help_item {
  int16_t line, column;
  std::string text;    // shown text
  std::string target;  // topic name or command
};

// The open help screen, for the mouse: its window, items and selection.
struct help_screen {
  int win;
  std::vector<help_item> items;
  int selected;  // index into items, -1 for none
};

void help_run_command(const std::string& command);
void help_mouse_install();
