// The C generator: the module text in the fixed layout of an RHS module,
// with the parameters as macros for elements of its value table and the
// matrix expressions as C assignments.
#include "userproblem/gen_c.h"

#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "files/files.h"
#include "files/iob.h"
#include "tui/core.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "userproblem/lex.h"
#include "userproblem/num_text.h"
#include "userproblem/user_variant.h"

// Null means nothing is asked after generating; gen_c_source calls it only once gen_c_file has
// returned 0.
void (*gen_c_offer_load)(const char* name) = nullptr;

namespace {
const user_variant_rec& uv = user_variant;

// The attribute makes GCC and Clang check the arguments against the format at each call.
void add(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void add(std::string& out, const char* format, ...) {
  std::vector<char> buf(1024);
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buf.data(), buf.size(), format, args);
  va_end(args);
  // vsnprintf returns the length without the terminator, so n equal to the buffer size already
  // means a cut text: a result of 1024 characters needs 1025 bytes. The first pass used up args,
  // so it has to be started again before the second.
  if (n >= int(buf.size())) {
    buf.resize(std::size_t(n) + 1);
    va_start(args, format);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    va_end(args);
  }
  out += buf.data();
}

// A path inside a C comment: "*/" would end it early.
std::string comment_safe(const char* text) {
  std::string s;
  for (const char* p = text; *p; ++p) {
    s += *p;
    if (*p == '*' && p[1] == '/') s += ' ';
  }
  return s;
}

// A text as the inside of a C string literal.
std::string c_string(const char* text) {
  std::string s;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    // The question mark is escaped as well, because two of them in a row can begin a trigraph,
    // which C replaces even inside a string literal.
    if (*p == '"' || *p == '\\' || *p == '?') {
      s += '\\';
      s += char(*p);
    } else if (*p < 32 || *p == 127) {
      char oct[8];
      // Three octal digits are the most an escape can take, so a digit that follows in the text
      // stays a character of its own: byte 10 and then "1" gives \0121. Bytes from 128 up are
      // copied as they are.
      std::snprintf(oct, sizeof oct, "\\%03o", *p);
      s += oct;
    } else {
      s += char(*p);
    }
  }
  return s;
}

// A message pair with one name in it, in the current language.
std::string said(const char* pair, const std::string& name) {
  // The chosen text serves as the format, so both halves of the pair must hold exactly one %s. A
  // longer result is cut to 199 bytes.
  char buf[200];
  std::snprintf(buf, sizeof buf, lang_text(pair), name.c_str());
  return buf;
}

// ASCII letters, digits and underscore only, with no digit in front. The loop refuses bytes from
// 128 up before isalnum is asked, so the locale cannot let a national letter through. It does not
// look for reserved words; callers do that.
bool is_identifier(const std::string& s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (unsigned char c : s)
    if (c >= 128 || !(std::isalnum(c) || c == '_')) return false;
  return true;
}

// An unsigned decimal literal that uses up the whole text. "1.", ".5" and "1e-3" pass; ".", "1e"
// and "1.5x" do not, since digits are needed in the mantissa and after an exponent letter. A
// leading sign is refused because Checker treats it as an operator.
bool is_c_number(const std::string& s) {
  std::size_t i = 0, digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++exp;
    if (exp == 0) return false;
  }
  return i == s.size();
}

