// lex_cae: bracket groups compiled innermost first and replaced by work
// names, then the rewritten text as the root; cae_free.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tui/core.h"
#include "userproblem/dict.h"
#include "userproblem/lex_internal.h"

// These counters and work_names_left are shared by all compiled expressions. They only advance
// while one is alive, so no two live groups share a slot in "Work"; cae_free resets them with the
// last one.
unsigned char lex_work_marker = WORK_MARKER_FIRST;
int16_t lex_work_digits = 0;
int lex_live_compiled = 0;

namespace {
// The marker after the last usable one (255): no names are left.
bool work_names_left = true;

// The position stays null here because these functions see only the internal copy; lex_cae turns
// the column into a pointer into the caller's text.
void fail(int16_t code, int col) {
  lex_errno = code;
  lex_errcol = col;
  lex_errpos = nullptr;
}

// strchr also finds the terminator, hence the extra test for it.
bool is_op_char(char c) { return std::strchr("*/+-<>=", c) != nullptr && c != '\0'; }

// The text before "(" ends with an operator: the bracket is a plain one.
bool ends_with_operator(const char* t, int open) {
  // Reads the character before the bracket, so open must be at least 1; classify makes sure of
  // that.
  if (is_op_char(t[open - 1])) return true;
  if (open >= 2 && (std::strncmp(t + open - 2, "&&", 2) == 0 || std::strncmp(t + open - 2, "||", 2) == 0))
    return true;
  return false;
}

bool name_delimiter(const char* t, int pos) {
  if (pos == 0) return true;
  const char c = t[pos - 1];
  return c == '(' || c == ',' || c == '&' || c == '|' || is_op_char(c);
}

// The longest function name that ends right before "(" and starts after a
// delimiter, so that "fabs" is not read as "f" and "abs".
int function_before(const char* t, int open, int& start) {
  // If nothing matches, the result is -1 and start equals open.
  int best = -1, best_len = 0;
  for (int f = 0; f < LEX_FUNC_COUNT; ++f) {
    const int len = int(std::strlen(lex_func_names[f]));
    if (len > open || len <= best_len) continue;
    if (std::strncmp(t + open - len, lex_func_names[f], std::size_t(len)) != 0) continue;
    if (!name_delimiter(t, open - len)) continue;
    best = f;
    best_len = len;
  }
  start = open - best_len;
  return best;
}

// Records the groups in the order of their "(", with depth as the number of open brackets around
// them plus one. The first surplus ")" is reported at once; for missing ones the outermost
// unclosed "(" is named.
bool scan_brackets(const char* t, int n, std::vector<lex_group>& groups) {
  std::vector<int> open;  // indices into groups of the unclosed ones
  for (int i = 0; i < n; ++i) {
    if (t[i] == '(') {
      lex_group g{};
      g.open = g.start = i;
      g.depth = int32_t(open.size()) + 1;
      g.func = -1;
      g.work_index = -1;
      open.push_back(int(groups.size()));
      groups.push_back(g);
    } else if (t[i] == ')') {
      if (open.empty()) {
        fail(LEX_UNEXPECTED_RIGHT, i);
        return false;
      }
      groups[std::size_t(open.back())].close = i;
      open.pop_back();
    }
  }
  if (!open.empty()) {
    fail(LEX_NO_RIGHT_BRACKET, groups[std::size_t(open.front())].open);
    return false;
  }
  return true;
}

// A bracket at the start of the text or after "(", "," or an operator is plain and keeps func -1.
// After anything else a function name is required, so "(a)(b)" is an unknown function. For a call,
// start moves back to the name, so that the work name replaces the name as well.
bool classify(const char* t, lex_group& g) {
  const int open = g.open;
  if (open == 0 || t[open - 1] == '(' || t[open - 1] == ',' || ends_with_operator(t, open)) return true;
  int start = open;
  const int f = function_before(t, open, start);
  if (f < 0) {
    fail(LEX_UNKNOWN_FUNCTION, open - 1);
    return false;
  }
  g.func = int16_t(f);
  g.start = start;
  return true;
}

// Inner groups are already overwritten by work names when this runs, so a comma found here belongs
// to the group itself and not to a nested call.
const char* first_comma(const char* t, int b, int e) {
  const void* p = std::memchr(t + b, ',', std::size_t(e - b));
  return static_cast<const char*>(p);
}

bool compile_group(char* t, lex_group& g) {
  const int b = g.open + 1, e = g.close;
  const char* comma = first_comma(t, b, e);
  const int args = g.func < 0 ? 1 : lex_func_args(g.func);
  if (args == 1) {
    if (g.func >= 0 && comma) {
      fail(LEX_WRONG_ARG_COUNT, g.start);
      return false;
    }
    g.first = flat_compile(t, b, e);
    return g.first != nullptr;
  }
  if (args == 2) {
    if (!comma) {
      fail(LEX_WRONG_ARG_COUNT, g.start);
      return false;
    }
    const int c = int(comma - t);
    g.first = flat_compile(t, b, c);
    if (!g.first) return false;
    g.second = flat_compile(t, c + 1, e);
    return g.second != nullptr;
  }
  fail(LEX_INVALID_CASE, g.start);
  return false;
}

// Takes the next work name, overwrites the group's span with it and enters
// it in "Work".
bool name_group(char* t, lex_group& g) {
  if (!work_names_left) {
    fail(LEX_WORK_NAMES_USED_UP, g.start);
    return false;
  }
  char name[4];
  name[0] = char(lex_work_marker);
  name[1] = char('0' + lex_work_digits / 10);  // "%2d" with the blank as "0"
  name[2] = char('0' + lex_work_digits % 10);
  name[3] = '\0';
  // The name takes three characters and must fit the span, since the text may not change its
  // length. "(a)" just fits.
  if (g.close - g.start + 1 < 3) {
    fail(LEX_WORK_NAME_LENGTH, g.start);
    return false;
  }
  // The counters move on after the name has been taken: digits 99 are followed by 00 with the next
  // marker, and after marker 255 with 99 no name is left.
  if (++lex_work_digits > 99) {
    lex_work_digits = 0;
    if (lex_work_marker == 255)
      work_names_left = false;
    else
      ++lex_work_marker;
  }
  // The rest of the span is filled with blanks, so later characters keep their offsets and error
  // columns still fit the caller's text. "(a+b)" becomes the three-character name and two blanks.
  std::memset(t + g.start, ' ', std::size_t(g.close - g.start + 1));
  std::memcpy(t + g.start, name, 3);
  dict_rec* work = dict_table[DICT_WORK];
  // The name may still be there from an earlier expression; its value is then just set again.
  // Evaluation stores the real value.
  if (dict_set(work, name, 1.0) != 0) {
    fail(LEX_WORK_NAMES_USED_UP, g.start);
    return false;
  }
  g.work_index = int16_t(dict_find(work, name));
  return true;
}

// Works in place, so the caller's text itself loses its blanks.
void strip_blanks(char* text) {
  char* out = text;
  for (const char* p = text; *p; ++p)
    if (*p != ' ') *out++ = *p;
  *out = '\0';
  txt_rtrim(text);
}

cae_rec* cae_new(const char* text, std::size_t n) {
  auto* cae = static_cast<cae_rec*>(lex_alloc(1, sizeof(cae_rec)));
  cae->tag = CAE_TAG;
  cae->text = static_cast<char*>(lex_alloc(n + 1, 1));
  std::memcpy(cae->text, text, n + 1);
  cae->marker = lex_work_marker;
  cae->digits = lex_work_digits;
  // Counted down by cae_free, also when lex_cae fails.
  ++lex_live_compiled;
  return cae;
}
}  // namespace

