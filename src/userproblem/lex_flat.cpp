// Flat compilation: a text without brackets split into operators (found
// level by level) and operands (looked up in the dictionaries).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tui/core.h"
#include "userproblem/dict.h"
#include "userproblem/lex_internal.h"

const char* const lex_op_names[LEX_OP_COUNT] = {"*",  "/",  "+",  "-",  "<=", ">=", "<",
                                                ">",  "==", "!=", "&&", "||", "="};

namespace {
// Indexed like lex_op_names; a lower level is evaluated earlier. Level 7 is "=" alone, which
// flat_compile emits in its own pass, so the level loop there stops at 6.
const int op_level[LEX_OP_COUNT] = {1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 6, 7};

struct FoundOp {
  int op;
  int pos;
  int len;
};

void fail(int16_t code, int col) {
  lex_errno = code;
  lex_errcol = col;
  lex_errpos = nullptr;
}

// A sign right after the mantissa of a number ("2.5e-8") belongs to the
// number, as it does for the C compiler that reads generated modules.
bool exponent_sign(const char* t, int s, int i, int e) {
  // At least a digit and the "e" must precede the sign, and one character must follow it. In
  // "2.5e-8" the sign is at 4, t[3] is "e", t[5] is a digit and "2.5" has two digits and one
  // point, so it belongs to the number. In "xe-8" the "x" is no digit, so the minus is an
  // operator.
  if (i - s < 2 || i + 1 >= e) return false;
  if (t[i - 1] != 'e' && t[i - 1] != 'E') return false;
  if (!std::isdigit(static_cast<unsigned char>(t[i + 1]))) return false;
  int digits = 0, points = 0;
  for (int k = s; k < i - 1; ++k) {
    if (std::isdigit(static_cast<unsigned char>(t[k])))
      ++digits;
    else if (t[k] == '.')
      ++points;
    else
      return false;
  }
  return digits > 0 && points <= 1;
}

// The operator at t[i], longest text first ("<=" before "<", "==" before "=").
int op_at(const char* t, int i, int e, int& len) {
  // Positions of the two-character names in lex_op_names; the list below holds the one-character
  // ones. Reordering or extending the names means changing both lists and op_level.
  static const int two[] = {4, 5, 8, 9, 10, 11};
  if (i + 1 < e)
    for (int op : two)
      if (t[i] == lex_op_names[op][0] && t[i + 1] == lex_op_names[op][1]) {
        len = 2;
        return op;
      }
  static const int one[] = {0, 1, 2, 3, 6, 7, 12};
  for (int op : one)
    if (t[i] == lex_op_names[op][0]) {
      len = 1;
      return op;
    }
  return -1;
}

std::vector<FoundOp> find_ops(const char* t, int b, int e) {
  std::vector<FoundOp> ops;
  // Moves past each operator found, so that exponent_sign judges only the operand being scanned.
  int operand_start = b;
  for (int i = b; i < e;) {
    int len = 0;
    const int op = op_at(t, i, e, len);
    if (op < 0 || ((op == 2 || op == 3) && exponent_sign(t, operand_start, i, e))) {
      ++i;
      continue;
    }
    ops.push_back({op, i, len});
    i += len;
    operand_start = i;
  }
  return ops;
}

char* copy_span(const char* t, int b, int e) {
  while (e > b && is_blank_char(static_cast<unsigned char>(t[e - 1]))) --e;
  // lex_alloc returns zeroed memory, so the extra byte is already the terminator.
  auto* s = static_cast<char*>(lex_alloc(std::size_t(e - b) + 1, 1));
  std::memcpy(s, t + b, std::size_t(e - b));
  return s;
}

// Fills o.dict and o.index from the dictionaries. A name followed by "=" may be unknown: it is
// then entered in DICT_USER with 1.0 and looked up again, and the error state from before the
// first lookup is put back.
bool resolve(lex_operand& o, bool assigned_next) {
  const int16_t saved = lex_errno;
  const char* saved_pos = lex_errpos;
  if (dict_lookup(o.name, o.dict, o.index)) return true;
  if (!assigned_next || dict_set(dict_table[DICT_USER], o.name, 1.0) != 0) return false;
  lex_error_set(saved, saved_pos);  // the lookup's miss is not an error here
  return dict_lookup(o.name, o.dict, o.index) != nullptr;
}
}  // namespace