// Built on the first call and shared afterwards. A name newly used by the text that gen_c_text
// writes has to be added here, or a parameter macro could replace it inside the module.
const std::set<std::string>& reserved() {
  static const std::set<std::string> names = {
      // C keywords
      "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else",
      "enum", "extern", "float", "for", "goto", "if", "inline", "int", "long", "register",
      "restrict", "return", "short", "signed", "sizeof", "static", "struct", "switch", "typedef",
      "union", "unsigned", "void", "volatile", "while", "_Bool", "_Complex", "_Imaginary",
      "_Alignas", "_Alignof", "_Atomic", "_Generic", "_Noreturn", "_Static_assert",
      "_Thread_local",
      // the names of the module and its header
      "i", "mode", "Par_Name", "Par_Value", "Problem_Name", "Stud_Name", "nstsv", "rhsvar",
      "friction", "varparnum", "Fomega", "Fphase", "Fmult", "Tick1", "Tick2", "Tick3", "fampl",
      "aa", "bb", "cc", "y_init", "rhs_NAME", "NULL", "NOLL", "EXIT_SUCCESS", "EXIT_FAILURE",
      "GET_PARS", "GET_PARAMETERS", "GET_INIT_CONDITIONS", "GET_MATRICES", "_func_", "vibe_error",
      "vibe_m_error", "vibe_m_get_pars", "VIBE_M_H", "M_PI", "M_E", "M_LOG2E", "M_LOG10E",
      "M_LN2", "M_LN10", "HUGE_VAL", "INFINITY", "NAN"};
  return names;
}

bool is_function(const std::string& s) {
  for (const char* f : lex_func_names)
    if (s == f) return true;
  return false;
}

// Names an expression may read although reserved() lists them. They stay in that list too, so that
// no parameter macro can redefine them.
bool is_constant(const std::string& s) {
  return s == "M_PI" || s == "M_E" || s == "M_LOG2E" || s == "M_LOG10E" || s == "M_LN2" ||
         s == "M_LN10";
}

bool is_param(const std::string& s) {
  for (int i = 0; i < uv_param_count(); ++i)
    if (s == uv.par_name[i]) return true;
  return false;
}

// The text without blanks, as the expression language reads it.
std::string blank_free(const char* text) {
  std::string s;
  for (const char* p = text; *p; ++p)
    if (*p != ' ' && *p != '\t') s += *p;
  return s;
}

// One Checker serves all three matrices, so a name used in several of them is collected, and later
// declared, once. After a failure, error holds the matrix element and the reason.
struct Checker {
  std::set<std::string> assigned;
  std::string error;

  // Returns false so that check can report and leave in one statement.
  bool fail(const char* where, const char* pair, const std::string& name) {
    error = std::string(where) + ": " + said(pair, name);
    return false;
  }

  // Every operand of the text: a C number, a parameter, a constant, a
  // function before "(", or a name the expressions assign to.
  bool check(const std::string& t, const char* where) {
    // Expects text from blank_free: only operator characters, brackets and commas end an operand,
    // so a blank would become part of a name.
    std::size_t i = 0;
    while (i < t.size()) {
      if (std::strchr("*/+-<>=!&|(),", t[i])) {
        ++i;
        continue;
      }
      const std::size_t start = i;
      while (i < t.size()) {
        const char c = t[i];
        // Keeps the sign of an exponent inside the number. In "1e-3" the text before the "e" is
        // the number "1" and a digit follows the sign, so the operand goes on; in "ae-3" the "a"
        // is no number, so the operand ends as "ae" and the minus is an operator.
        if ((c == '+' || c == '-') && i > start && (t[i - 1] == 'e' || t[i - 1] == 'E') &&
            i + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[i + 1])) &&
            is_c_number(t.substr(start, i - start - 1))) {
          ++i;
          continue;
        }
        if (std::strchr("*/+-<>=!&|(),", c)) break;
        ++i;
      }
      const std::string op = t.substr(start, i - start);
      const bool call = i < t.size() && t[i] == '(';
      // A single "=" after the operand makes it a target, while "==" is a comparison.
      const bool target = i < t.size() && t[i] == '=' && (i + 1 >= t.size() || t[i + 1] != '=');
      // Whatever stands right before "(" must be a function, so "2(a)" fails here with the operand
      // "2". Plain brackets never get this far, as the outer loop skips them.
      if (call) {
        if (!is_function(op)) return fail(where, "<%s> is no function\0<%s> - не функция"_cp, op);
        continue;
      }
      // Tested before the identifier and reserved checks, which would refuse numbers and the M_
      // constants.
      if (is_c_number(op) || is_constant(op)) {
        if (target) return fail(where, "an assignment to the constant <%s>\0присваивание константе <%s>"_cp, op);
        continue;
      }
      if (!is_identifier(op)) return fail(where, "<%s> is no C number or name\0<%s> - не число и не имя языка C"_cp, op);
      // A parameter may also be a target: its macro stands for an element of Par_Value, which C
      // can assign to.
      if (is_param(op)) continue;
      // A function name without "(" ends here too.
      if (reserved().count(op) || is_function(op) || op.rfind("vibe_m_", 0) == 0)
        return fail(where, "the name <%s> is taken in C\0имя <%s> занято в языке C"_cp, op);
      // Names that are only read are collected as well, so each of them gets a declaration in the
      // module.
      assigned.insert(op);
    }
    return true;
  }
};

