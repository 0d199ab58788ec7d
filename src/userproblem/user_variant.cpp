/*
 * Holds the one user-defined problem and serves it to the solver side as an RHS module.
 * uv_defaults gives an empty variant its storage, uv_set_param fills the parameter list and its
 * dictionary, and uv_compile_all turns the matrix texts into compiled expressions. user_rhs then
 * evaluates these against the dictionary's current values, so a changed parameter needs no new
 * compilation. The state field guards the order of these steps.
 */
#include "userproblem/user_variant.h"

#include <cstring>

#include "problem/problem_data.h"
#include "problem/problem.h"
#include "tui/core.h"
#include "userproblem/dict.h"
#include "userproblem/lex.h"
#include "userproblem/lex_internal.h"

user_variant_rec user_variant{};

namespace {
user_variant_rec& uv = user_variant;

double* matrix_of(int m) { return m == 0 ? aa : m == 1 ? bb : cc; }

void clear_params() {
  for (int i = UV_MAX_PARAMS; i >= 0; --i) {
    kz_free(uv.par_name[i]);
    uv.par_name[i] = nullptr;
    uv.par_value[i] = UV_NO_VALUE;
  }
}
}  // namespace

int uv_param_count() {
  int i = 0;
  while (i < UV_MAX_PARAMS && uv.par_name[i] && uv.par_name[i][0]) ++i;
  return i;
}

void uv_release() {
  if (uv.uv_state == UV_EMPTY) return;
  clear_params();
  // The array sizes are not stored but worked out from nstsv, so the order must not change between
  // uv_alloc and this call. uv_defaults therefore releases before it sets the new order.
  const int k = uv_count(uv.nstsv);
  for (uv_matrix& m : uv.expr) {
    if (m.text) {
      for (int i = 0; i < k; ++i) kz_free(m.text[i]);
      kz_free(m.text);
    }
    if (m.compiled) {
      for (int i = 0; i < k; ++i) cae_free(m.compiled[i]);
      kz_free(m.compiled);
    }
    m = uv_matrix{};
  }
  uv.uv_state = UV_EMPTY;
  uv.has_params = 0;
}

void uv_alloc() {
  if (uv.nstsv < 1 || uv.nstsv > UV_MAX_ORDER || uv.uv_state != UV_EMPTY) return;
  const int k = uv_count(uv.nstsv);
  for (uv_matrix& m : uv.expr) {
    m.text = static_cast<char**>(lex_alloc(std::size_t(k), sizeof(char*)));
    m.compiled = static_cast<cae_rec**>(lex_alloc(std::size_t(k), sizeof(cae_rec*)));
    for (int i = 0; i < k; ++i) {
      m.text[i] = static_cast<char*>(lex_alloc(UV_EXPR_LEN + 1, 1));
      // The blanks fill 55 characters; the 56th byte stays zero from lex_alloc and ends the
      // string.
      std::memset(m.text[i], ' ', UV_EXPR_LEN);
    }
    m.state = UM_PREPARED;
  }
  clear_params();
  uv.has_params = 0;
  uv.uv_state = UV_NEW;
  dict_clear(DICT_PARAMETERS);
}

void uv_defaults(int n) {
  uv_release();
  // uv_release returns at once for an empty variant, so the list is cleared here in that case too.
  clear_params();
  std::strcpy(uv.Problem_Name, "User Defined Problem");
  uv.nstsv = int16_t(n);
  uv.varparnum = 0;
  uv.rhsvar = 1;
  uv.Fomega = 1.0;
  uv.Fphase = 0.0;
  uv.Fmult = 0.1;
  uv.friction = 1;
  uv.Tick1 = 0.1;
  uv.Tick2 = 0.2;
  uv.Tick3 = 0.3;
  uv.fampl[0] = 1.0;
  uv.fampl[1] = uv.fampl[2] = 0.0;
  uv_alloc();
}

int uv_set_param(const char* name, double value) {
  if (!name || !*name) return -1;
  int i = 0;
  const int n = uv_param_count();
  while (i < n && std::strcmp(uv.par_name[i], name) != 0) ++i;
  if (i == n) {
    // A full list refuses only new names; the value of a listed one can still be changed.
    if (n >= UV_MAX_PARAMS) return -1;
    const std::size_t len = std::strlen(name) + 1;
    uv.par_name[i] = static_cast<char*>(lex_alloc(len, 1));
    std::memcpy(uv.par_name[i], name, len);
  }
  uv.par_value[i] = value;
  dict_set(dict_table[DICT_PARAMETERS], name, value);
  uv.has_params = 1;
  return i;
}

namespace {
// The problem's parameter changes into the dictionary the expressions read.
void dict_parameter_changed(int index) {
  if (variant_table != 2) return;
  dict_rec* d = dict_table[DICT_PARAMETERS];
  if (!d) return;
  // Entries are matched by name, since a dictionary index need not equal the problem's parameter
  // index. A name the dictionary lacks is ignored, not added.
  const int i = dict_find(d, cur_problem->Par_Name[index]);
  if (i >= 0) d->values[i] = cur_problem->Par_Value[index];
}

void dict_parameters_refill(int count) {
  if (variant_table != 2 || !dict_table[DICT_PARAMETERS]) return;
  dict_clear(DICT_PARAMETERS);
  for (int i = 0; i < count; ++i)
    dict_set(dict_table[DICT_PARAMETERS], cur_problem->Par_Name[i], cur_problem->Par_Value[i]);
}
}  // namespace

