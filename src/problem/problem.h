// The one current problem A x'' + B x' + C x = H(t), the RHS module shape
// through which every variant fills it, the variant tables and the selection
// of the current variant, and the matrix test every change passes.
//
// Entry points for the main loop, in the order of one pass:
//   problem_pass_reset();          while the menu tree is built, before the
//                                  pull-down items are added (it sets friction,
//                                  the varying mode and the selection)
//   ... menus created; set problem_menus (see below) ...
//   variant_menu_build(0);         the mechanics variant menu
//   variant_menu_build(1);         the electric variant menu
//   problem_defaults();            ranges, display modes, music switch
//   problem_init();                tests every built-in variant, loads the current one
//   menu_driver(main bar) ...
//   menu_free_all();
//   variant_labels_free();         the labels of both variant menus
//   problem_menus = {};            the tree is gone
// The demo player's reset hook calls problem_defaults as well.
#pragma once
#include <string>
#include <vector>
#include <cstdint>

#include "problem/problem_data.h"

struct menu_rec;
struct menu_item;

constexpr int NMAX = 3;
constexpr int MAX_VARIANTS = 20;

// Modes of an RHS module.
constexpr int16_t GET_PARAMETERS = 0;
constexpr int16_t GET_INIT_CONDITIONS = 1;
constexpr int16_t GET_MATRICES = 2;

// An RHS module: fills the record, y_init or aa/bb/cc; returns 0.
using RhsModule = int16_t (*)(int16_t mode);

// Investigation numbers index points, range_start, range_end, results_ready.
constexpr int INV_EIGENS = 1;
constexpr int INV_HARMONICS = 2;
constexpr int INV_DYNAMICS = 3;

struct problem_rec {
  const char* Stud_Name;
  const char* Problem_Name;
  const char* const* Par_Name;  // ends with a null pointer; owned by the module
  double* Par_Value;            // one per name; owned by the module
  RhsModule rhs;
  int16_t varparnum;            // the Eigens argument
  int16_t point_no;
  int16_t points[4];
  double range_start[4];
  double range_end[4];
  double arg_value;
  double arg_step;
  int16_t results_ready[4];
  int16_t friction;
  int16_t nstsv;
  int16_t rhsvar;
  double Fomega;
  double Fphase;
  double Fmult;
  double Tick1, Tick2, Tick3;
  double* fampl;                // nstsv amplitudes; owned by the module
};

extern problem_rec* cur_problem;
// x(0) at 0..n-1, x'(0) at n..2n-1.
extern double y_init[6];

// ---- variant tables ------------------------------------------------------------
// Each null-terminated; read up to the first null entry and never beyond 20.
extern const RhsModule mech_variants[];
extern const char* const mech_pictures[];
extern const RhsModule elec_variants[];
extern const char* const elec_pictures[];
// The tables the menus and the selection use (0 mechanics, 1 electric);
// they point at the tables above.
extern const RhsModule* variant_modules[2];
extern const char* const* variant_pictures[2];

// The user-defined variant's module (user_rhs): the user-problem code sets
// this pointer; null until then, and variant_table 2 then falls back to the
// second mechanics variant.
extern RhsModule user_rhs_module;

// Where parameter values live besides Par_Value: a user-defined problem's
// expressions read them from its own dictionary, which the user-problem code
// keeps in step through these (set with user_rhs_module; null until then).
struct ProblemParameterSink {
  void (*changed)(int index) = nullptr;  // Par_Value[index] changed
  void (*refill)(int count) = nullptr;   // Par_Value[0..count) is the whole list
};
extern ProblemParameterSink problem_parameter_sink;
// Par_Value[index] = value, told to the sink.
void problem_set_parameter(int index, double value);

// ---- selection state -------------------------------------------------------------
extern int16_t variant_table;  // 0 mechanics, 1 electric, 2 user-defined
extern int16_t variant_no;
extern int16_t variant_count[2];
extern int16_t variant_marks[2][MAX_VARIANTS];
extern int16_t problem_marks[3];
extern char* variant_labels[2][MAX_VARIANTS];  // counted allocator, one pass

// The menus of the current pass that the problem model reads or rewrites.
// The main loop sets them while it builds the tree and clears them after
// menu_free_all. A menu left null is looked up by its title in the current
// language among the registered menus; a null friction item is the second
// item of the Control menu.
struct ProblemMenus {
  menu_rec* variants[2];  // "Mechanics Problems", "Electric Circuits"
  menu_rec* eigens;
  menu_rec* harmonics;
  menu_rec* dynamics;
  menu_rec* graphics;
  menu_rec* control;
  menu_item* friction_item;
};
extern ProblemMenus problem_menus;
menu_rec* problem_menu_variants(int table);
menu_rec* problem_menu_eigens();
menu_rec* problem_menu_harmonics();
menu_rec* problem_menu_dynamics();
menu_rec* problem_menu_graphics();
menu_item* problem_friction_item();
// The friction item's text for the current state, in the current language.
const char* friction_item_text();

// ---- operations ------------------------------------------------------------------------
void problem_pass_reset();
void variant_menu_build(int table);
void variant_labels_free();
void problem_defaults();
void problem_init();
int variant_select(menu_rec* menu);  // action of every variant item; -> 0 or 256
// After another variant became current (a variant item, the user-defined
// variant's Select): the results of the old one are cleared, and the
// varying parameter and the Eigens argument are brought into the new
// parameter list (index 0 when outside it).
void variant_changed();
int problem_check();                 // 0 acceptable, 1 not
void vibe_error(int code);
void results_clear();
void results_set(int investigation);
int vibe_pict_help(int key);         // Ctrl+F1 handler; 0 when handled
// The current problem's A, B, C and forcing as numbers at the parameter values
// it has now, one text line each (empty without a problem).
std::vector<std::string> problem_now_lines();
// The help page "Problem\\Now" drawn from those lines; -1 for another topic.
int problem_now_page(const char* topic);
// The picture topic of the current variant.
const char* current_picture_topic();

// Copies the scalar data and the amplitudes of the current problem into the
// numerical library's dyn_system before a run.
void problem_fill_dyn_system();