// Parameters become macros, so a clash would change the generated code itself: one called "mode"
// would replace the argument of rhs_NAME. gen_c_text therefore runs this before it writes
// anything.
bool check_params(std::string& error) {
  for (int i = 0; i < uv_param_count(); ++i) {
    const std::string name = uv.par_name[i];
    if (!is_identifier(name)) {
      error = said("parameter <%s> is no C name\0параметр <%s> - не имя языка C"_cp, name);
      return false;
    }
    if (reserved().count(name) || is_function(name) || name.rfind("vibe_m_", 0) == 0) {
      error = said("parameter <%s> is a name the C module uses itself\0"
                   "параметр <%s> совпадает с именем в самом модуле C"_cp, name);
      return false;
    }
  }
  return true;
}
}  // namespace

std::string gen_c_text(const char* name, std::string& error) {
  const int n = uv.nstsv;
  // The order is checked before it is used to index the expression texts and fampl.
  if (uv.uv_state != UV_TESTED || n < 1 || n > UV_MAX_ORDER) {
    error = lang_text("the variant is not tested\0вариант не проверен"_cp);
    return "";
  }
  if (!check_params(error)) return "";
  Checker checker;
  const char letters[] = "ABC";
  std::vector<std::string> texts[3];
  for (int m = 0; m < 3; ++m) {
    // e counts the stored elements of the upper triangle row by row. For n = 3 the elements (1,1),
    // (1,2), (1,3), (2,2), (2,3), (3,3) have e = 0 to 5. The loop that writes the matrices must
    // walk in the same order to find its texts.
    int e = 0;
    for (int r = 0; r < n; ++r)
      for (int c = r; c < n; ++c, ++e) {
        char where[16];
        std::snprintf(where, sizeof where, "%c(%d,%d)", letters[m], r + 1, c + 1);
        texts[m].push_back(blank_free(uv.expr[m].text[e]));
        if (!checker.check(texts[m].back(), where)) {
          error = checker.error;
          return "";
        }
      }
  }
  const std::string path = comment_safe(name);
  std::string out;
  add(out, "/* File <%s> */\n", path.c_str());
  out += "#include \"vibe_m.h\"\n";
  const int params = uv_param_count();
  // Macro i, the i-th entry of Par_Name and the i-th entry of Par_Value belong to the same
  // parameter, so the three loops must keep one order.
  for (int i = 0; i < params; ++i) add(out, "#define %s   Par_Value[%d]\n", uv.par_name[i], i);
  // Names the expressions assign to: in the expression language they live
  // for the whole run, starting at 1.
  for (const std::string& a : checker.assigned) add(out, "static double %s = 1.0;\n", a.c_str());
  out += "int   _func_  rhs_NAME (int mode)\n{\n";
  out += "static char *Par_Name[]={\n";
  for (int i = 0; i < params; ++i) add(out, "\"%s\",\n", uv.par_name[i]);
  // The end entry also keeps the array from being empty when there are no parameters; Par_Value
  // gets one for the same reason.
  out += "NULL\n};\n";
  out += "static double Par_Value[]={\n";
  for (int i = 0; i < params; ++i) add(out, "%s,\n", num_text(uv.par_value[i], "%lf").c_str());
  out += "NOLL\n};\n";
  add(out, "static char *Problem_Name=\"%s\";\n", c_string(uv.Problem_Name).c_str());
  out += "static char *Stud_Name=\"Alfa\";\n";
  add(out, "static int nstsv=%d,rhsvar=%d,friction=%d,varparnum=%d;\n", n, uv.rhsvar, uv.friction,
      uv.varparnum);
  add(out, "static double Fomega=%s, Fphase=%s, Fmult=%s;\n", num_text(uv.Fomega, "%lf").c_str(),
      num_text(uv.Fphase, "%lf").c_str(), num_text(uv.Fmult, "%lf").c_str());
  add(out, "static double Tick1=%s, Tick2=%s, Tick3=%s;\n", num_text(uv.Tick1, "%lf").c_str(),
      num_text(uv.Tick2, "%lf").c_str(), num_text(uv.Tick3, "%lf").c_str());
  out += "static double fampl[] = {\n";
  // The last element gets a blank instead of a comma.
  for (int i = 0; i < n; ++i)
    add(out, "%s%c\n", num_text(uv.fampl[i], "%lf").c_str(), i < n - 1 ? ',' : ' ');
  out += "};\n";
  out += "extern double aa[], bb[], cc[], y_init[];\n";
  out += "int   i;\n switch (mode) {\n  case GET_PARAMETERS:;\n    GET_PARS;\n    break;\n"
         "  case GET_INIT_CONDITIONS:;\n     for(i=0;i<nstsv;i++) {  /* Initial      */\n"
         "        y_init[i      ]=0.;  /* Coordinates  */\n"
         "        y_init[i+nstsv]=0.;  /* & Velocities */\n     } /* i */\n     y_init[0]=1.;\n"
         "     break;\n  case GET_MATRICES:;\n";
  const char* const mat[3] = {"aa", "bb", "cc"};
  for (int m = 0; m < 3; ++m) {
    int e = 0;
    for (int r = 0; r < n; ++r)
      for (int c = r; c < n; ++c, ++e) {
        // The matrices are symmetric and stored by rows, so an element off the diagonal is written
        // to both places in one chained assignment: for n = 3, element (1,2) gives aa[1]=aa[3]=...
        // The expression is thus evaluated once, which matters when it assigns to a name itself.
        if (r == c)
          add(out, "     %s[%d]=%s;\n", mat[m], r * n + c, texts[m][e].c_str());
        else
          add(out, "     %s[%d]=%s[%d]=%s;\n", mat[m], r * n + c, mat[m], c * n + r,
              texts[m][e].c_str());
      }
  }
  out += "    break;\n    default: vibe_error(2);\n }; /* switch */\n return(EXIT_SUCCESS);\n"
         "} /* EOM rhs_NAME */\n";
  add(out, "/* EOF %s */\n", path.c_str());
  return out;
}

