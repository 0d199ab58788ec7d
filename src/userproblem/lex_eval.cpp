// Evaluation of compiled expressions against the current dictionary values.
#include <cmath>
#include <cstring>

#include "userproblem/dict.h"
#include "userproblem/lex_internal.h"

// The position is the function number. The cases of lex_function and the ranges of lex_func_args
// depend on this order, with the two-argument functions last, from 17.
const char* const lex_func_names[LEX_FUNC_COUNT] = {
    "abs",  "acos", "asin", "atan", "ceil", "cos", "cosh", "exp",   "fabs", "floor",
    "log",  "log10", "sin", "sinh", "sqrt", "tan", "tanh", "atan2", "fmod", "pow"};

namespace {
// The entry an operand refers to, when it still carries the operand's name.
double* entry_of(const lex_operand& o) {
  // The index alone is not enough: a dictionary can be cleared and filled again while the
  // expression lives, and the slot may then hold another name.
  if (o.dict < 0 || o.dict >= DICT_COUNT) return nullptr;
  dict_rec* d = dict_table[o.dict];
  if (!d || d->tag != DICT_TAG || o.index < 0 || o.index >= d->count) return nullptr;
  const char* name = d->names[o.index];
  if (!name || std::strcmp(name, o.name) != 0) return nullptr;
  return &d->values[o.index];
}

// A single operand is read by its name: an entry that changed its name
// since compilation is looked up again.
double* operand_value(lex_operand& o) {
  // The lookup gets the operand's own dict and index by reference, so it can refresh them for the
  // next evaluation.
  if (double* v = entry_of(o)) return v;
  return dict_lookup(o.name, o.dict, o.index);
}

// Follows the group links to an operand that is its own group. Links lead to the left, so the walk
// ends.
int32_t leftmost(lex_entry* en, int32_t j) {
  while (en[j].operand.group != j) j = en[j].operand.group;
  return j;
}
}  // namespace

int lex_func_args(int func) {
  if (func >= 0 && func <= 16) return 1;
  if (func >= 17 && func < LEX_FUNC_COUNT) return 2;
  return 0;
}

double lex_function(int func, double a, double b) {
  switch (func) {
    case 0: return std::fabs(a);  // the absolute value of a real, as fabs
    case 1: return std::acos(a);
    case 2: return std::asin(a);
    case 3: return std::atan(a);
    case 4: return std::ceil(a);
    case 5: return std::cos(a);
    case 6: return std::cosh(a);
    case 7: return std::exp(a);
    case 8: return std::fabs(a);
    case 9: return std::floor(a);
    case 10: return std::log(a);
    case 11: return std::log10(a);
    case 12: return std::sin(a);
    case 13: return std::sinh(a);
    case 14: return std::sqrt(a);
    case 15: return std::tan(a);
    case 16: return std::tanh(a);
    case 17: return std::atan2(a, b);
    case 18: return std::fmod(a, b);
    case 19: return std::pow(a, b);
    default: return 0.0;
  }
}

int lex_arithm(const double& a, const double& b, int op, double& r) {
  switch (op) {
    case 0: r = a * b; break;
    // A zero divisor gives 1.0 and sets the error, and evaluation goes on.
    case 1:
      if (b == 0.0) {
        r = 1.0;
        lex_errno = LEX_DIVISION_BY_ZERO;
      } else {
        r = a / b;
      }
      break;
    case 2: r = a + b; break;
    case 3: r = a - b; break;
    case 4: r = a <= b; break;
    case 5: r = a >= b; break;
    case 6: r = a < b; break;
    case 7: r = a > b; break;
    case 8: r = a == b; break;
    case 9: r = a != b; break;
    // Both sides are already computed; there is no short circuit.
    case 10: r = a != 0.0 && b != 0.0; break;
    case 11: r = a != 0.0 || b != 0.0; break;
    // Only yields the right side; flat_compute does the storing.
    case 12: r = b; break;
    default:
      r = 1.0;
      lex_errno = LEX_INVALID_OPERATION;
  }
  // Returns the standing lex_errno, so an earlier code that was not cleared is reported again by
  // later operations.
  return lex_errno;
}

int flat_compute(flat_expr* fe, double& value) {
  if (!fe || fe->tag != FLAT_TAG) return 1;
  lex_entry* en = fe->entries;
  if (fe->ops == 0) {
    double* v = operand_value(en[0].operand);
    if (!v) {
      lex_errno = LEX_UNKNOWN_IDENTIFIER;
      value = 0.0;
      return LEX_UNKNOWN_IDENTIFIER;
    }
    value = *v;
    return 0;
  }
  int sum = 0;
  // Values are copied before any operator runs. A missing entry counts as 0.0 and adds 1 to the
  // sum.
  for (int32_t j = 0; j <= fe->ops; ++j) {
    lex_operand& o = en[j].operand;
    const double* v = entry_of(o);
    o.value = v ? *v : 0.0;
    if (!v) sum += LEX_UNKNOWN_IDENTIFIER;
    o.group = j;
    o.size = 1;
  }
  // Each operator joins two neighbour groups, and the leftmost operand keeps the result. For 2+3*4
  // with "*" first, operand 1 gets 12 and takes in operand 2; then operand 0 gets 14, the final
  // value.
  for (int32_t k = 0; k < fe->ops; ++k) {
    const lex_entry& op = en[k];
    const int32_t l = leftmost(en, op.left), r = leftmost(en, op.right);
    lex_operand& lg = en[l].operand;
    lex_operand& rg = en[r].operand;
    double result = 0.0;
    sum += lex_arithm(lg.value, rg.value, op.op, result);
    // Stores only if the left side is a single operand; otherwise the right side is just the
    // result.
    if (op.op == LEX_OP_ASSIGN && lg.size == 1)
      if (double* target = entry_of(lg)) *target = result;
    rg.group = l;
    lg.size += rg.size;
    lg.value = result;
  }
  value = en[leftmost(en, en[fe->ops - 1].left)].operand.value;
  return sum;
}

int cae_compute(cae_rec* cae, double& value) {
  if (!cae || cae->tag != CAE_TAG) return 1;
  int sum = 0;
  dict_rec* work = dict_table[DICT_WORK];
  // Groups run in compile order, so inner values are in "Work" before an outer group or the root
  // reads them.
  for (int32_t g = 0; g < cae->group_count; ++g) {
    lex_group& grp = cae->groups[g];
    double a = 0.0, b = 0.0, v = 0.0;
    sum += flat_compute(grp.first, a);
    if (grp.func < 0) {
      v = a;
    } else if (lex_func_args(grp.func) == 1) {
      v = lex_function(grp.func, a, 0.0);
    } else if (lex_func_args(grp.func) == 2) {
      sum += flat_compute(grp.second, b);
      v = lex_function(grp.func, a, b);
    } else {
      lex_errno = LEX_WRONG_COMPUTE_CASE;
      sum += LEX_WRONG_COMPUTE_CASE;
    }
    if (work && work->tag == DICT_TAG && grp.work_index >= 0 && grp.work_index < work->count)
      work->values[grp.work_index] = v;
  }
  sum += flat_compute(cae->root, value);
  // A sum of codes, to be compared with zero and not read as a code: 1/0+2 gives 4 twice, so 8.
  return sum;
}
