// The menu actions of the user-defined problem: the User Defined items of
// the Problem menu and the "User Variant" menu with its windows.
#pragma once

struct menu_rec;
struct gets_rec;

int uv_create_new(menu_rec* menu);
int uv_edit_current(menu_rec* menu);
int uv_select(menu_rec* menu);
int uv_standard_params(menu_rec* menu);
int uv_problem_params(menu_rec* menu);
int uv_matrix_edit(menu_rec* menu);  // the matrix by the item's hot key
int uv_initial_conditions(menu_rec* menu);
int uv_test(menu_rec* menu);
int uv_add_param();  // 1 when something was stored
// Compiles the field's text: 0, or the 1-based position of the error in it
// (after the LEX Error box).
int uv_expr_validate(char* buffer, gets_rec* form);
// Counts the texts of matrix m (0 A, 1 B, 2 C) with an error; "Total Errors"
// when there are any.
int uv_matrix_check(int m, int k);

// Start-up: order 2, nothing entered, and the module known to the problem model.
void uv_startup();
