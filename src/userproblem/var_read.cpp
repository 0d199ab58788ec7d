// Reading a variant file. Every fault is counted and named; after the first
// one no further line is read (only the check for a missing parameter list
// still runs), so the count is 1, or 2 with no parameters.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/regular_file.h"
#include "tui/core.h"
#include "userproblem/dict.h"
#include "userproblem/lex.h"
#include "userproblem/num_text.h"
#include "userproblem/user_variant.h"
#include "userproblem/var_file.h"

// Reads a variant file line by line into user_variant and collects a note for each fault found.
// The stages run in file order because each needs the one before: the order sizes the amplitudes
// and matrices, and the parameters must be known before varparnum can be checked and the
// expressions compiled. Reader carries the file, the line buffer, the line number and the report
// through them. The variant is overwritten as reading goes on, so after a fault it holds a
// mixture, and only a file without errors sets its state to entered and goes on to the full
// compile.
int var_line(std::FILE* f, char* buf) {
  int len = 0, c = 0;
  bool long_line = false, any = false;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    // At most 159 characters are kept. The rest of a longer line is still consumed, so the next
    // call starts on the next line.
    if (len < VAR_LINE_SIZE - 2)
      buf[len++] = char(c);
    else
      long_line = true;
  }
  buf[len] = '\0';
  // A last line without a newline still counts as a line, and an empty line is not taken for the
  // end of the file.
  if (!any) return -1;
  // The comment is cut after the length was judged, so a line that is too long only because of its
  // comment still gives 1.
  if (char* hash = std::strchr(buf, '#')) *hash = '\0';
  txt_rtrim(buf);
  return long_line ? 1 : 0;
}

// A line that is too long fails like a missing one, even if its start is a valid number.
int var_int(std::FILE* f, char* buf, int& value) {
  if (var_line(f, buf) != 0) return -1;
  return int_parse(buf, value) ? 0 : -1;
}

int var_real(std::FILE* f, char* buf, double& value) {
  if (var_line(f, buf) != 0) return -1;
  return num_parse(buf, value) ? 0 : -1;
}

namespace {
user_variant_rec& uv = user_variant;

struct Reader {
  std::FILE* f;
  char buf[VAR_LINE_SIZE];
  int line_no = 0;
  VarReadReport& report;

