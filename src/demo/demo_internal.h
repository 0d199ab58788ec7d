// What the demo player's files share among themselves.
#pragma once
#include <string>

#include "demo/demo.h"


std::string demo_base_name(const char* name);
// Waits n delay units, the pause tune before the last-but-one; a unit lasts
// at least least_delay (explanation windows keep 1, so that "faster" down to
// a delay of 0 speeds the keys up but never hides an explanation).
void demo_wait_units(int n, int least_delay = 0);
int demo_has_keys();
// "!DEMO" at the start of the status line (and the player keys where the
// shift keys cannot be seen), or blanks.
void demo_status_mark(bool on, int language = -1);
// Brings the menus to the main bar in the lesson's language (-1: leave it).
void demo_set_language(int language);
void demo_text_window(demo_record* d);
void demo_graph_window(demo_record* d);
// Waits for Enter read from the keyboard itself, past key_get and the demo.
void demo_wait_enter();