void uv_register_module() {
  user_rhs_module = user_rhs;
  problem_parameter_sink = {dict_parameter_changed, dict_parameters_refill};
}

void uv_params_to_dict() {
  dict_clear(DICT_PARAMETERS);
  const int n = uv_param_count();
  for (int i = 0; i < n; ++i) dict_set(dict_table[DICT_PARAMETERS], uv.par_name[i], uv.par_value[i]);
}

int uv_compile_check(const char* text) {
  // lex_cae strips blanks in the text it is given, so it works on a copy, cut to 55 characters.
  // The error position may point into this local buffer, which is why the error state is cleared
  // before returning.
  char buf[UV_EXPR_LEN + 1];
  std::strncpy(buf, text ? text : "", UV_EXPR_LEN);
  buf[UV_EXPR_LEN] = '\0';
  lex_error_clear();
  cae_rec* c = lex_cae(buf);
  const int code = c ? 0 : (lex_errno ? lex_errno : LEX_EMPTY_EXPRESSION);
  cae_free(c);
  lex_error_clear();
  return code;
}

void uv_free_compiled() {
  const int k = uv_count(uv.nstsv);
  for (uv_matrix& m : uv.expr)
    if (m.compiled)
      for (int i = 0; i < k; ++i) {
        cae_free(m.compiled[i]);
        m.compiled[i] = nullptr;
      }
}

int uv_compile_all(UvCompileFailure* first) {
  // Nothing is compiled before the variant is entered, so a result of 0 means success only from
  // that state on.
  if (uv.uv_state < UV_ENTERED) return 0;
  uv_free_compiled();
  const int k = uv_count(uv.nstsv);
  int errors = 0;
  for (int mi = 0; mi < 3; ++mi)
    for (int i = 0; i < k; ++i) {
      uv_matrix& m = uv.expr[mi];
      char buf[UV_EXPR_LEN + 1];
      std::strncpy(buf, m.text[i], UV_EXPR_LEN);
      buf[UV_EXPR_LEN] = '\0';
      lex_error_clear();
      m.compiled[i] = lex_cae(buf);
      // The counter rises for each failed text, but only the first failure is recorded. The error
      // code must be read before the clear below.
      if (!m.compiled[i] && errors++ == 0 && first) *first = {mi, i, lex_errno};
      lex_error_clear();
    }
  if (errors == 0) {
    uv.uv_state = UV_TESTED;
  } else {
    // One bad text discards the good forms as well, so a variant is either compiled as a whole or
    // not at all.
    uv_free_compiled();
    uv.uv_state = UV_ENTERED;
  }
  return errors;
}

void uv_check_complete() {
  bool all = true;
  for (const uv_matrix& m : uv.expr) all = all && m.state == UM_CLEAN;
  // An edit takes a tested variant back to entered: it must be tested again.
  if ((all && uv.uv_state >= UV_NEW) || uv.uv_state == UV_TESTED) uv.uv_state = UV_ENTERED;
}

int16_t user_rhs(int16_t mode) {
  problem_rec& p = *cur_problem;
  const int n = uv.nstsv;
  switch (mode) {
    case GET_PARAMETERS:
      // The problem record gets pointers to the variant's own arrays, not copies, so they must
      // outlive its use of them.
      p.Par_Name = uv.par_name;
      p.Par_Value = uv.par_value;
      p.Problem_Name = uv.Problem_Name;
      p.Stud_Name = lang_text("Default\0безИмени"_cp);
      p.fampl = uv.fampl;
      p.nstsv = uv.nstsv;
      p.varparnum = uv.varparnum;
      p.rhsvar = uv.rhsvar;
      p.friction = uv.friction;
      p.Fomega = uv.Fomega;
      p.Fphase = uv.Fphase;
      p.Fmult = uv.Fmult;
      p.Tick1 = uv.Tick1;
      p.Tick2 = uv.Tick2;
      p.Tick3 = uv.Tick3;
      break;
    case GET_INIT_CONDITIONS:
      for (int i = 0; i < n; ++i) y_init[i] = y_init[i + n] = 0.0;
      y_init[0] = 1.0;
      break;
    case GET_MATRICES:
      if (n < 1 || n > UV_MAX_ORDER) break;
      for (int m = 0; m < 3; ++m) {
        double* a = matrix_of(m);
        cae_rec** compiled = uv.expr[m].compiled;
        int e = 0;
        // Expressions are stored by rows of the upper triangle, and each value is mirrored below
        // the diagonal. For n = 3, e = 4 is r = 1, c = 2 and fills a[5] and a[7]. The row length
        // is n, not UV_MAX_ORDER. An element without a compiled form becomes 0.
        for (int r = 0; r < n; ++r)
          for (int c = r; c < n; ++c) {
            double v = 0.0;
            if (compiled && compiled[e]) cae_compute(compiled[e], v);  // the value regardless
            ++e;
            a[c * n + r] = a[r * n + c] = v;
          }
      }
      lex_error_clear();
      break;
    default:
      vibe_error(2);
  }
  return 0;
}