void* lex_alloc(std::size_t count, std::size_t size) {
  // A count of zero still asks for one element, so a null result can be read as lack of memory.
  void* block = kz_alloc(count ? count : 1, size);
  if (!block) {
    std::fputs("?F-NOT Enough Memory.\n", stdout);
    std::exit(1);
  }
  return block;
}

void flat_free(flat_expr* fe) {
  if (!fe || fe->tag != FLAT_TAG) return;
  // There is one operand more than operators. After a failure part way through flat_compile, the
  // names not reached yet are still null from the zeroed allocation.
  for (int32_t k = 0; k <= fe->ops; ++k) kz_free(fe->entries[k].operand.name);
  kz_free(fe->entries);
  fe->tag = 0;
  kz_free(fe);
}

flat_expr* flat_compile(const char* t, int b, int e) {
  int end = e;
  while (end > b && is_blank_char(static_cast<unsigned char>(t[end - 1]))) --end;
  if (end <= b) {
    fail(LEX_EMPTY_EXPRESSION, b);
    return nullptr;
  }
  e = end;
  const std::vector<FoundOp> ops = find_ops(t, b, e);
  const int n = int(ops.size());
  // One array carries two independent sequences: operands in text order and operators in
  // evaluation order. For "a+b*c" the operands 0 to 2 are a, b, c, while entry 0 holds "*" with
  // left 1 and right 2, and entry 1 holds "+" with left 0 and right 1.
  auto* fe = static_cast<flat_expr*>(lex_alloc(1, sizeof(flat_expr)));
  fe->tag = FLAT_TAG;
  fe->ops = n;
  fe->entries = static_cast<lex_entry*>(lex_alloc(std::size_t(n) + 1, sizeof(lex_entry)));
  // Operands in text order.
  for (int j = 0; j <= n; ++j) {
    const int from = j == 0 ? b : ops[j - 1].pos + ops[j - 1].len;
    const int to = j == n ? e : ops[j].pos;
    lex_operand& o = fe->entries[j].operand;
    int last = to;
    while (last > from && is_blank_char(static_cast<unsigned char>(t[last - 1]))) --last;
    if (last == from) {
      // ops[0] exists here: without operators the single operand is the whole trimmed text, which
      // is not empty.
      if (j == 0 && (ops[0].op == 2 || ops[0].op == 3)) {
        o.name = copy_span("0.0", 0, 3);  // "-x" is 0.0 - x
      } else {
        // The column is that of the operator after the gap, or of the last operator when the text
        // ends with it: "2*-x" reports 2 and "a*" reports 1.
        fail(j == 0 ? LEX_INVALID_OP_PLACE : LEX_UNEXPECTED_OP, j == n ? ops[j - 1].pos : ops[j].pos);
        flat_free(fe);
        return nullptr;
      }
    } else {
      o.name = copy_span(t, from, last);
    }
    if (!resolve(o, j < n && ops[j].op == LEX_OP_ASSIGN)) {
      fail(LEX_UNKNOWN_IDENTIFIER, from);
      flat_free(fe);
      return nullptr;
    }
  }
  // Operators in evaluation order: level by level, "=" from right to left.
  int k = 0;
  // Within a level the scan keeps text order, so "a-b+c" subtracts first. The reverse pass below
  // makes "a=b=1" assign b before a.
  for (int level = 1; level <= 6; ++level)
    for (int j = 0; j < n; ++j)
      if (op_level[ops[j].op] == level) {
        lex_entry& en = fe->entries[k++];
        en.op = int16_t(ops[j].op);
        en.pos = ops[j].pos;
        en.left = j;
        en.right = j + 1;
      }
  for (int j = n - 1; j >= 0; --j)
    if (ops[j].op == LEX_OP_ASSIGN) {
      lex_entry& en = fe->entries[k++];
      en.op = LEX_OP_ASSIGN;
      en.pos = ops[j].pos;
      en.left = j;
      en.right = j + 1;
    }
  // The last entry has an operand but no operator; -1 marks that.
  fe->entries[n].op = -1;
  return fe;
}
