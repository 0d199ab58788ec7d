// The current problem as numbers: A, B, C and the forcing at the parameter
// values it has now, for a built-in problem and a problem of one's own alike
// (the pictures give the formulas; this page gives what the runs use).
#include <cstdio>
#include <string>
#include <vector>

#include "problem/problem_data.h"
#include "problem/problem.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/window.h"

namespace {
const char* const now_topic = "Problem\\Now";

std::string matrix_row(const char* name, const double* m, int n, int r) {
  char cell[32];
  // The label takes seven characters, "   A = ", and later rows get seven blanks, so the bars line
  // up under each other.
  std::string row = r == 0 ? std::string("   ") + name + " = " : std::string(7, ' ');
  row += "| ";
  for (int c = 0; c < n; ++c) {
    std::snprintf(cell, sizeof cell, "%12.6g ", m[r * n + c]);
    row += cell;
  }
  return row + "|";
}
}  // namespace

std::vector<std::string> problem_now_lines() {
  std::vector<std::string> lines;
  problem_rec& p = *cur_problem;
  const int n = p.nstsv;
  // The matrices hold 9 entries, so an order above 3 would read past them; the empty list tells
  // problem_now_page there is nothing to draw.
  if (n < 1 || n > 3 || !p.rhs) return lines;
  // Fetched anew because the solvers overwrite aa, bb and cc; this call replaces whatever the
  // globals held.
  p.rhs(GET_MATRICES);
  char text[128];
  std::string name = p.Problem_Name ? p.Problem_Name : "";
  // An all-blank name ends up empty: the first erase removes everything, and in the second npos +
  // 1 wraps to 0.
  name.erase(0, name.find_first_not_of(' '));
  name.erase(name.find_last_not_of(' ') + 1);
  std::snprintf(text, sizeof text,
                lang_text(" %s, the parameters as they are now:\0 %s, при нынешних значениях параметров:"_cp),
                name.c_str());
  lines.push_back(text);
  lines.emplace_back();
  const struct {
    const char* name;
    const double* m;
  } matrices[] = {{"A", aa}, {"B", bb}, {"C", cc}};
  for (const auto& m : matrices) {
    for (int r = 0; r < n; ++r) lines.push_back(matrix_row(m.name, m.m, n, r));
  }
  lines.emplace_back();
  // The B rows above still show the module's own values, so this line tells that the runs ignore
  // them.
  if (!p.friction)
    lines.push_back(lang_text("   Friction is off: the runs take B = 0.\0   Трение выключено: в расчетах B = 0."_cp));
  std::string fampl;
  for (int k = 0; k < n; ++k) {
    // Amplitudes 0.1 and 0.2 give "0.1, 0.2"; without an array each is printed as 0.
    std::snprintf(text, sizeof text, "%s%g", k ? ", " : "", p.fampl ? p.fampl[k] : 0.0);
    fampl += text;
  }
  std::snprintf(text, sizeof text,
                lang_text("   H(t) = Fampl*Fmult*h(t),  Fampl = (%s),  Fmult = %g\0   H(t) = Fampl*Fmult*h(t),  Fampl = (%s),  Fmult = %g"_cp),
                fampl.c_str(), p.Fmult);
  lines.push_back(text);
  std::snprintf(text, sizeof text,
                lang_text("   shape %d,  Fomega = %g,  Fphase = %g,  ticks %g, %g, %g\0   вид %d,  Fomega = %g,  Fphase = %g,  моменты %g, %g, %g"_cp),
                int(p.rhsvar), p.Fomega, p.Fphase, p.Tick1, p.Tick2, p.Tick3);
  lines.push_back(text);
  return lines;
}

int problem_now_page(const char* topic) {
  if (!topic || std::string(topic) != now_topic) return -1;
  std::vector<std::string> lines = problem_now_lines();
  // The topic is ours even with no problem to show, so the answer is Esc and not -1.
  if (lines.empty()) return key::esc;
  lines.emplace_back();
  lines.push_back(lang_text("   Esc: back,  Alt+F1: the page before\0   Esc - назад,  Alt+F1 - предыдущая страница"_cp));
  const int rows = int(lines.size());
  // Centres the frame: order 3 with friction off gives 17 rows, so top is 3 and the bottom border
  // is at 21.
  const int top = (23 - rows) / 2;
  const int win = w_open_ex(top, 2, top + rows + 1, 77,
                            lang_text(" The Problem Now \0 Задача сейчас "_cp), W_FRAMED, -1, -1);
  if (win <= 0) return key::esc;
  for (int r = 0; r < rows; ++r) w_text_win(win, r, 1, lines[size_t(r)].c_str());
  w_show(win);
  int key = 0;
  do key = key_get();
  while (key != key::esc && key != key::alt_f(1) && key != 13);
  w_close(win);
  // Enter is reported as Esc, while Alt+F1 is passed on so that the caller can go back a page.
  return key == key::alt_f(1) ? key : key::esc;
}
