// The result pictures of the three investigations and the choice of what
// they draw.
#pragma once
#include <cstdint>
#include <functional>

struct menu_rec;

extern int16_t sol_first, sol_last;  // coordinates or modes drawn: first .. last - 1
extern int16_t sol_step;             // 1: a pause after every curve

int results_show(int k, int save);  // -> 0
int solution_choice();              // -> 0
void picture_side_texts(int k);
// The right-hand-side shapes of the Dynamics, one picture each. -> 0
int rhs_shapes_show();
int rhs_shapes_item(menu_rec* menu);  // the same as a menu action; -> 256
// The program's credits line (a message pair) for the shapes picture; the
// application may point it at its own (null: the panel stays empty).
extern const char* inv_credits;

// Every curve the picture of investigation k draws, in its order and with its
// abscissa: (points, x, y, label pair with the number's %d, 0-based number,
// 0 first or 1 second component). The polar Harmonics modes convert the
// results for the call and back.
using CurveVisitor =
    std::function<void(int points, const double* x, const double* y, const char* label, int i, int part)>;
void results_each_curve(int k, const CurveVisitor& visit);
const char* results_argument_name(int k, char* buffer);  // buffer: 16 characters
const char* results_function_name(int k);
int plot_save_item(menu_rec* menu);  // "Save (PLOT Format)"; -> 256