int gen_c_file(const char* name, std::string& error) {
  const std::string text = gen_c_text(name, error);
  // An empty text means failure, and gen_c_text has already set error. No file has been touched at
  // this point.
  if (text.empty()) return -1;
  SafeSave save;
  int unit = safe_save_create(save, name, 0);
  if (unit <= 0) {
    error = lang_text("the file cannot be created\0файл не удаётся создать"_cp);
    return -1;
  }
  if (safe_save_write_all(save, unit, text) != 0) {
    error = lang_text("the file cannot be written\0файл не удаётся записать"_cp);
    return -1;
  }
  return 0;
}

int gen_c_source(menu_rec* menu) {
  if (user_variant.uv_state != UV_TESTED) {
    // The menu item is switched off, as there is nothing to generate until the variant is tested.
    if (menu && menu->cur_item) menu->cur_item->flags = int16_t(menu->cur_item->flags | MI_DISABLED);
    return MR_REDRAW;
  }
  const char* chosen = get_file_name("*.c", 1);
  // Without a chosen name the command ends with no message.
  if (!chosen) return MR_REDRAW;
  const std::string name = chosen;
  std::string error;
  if (gen_c_file(name.c_str(), error) != 0) {
    const std::string text = lang_text("C file not written: \0Файл C не записан: "_cp) + error;
    msg_box(lang_text("Generate .C\0Создать файл.с"_cp), text.c_str());
    return MR_REDRAW;
  }
  if (gen_c_offer_load) gen_c_offer_load(name.c_str());
  return MR_REDRAW;
}
