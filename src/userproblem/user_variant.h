// The user-defined problem: one global record with the order, the forcing
// data, up to 15 named parameters and the upper triangles of the symmetric
// matrices A, B and C as expression texts with their compiled forms; its
// life from empty to selected, and the RHS module that evaluates it.
//
//   empty --uv_alloc--> new --all three matrices compile--> entered
//         --uv_test--> tested --uv_select--> the current problem
#pragma once
#include <cstdint>

struct cae_rec;

constexpr int UV_MAX_ORDER = 3;
constexpr int UV_MAX_PARAMS = 15;
constexpr int UV_EXPR_LEN = 55;   // text characters of one element
constexpr int UV_NAME_SIZE = 40;  // problem name, terminator included
constexpr double UV_NO_VALUE = -7777.0;

enum UvState : int16_t { UV_EMPTY = 0, UV_NEW = 1, UV_ENTERED = 2, UV_TESTED = 3 };
// Matrix states: 0 no storage, 1 prepared (texts blank), 2 texts not all
// compiled cleanly, 3 all compiled without error.
enum UvMatrixState : int16_t { UM_NONE = 0, UM_PREPARED = 1, UM_ENTERED = 2, UM_CLEAN = 3 };

struct uv_matrix {
  char** text;          // k buffers of UV_EXPR_LEN + 1
  cae_rec** compiled;   // k entries
  int16_t state;
};

struct user_variant_rec {
  int16_t nstsv;
  int16_t varparnum;
  int16_t rhsvar;
  int16_t friction;
  double Fomega, Fphase, Fmult, Tick1, Tick2, Tick3;
  double fampl[UV_MAX_ORDER];
  uv_matrix expr[3];                  // A, B, C
  char* par_name[UV_MAX_PARAMS + 1];  // null after the last; the last slot stays null
  double par_value[UV_MAX_PARAMS + 1];
  char Problem_Name[UV_NAME_SIZE];
  int16_t uv_state;
  int16_t has_params;
};

extern user_variant_rec user_variant;

// Expressions per matrix of order n: the upper triangle with the diagonal.
inline int uv_count(int n) { return n * (n + 1) / 2; }
int uv_param_count();

void uv_defaults(int n);  // release, then a new variant of order n
void uv_alloc();          // for 1 <= nstsv <= 3 and state empty
void uv_release();
// Enters or changes a parameter (list and "Parameters"); its index, or -1
// for a bad name or a full list.
int uv_set_param(const char* name, double value);
// The "Parameters" dictionary again from the list, in list order.
// Makes the user variant the module of table 2 and its dictionary the place
// the problem tells its parameter changes to.
void uv_register_module();
void uv_params_to_dict();
// Compiles one text (copied), discarding the compiled form: 0 or the error code.
int uv_compile_check(const char* text);
// Compiles every expression: the count of texts with an error. Clean: state
// tested. With errors every compiled form is discarded.
// The first text that failed: its matrix (0 A, 1 B, 2 C), its element in
// row order of the upper triangle, and the expression language's error code.
struct UvCompileFailure {
  int matrix = -1, element = -1, code = 0;
};
int uv_compile_all(UvCompileFailure* first = nullptr);
void uv_free_compiled();
void uv_check_complete();  // state entered when all three matrices are clean

// The user variant's RHS module.
int16_t user_rhs(int16_t mode);

// ---- selection (uv_select.cpp) ---------------------------------------------------
// The User Defined items: 1 enables all four, 0 disables them, -1 disables
// all but eDit Current.
void uv_items(int mode);
// The User Defined items as the variant's state allows (after the menu
// tree was built again): all when tested, eDit Current while not empty.
void uv_items_show_state();
// The first mechanics variant becomes the current problem.
void uv_first_mechanics();
// Makes the tested variant the current problem; false (the previous problem
// back) when its mass matrix fails the test. quiet: no message box.
bool uv_select_core(bool quiet);
// uv_test without the menu items: compiles, and on errors goes back to the
// first mechanics variant. -> the number of texts with an error.
int uv_test_core(UvCompileFailure* first = nullptr);
// uv_test_core with its result told in a box: the first failing matrix and
// element with its error, or (say_passed) "Test passed". -> the error count.
int uv_test_told(bool say_passed);
