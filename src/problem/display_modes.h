// What the result pictures of the three investigations show, and the menu
// items that switch it. The items' texts live in the buffers below: a switch
// rewrites its buffer and points the item at it, so the main loop may build
// the items with these texts.
#pragma once
#include <cstdint>

struct menu_rec;

extern int16_t eigen_mode;  // 0 frequency and damping, 1 frequency, 2 damping
extern int16_t harm_mode;   // 0 Re+Im, 1 Re, 2 Im, 3 modulus, 4 argument
extern int16_t dyn_mode;    // 0 coordinates and velocities, 1 coordinates, 2 velocities
extern int16_t dyn_arg;     // 0 time, k >= 1 the coordinate X[k]

// With a menu (the mode item is its current item): the next mode. With null:
// back to the first mode, on the sixth item of the investigation's menu.
// Without friction Eigens shows only frequencies and Harmonics starts with
// the real parts. -> 256
int eigen_mode_switch(menu_rec* menu);
int harm_mode_switch(menu_rec* menu);
int dyn_mode_switch(menu_rec* menu);
// The next abscissa of the Dynamics pictures: TIME, X[1] .. X[n]. -> 256
int dyn_arg_switch(menu_rec* menu);

// The item texts for the present modes in the current language.
const char* eigen_mode_text();
const char* harm_mode_text();
const char* dyn_mode_text();
const char* dyn_arg_text();

// The mode items of the three menus show the present modes (after the
// menu tree was built again with the first modes' texts).
void display_mode_items_show();
