// The expression language: a text over names and numbers with thirteen
// two-operand operators in seven levels, brackets and twenty functions,
// compiled once (lex_cae) and evaluated on demand (cae_compute) against the
// current values of the name dictionaries.
//
// Bracket groups are not parsed recursively: each group is compiled on its
// own, innermost first, and its text is overwritten by a work name (a marker
// character 176.. and two digits) whose value evaluation stores in the "Work"
// dictionary before the enclosing text is evaluated.
//
// Error state: lex_errno and lex_errpos (lex_error.h). lex_cae leaves
// lex_errpos pointing into the caller's (blank-stripped) text and
// lex_errcol at the same place as an offset.
#pragma once
#include <cstdint>

#include "userproblem/lex_error.h"

constexpr int16_t FLAT_TAG = 118;
constexpr int16_t CAE_TAG = 120;
constexpr int LEX_OP_COUNT = 13;
constexpr int LEX_FUNC_COUNT = 20;
constexpr int LEX_OP_ASSIGN = 12;
constexpr unsigned char WORK_MARKER_FIRST = 176;

// One operand of a flat expression: its text, the dictionary entry it reads
// (and an assignment writes), and the slots of one evaluation.
struct lex_operand {
  char* name;
  int16_t dict, index;
  double value;   // the value of the group whose leftmost operand this is
  int32_t group;  // leftmost operand of its group
  int32_t size;   // operands in the group (kept at the leftmost)
};

// Entry k holds the k-th operator in evaluation order and the k-th operand in
// text order; the last entry holds only the last operand.
struct lex_entry {
  int16_t op;   // operator number, -1 in the last entry
  int32_t pos;  // text position of the operator
  int32_t left, right;  // neighbour operands in text order
  lex_operand operand;
};

struct flat_expr {
  int16_t tag;
  int32_t ops;  // number of operators; entries has ops + 1
  lex_entry* entries;
};

struct lex_group {
  int32_t open, close, start;  // "(", its ")", first character of the call
  int32_t depth;               // 1 outermost
  int16_t func;                // function number, -1 plain bracket
  flat_expr* first;            // the inside, or the first argument
  flat_expr* second;           // the second argument of a two-argument call
  int16_t work_index;          // its work name's entry in "Work"
};

struct cae_rec {
  int16_t tag;
  int32_t group_count;
  lex_group* groups;  // compile (and evaluation) order; group_count + 1 entries
  flat_expr* root;
  unsigned char marker;  // work-name counters when compilation began
  int16_t digits;
  char* text;  // the rewritten copy the positions point into
};

extern const char* const lex_op_names[LEX_OP_COUNT];
extern const char* const lex_func_names[LEX_FUNC_COUNT];
extern int32_t lex_errcol;  // offset of the error in the compiled text

// Work-name counters: the next name is marker, digits / 10, digits % 10.
extern unsigned char lex_work_marker;
extern int16_t lex_work_digits;

cae_rec* lex_cae(char* text);
int cae_compute(cae_rec* cae, double& value);
int cae_free(cae_rec* cae);
int lex_arithm(const double& left, const double& right, int op, double& result);
double lex_function(int func, double a, double b);
const char* lex_error_text(int code);
// 1 for a one-argument function, 2 for a two-argument one, 0 otherwise.
int lex_func_args(int func);