int cae_free(cae_rec* cae) {
  if (!cae || cae->tag != CAE_TAG) return 1;
  if (cae->groups)
    for (int32_t g = 0; g < cae->group_count; ++g) {
      flat_free(cae->groups[g].first);
      flat_free(cae->groups[g].second);
    }
  kz_free(cae->groups);
  flat_free(cae->root);
  kz_free(cae->text);
  cae->tag = 0;
  kz_free(cae);
  // With no compiled expression left, no work name is in use and numbering can start over.
  if (--lex_live_compiled <= 0) {
    lex_live_compiled = 0;
    lex_work_marker = WORK_MARKER_FIRST;
    lex_work_digits = 0;
    work_names_left = true;
  }
  return 0;
}

cae_rec* lex_cae(char* text) {
  if (!text || txt_is_blank(text)) {
    fail(LEX_EMPTY_EXPRESSION, 0);
    lex_errpos = text;
    return nullptr;
  }
  strip_blanks(text);
  const std::size_t n = std::strlen(text);
  cae_rec* cae = cae_new(text, n);
  char* t = cae->text;
  std::vector<lex_group> groups;
  bool ok = scan_brackets(t, int(n), groups);
  for (std::size_t i = 0; ok && i < groups.size(); ++i) ok = classify(t, groups[i]);
  // Deepest groups come first, so that a group's text holds only work names where brackets were;
  // equal depths keep their order in the text. In "sin((a+b)*c)" the sum is compiled and named
  // before the call.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const lex_group& a, const lex_group& b) { return a.depth > b.depth; });
  cae->groups = static_cast<lex_group*>(lex_alloc(groups.size() + 1, sizeof(lex_group)));
  for (std::size_t i = 0; ok && i < groups.size(); ++i) {
    cae->groups[i] = groups[i];
    // Counted before compiling, so that cae_free also releases a group whose first argument was
    // compiled and whose second failed.
    cae->group_count = int32_t(i) + 1;
    ok = compile_group(t, cae->groups[i]) && name_group(t, cae->groups[i]);
  }
  if (ok) {
    cae->root = flat_compile(t, 0, int(n));
    ok = cae->root != nullptr;
  }
  if (!ok) {
    lex_errcol = std::clamp<int32_t>(lex_errcol, 0, int32_t(n));
    cae_free(cae);
    // Points into the caller's text, as the copy has just been freed. Both have the same offsets.
    lex_errpos = text + lex_errcol;
    return nullptr;
  }
  return cae;
}
