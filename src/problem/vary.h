// The edit screens of the current problem (the parameter screen and the
// range screens of the three investigations), the varying-values screen,
// the friction and varying-mode switches, and the curve-set loop that
// repeats every investigation once per value of the varying parameter.
//
// A run:
//   if (vary_check(k) != 0) return;       // messages already shown
//   int sets = vary_begin(k, 1);
//   for (int s = 0; s < sets; ++s) {
//     cur_set = s; vary_apply();
//     ... compute, title the progress window with vary_label() ...
//     vary_set_done(ok);
//   }
//   vary_end();                           // restores the parameter
// The pictures walk the same loop with vary_begin(k, 0) and vary_set_ok().
//
// Menu wiring (the main loop):
//   Control "Parameters..."        param_screen_0
//   Eigens/Harmonics/Dynamics "Parameters..."  param_screen_1/_2/_3
//                                  (or param_screen(k) through a hook)
//   Control "Friction"             friction_toggle_menu, text friction_item_text()
//   Control "Varying mode"         vary_toggle_menu, text vary_item_text()
//   Control "vArying values..."    vary_values_menu
// The switches rewrite problem_friction_item() and vary_menu_item (when
// that is null: the item two below the friction item).
#pragma once
#include <cstdint>

#include "problem/vary_state.h"

struct menu_rec;
struct menu_item;

extern int16_t vary_done[VARY_MAX];  // per set: its computation completed
extern int16_t cur_set;              // the current curve set
extern double vary_saved;            // the varying parameter's value before a run
extern int16_t vary_any;             // sets completed in the current run
extern int16_t vary_inv;             // investigation of the current run
extern const char* set_label;        // the label of the current set
extern menu_item* vary_menu_item;    // the Control menu's varying-mode item

// ---- screens ---------------------------------------------------------------------
// k = 0 the parameter screen, 1 Eigens, 2 Harmonics, 3 Dynamics. Repeats
// until the matrix test accepts the data. -> 0
int param_screen(int k);
int vary_values_screen();  // -> 0
int param_screen_0(menu_rec* menu);
int param_screen_1(menu_rec* menu);
int param_screen_2(menu_rec* menu);
int param_screen_3(menu_rec* menu);
int vary_values_menu(menu_rec* menu);

// ---- switches ----------------------------------------------------------------------
// flag != 0 flips the switch; both rewrite their item, clear the results
// and reset the display modes. -> 256
int friction_toggle(int flag);
int vary_toggle(int flag);
int friction_toggle_menu(menu_rec* menu);
int vary_toggle_menu(menu_rec* menu);
const char* vary_item_text();  // for the present state, current language
void vary_item_show();         // the varying-mode item shows the present state

// ---- the curve-set loop --------------------------------------------------------------
// 0 go; 1 nothing to do; 2 fewer than two values; 3 the Eigens argument is
// the varying parameter; 4 cancelled in the confirmation window.
int vary_check(int k);
int vary_begin(int k, int reset);  // -> number of curve sets
void vary_apply();
int vary_set_ok();  // 1 when cur_set is to be shown
void vary_set_done(int ok);
void vary_end();
const char* vary_label();   // " Solution for NAME = VALUE " or the run's title
const char* vary_label2();  // "(NAME = VALUE)" or ""
const char* vary_short_label();  // "NAME=VALUE" (shortest form), or "" outside varying mode