  // A fault of the current line; the pair's format takes the line number
  // and then a.
  void note(const char* pair, long a = 0) {
    char text[256];
    // Formats that take only the line number ignore the extra argument. Both values are passed as
    // long to match %ld.
    std::snprintf(text, sizeof text, lang_text(pair), long(line_no), a);
    note_text(text);
  }
  // Faults are counted here and nowhere else, so errors equals the number of notes.
  void note_text(const std::string& text) {
    report.notes.push_back(text);
    ++report.errors;
  }
  // The next line; false (counted) at the end of the file or for a line too long.
  bool line() {
    // The number goes up before the read, so at the end of the file the note names the line that
    // was missing.
    ++line_no;
    const int r = var_line(f, buf);
    if (r < 0) note("The file ends before line %ld.\0Файл кончается перед строкой %ld."_cp);
    if (r > 0) note("Line %ld is longer than 159 characters.\0Строка %ld длиннее 159 символов."_cp);
    return r == 0;
  }
  bool integer(int& value) {
    if (!line()) return false;
    if (int_parse(buf, value)) return true;
    note("Line %ld: no whole number.\0Строка %ld: нет целого числа."_cp);
    return false;
  }
  bool real(double& value) {
    if (!line()) return false;
    if (num_parse(buf, value)) return true;
    note("Line %ld: no number.\0Строка %ld: нет числа."_cp);
    return false;
  }
};

bool read_name(Reader& r) {
  // Lines 1 and 2 (the path and the title) are not tested: a long path is fine.
  for (int i = 0; i < 2; ++i) {
    ++r.line_no;
    if (var_line(r.f, r.buf) < 0) {
      r.note("The file ends before line %ld.\0Файл кончается перед строкой %ld."_cp);
      return false;
    }
  }
  if (!r.line()) return false;
  const std::size_t len = std::strlen(r.buf);
  // The name is stored, cut to fit, before its length is judged, so a name that is too long is
  // both kept in part and reported.
  std::memcpy(uv.Problem_Name, r.buf, std::min(len, std::size_t(UV_NAME_SIZE - 1)));
  uv.Problem_Name[std::min(len, std::size_t(UV_NAME_SIZE - 1))] = '\0';
  if (len < UV_NAME_SIZE) return true;
  r.note("Line %ld: the problem name is longer than 39 characters.\0"
         "Строка %ld: название задачи длиннее 39 символов."_cp);
  return false;
}

bool read_order(Reader& r) {
  int n = 0;
  if (!r.integer(n)) return false;
  if (n < 1) n = 2;
  uv_release();
  // read_params adds to this table, so the old variant's parameters have to go before the file's
  // are read.
  dict_clear(DICT_PARAMETERS);
  // The old storage is already released at this point, so a refused order leaves the variant
  // without matrices.
  if (n > UV_MAX_ORDER) {
    r.note("Line %ld: order %ld; the system holds at most 3 coordinates.\0"
           "Строка %ld: порядок %ld; система допускает не более 3 координат."_cp, n);
    return false;
  }
  uv.nstsv = int16_t(n);
  uv_alloc();
  return true;
}

bool read_scalars(Reader& r) {
  int v[3];
  for (int& x : v)
    if (!r.integer(x)) return false;
  // A value outside the int16_t range becomes -1, which read_all refuses. A plain cast would turn
  // 65536 into 0 and so pick the first parameter.
  uv.varparnum = int16_t(v[0] < -32768 || v[0] > 32767 ? -1 : v[0]);
  uv.rhsvar = int16_t(v[1] < 0 || v[1] > 9 ? 0 : v[1]);
  uv.friction = int16_t(v[2] != 0);
  double* d[] = {&uv.Fomega, &uv.Fphase, &uv.Fmult, &uv.Tick1, &uv.Tick2, &uv.Tick3};
  for (double* x : d)
    if (!r.real(*x)) return false;
  // There is one amplitude line for each coordinate, so read_order must have set nstsv.
  for (int i = 0; i < uv.nstsv; ++i)
    if (!r.real(uv.fampl[i])) return false;
  return true;
}

// A value that does not convert, named with its line (shown cut to 30).
void note_bad_value(Reader& r, const char* name, const char* text) {
  std::string shown = txt_skip_blanks(text);
  if (shown.size() > 30) shown = shown.substr(0, 30) + "...";
  char note[256];
  std::snprintf(note, sizeof note,
                lang_text("Line %d: the value <%s> of <%s> is not a number.\0"
                          "Строка %d: значение <%s> параметра <%s> не число."_cp),
                r.line_no, shown.c_str(), name);
  r.note_text(note);
}

// Name = value lines up to one without "=" (the "#EOPars" line).
bool read_params(Reader& r) {
  for (;;) {
    if (!r.line()) return false;
    // var_line has already removed comments, so "#EOPars" arrives as an empty line; a blank line
    // ends the list in the same way.
    char* eq = std::strchr(r.buf, '=');
    if (!eq) return true;
    *eq = '\0';
    txt_rtrim(r.buf);
    const char* name = txt_skip_blanks(r.buf);
    if (!*name) {
      r.note("Line %ld: a parameter needs a name.\0Строка %ld: у параметра нет имени."_cp);
      return false;
    }
    double value = 0;
    if (!num_parse(eq + 1, value)) {
      note_bad_value(r, name, eq + 1);
      return false;
    }
    // A full table refuses new names only; a name already in the dictionary may come again.
    if (uv_param_count() >= UV_MAX_PARAMS && dict_find(dict_table[DICT_PARAMETERS], name) < 0) {
      r.note("Line %ld: more than 15 parameters.\0Строка %ld: больше 15 параметров."_cp);
      return false;
    }
    uv_set_param(name, value);
  }
}

bool read_matrices(Reader& r) {
  const int k = uv_count(uv.nstsv);
  for (uv_matrix& m : uv.expr) {
    if (!r.line()) return false;  // the "Matrix <A> Expression:" header
    for (int i = 0; i < k; ++i) {
      if (!r.line()) return false;
      // Elements are taken by position: the text before "=" is not compared with the expected
      // matrix or indexes. For order 2 the lines must come as (1,1), (1,2), (2,2).
      const char* eq = std::strchr(r.buf, '=');
      if (!eq) {
        r.note("Line %ld: a matrix element needs \"=\".\0Строка %ld: в элементе матрицы нет \"=\"."_cp);
        return false;
      }
      const char* text = txt_skip_blanks(eq + 1);
      std::memset(m.text[i], ' ', UV_EXPR_LEN);
      m.text[i][UV_EXPR_LEN] = '\0';
      // An expression longer than UV_EXPR_LEN is cut to that length before it is compiled.
      const std::size_t len = std::min(std::strlen(text), std::size_t(UV_EXPR_LEN));
      std::memcpy(m.text[i], text, len);
      txt_rtrim(m.text[i]);
      m.state = UM_ENTERED;
      const int code = uv_compile_check(m.text[i]);
      if (code != 0) {
        char text[200];
        std::snprintf(text, sizeof text, lang_text("Line %d: %s.\0Строка %d: %s."_cp), r.line_no,
                      lex_error_text(code));
        r.note_text(text);
        return false;
      }
    }
  }
  return true;
}

void read_all(Reader& r) {
  // The chain stops at the first stage that fails. The parameter check below runs regardless,
  // which is how a second error can arise.
  const bool ok = read_name(r) && read_order(r) && read_scalars(r) && read_params(r);
  if (uv_param_count() == 0)
    r.note_text(lang_text("No parameters in the file.\0В файле нет параметров."_cp));
  if (!ok || r.report.errors) return;
  // varparnum is an index from 0: with two parameters, 0 and 1 pass and 2 is refused.
  if (uv.varparnum < 0 || uv.varparnum >= uv_param_count()) {
    char text[200];
    std::snprintf(text, sizeof text,
                  lang_text("varparnum %d (line 5) names no parameter.\0"
                            "varparnum %d (строка 5) не указывает ни на один параметр."_cp),
                  int(uv.varparnum));
    r.note_text(text);
    return;
  }
  read_matrices(r);
}
}  // namespace

VarReadReport var_read_stream(std::FILE* f) {
  VarReadReport report;
  // A null file gives a report with opened false and no errors, so callers must look at opened as
  // well as at the count.
  if (!f) return report;
  report.opened = true;
  Reader r{f, {}, 0, report};
  read_all(r);
  if (report.errors == 0) {
    // Each expression has passed uv_compile_check by now, so the matrices can be marked clean
    // without another check.
    for (uv_matrix& m : uv.expr) m.state = UM_CLEAN;
    uv.has_params = 1;
    uv.uv_state = UV_ENTERED;
    uv_compile_all();
  }
  return report;
}

VarReadReport var_read_file(const char* sys_path) {
  std::FILE* f = sys_path ? plat_fopen_regular(sys_path, nullptr) : nullptr;
  VarReadReport report = var_read_stream(f);
  if (f) std::fclose(f);
  return report;
}
