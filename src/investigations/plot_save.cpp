// "Save (PLOT Format)": the result picture of the latest investigation as a
// PLOT file, with the page frame, the grid and digits, the curves, the title
// and a column of text that describes the problem.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/files.h"
#include "graphics/plot.h"
#include "graphics/plot_file.h"
#include "investigations/investigations.h"
#include "investigations/picture_texts.h"
#include "investigations/results_display.h"
#include "platform/platform.h"
#include "problem/problem.h"
#include "problem/vary.h"
#include "problem/vary_state.h"
#include "tui/core.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
// Writes month, day and the last two digits of the year, so year 2005 ends in 05. The limit of 16
// is fixed here, so the caller's buffer must hold at least 16 characters.
void date_now(char* buffer) {
  const PlatDateTime now = plat_now();
  std::snprintf(buffer, 16, "%02d/%02d/%02d", now.month, now.day, now.year % 100);
}

// Size of one text line with its ending zero: a line of the text column built in such a buffer is
// cut at 95 characters.
constexpr int LINE = 96;
// Window for the progress texts, opened and closed by plot_save_item. Values of 0 and below mean
// there is none, and progress() then does nothing, so the file is written the same way without it.
int progress_win = -1;

// The window is cleared first because a shorter text would leave the tail of the longer one before
// it.
void progress(const char* text) {
  if (progress_win <= 0) return;
  w_clear_win(progress_win, -1);
  w_text_win(progress_win, 0, 1, text);
}

// Needs x_count and y_count above zero, since both are divisors here; write_file checks this
// before the call. The scale must already be fixed by plot_digits.
void grid_and_digits() {
  const plot_file& f = plot_rec;
  const PlotContext& c = *plot_ctx;
  const double dx = PLOT_AREA_W / c.x_count, dy = PLOT_AREA_H / c.y_count;
  // Ticks stand on the inner divisions only, a sixth of a cell long, on both opposite sides of the
  // frame. With x_count = 5 that gives i = 1..4; the corners belong to the frame itself.
  for (int i = 1; i < c.x_count; ++i) {
    const double x = f.x0 + i * dx;
    plot_ma(x, f.y0), plot_pa(x, f.y0 + dy / 6), plot_ma(x, f.y1), plot_pa(x, f.y1 - dy / 6);
  }
  for (int j = 1; j < c.y_count; ++j) {
    const double y = f.y0 + j * dy;
    plot_ma(f.x0, y), plot_pa(f.x0 + dx / 6, y), plot_ma(f.x1, y), plot_pa(f.x1 - dx / 6, y);
  }
  char t[32];
  // The digit at division i is (x_first + i) * x_mant: x_first = 2 and x_mant = 5 give 10, 15, 20
  // and so on. The loop stops before the right edge, which leaves room there for the exponent.
  for (int i = 0; i < c.x_count; ++i) {
    std::snprintf(t, sizeof t, "%-6d", (c.x_first + i) * c.x_mant);
    plot_ps(f.x0 + i * dx, f.y0 - 0.2, t);
  }
  // The common power of ten is written once, ending at the right edge and half a cell below the
  // frame. Each character is counted as 0.1 wide, so "*E3  " starts 0.5 to the left of x1.
  if (c.x_exp != 0) {
    std::snprintf(t, sizeof t, "*E%-3d", c.x_exp);
    plot_ps(f.x1 - double(std::strlen(t)) * 0.1, f.y0 - dy / 2, t);
  }
  // Runs from the top edge down: with y_first = 0, y_count = 4 and y_mant = 5 the values are 20,
  // 15, 10, 5, and the bottom edge gets none. A nonzero exponent takes the place of the top value,
  // here the 20.
  for (int i = 0; i < c.y_count; ++i) {
    if (i == 0 && c.y_exp != 0) std::snprintf(t, sizeof t, "*E%-3d", c.y_exp);
    else std::snprintf(t, sizeof t, "%6d", (c.y_first + c.y_count - i) * c.y_mant);
    // Moved left by the text's own width at 0.1 per character, so that the label ends at the
    // frame.
    plot_ps(f.x0 - double(std::strlen(t)) * 0.1, f.y1 - i * dy, t);
  }
}

void line(const char* text) { plot_text_line(text); }
template <class... A>
void linef(const char* pair, A... args) {
  // The language is chosen before formatting, so both halves of a pair must hold the same
  // conversions in the same order as the arguments.
  char t[LINE];
  std::snprintf(t, sizeof t, lang_text(pair), args...);
  plot_text_line(t);
}

void parameter_lines(int k) {
  const problem_rec& p = *cur_problem;
  int names = 0;
  while (p.Par_Name && p.Par_Name[names]) ++names;
  // Two lists share the rows: parameters on the left, values of the varying parameter on the
  // right. The longer one sets the number of rows, so 2 parameters and 5 steps give 5 rows, the
  // last three blank on the left.
  const int steps = vary_on ? vary_count : 1;
  for (int i = 0; i < names || i < steps; ++i) {
    char t[LINE] = "";
    if (i < names) {
      // Being varied goes before being the argument: a parameter that is both is shown as VARYING.
      // Neither has one single value to print.
      if (vary_on && i == vary_par) std::snprintf(t, sizeof t, "%s is VARYING.", p.Par_Name[i]);
      else if (k == INV_EIGENS && i == p.varparnum) std::snprintf(t, sizeof t, "%s is ARGUMENT.", p.Par_Name[i]);
      else picture_parameter_line(t, sizeof t, p.Par_Name[i], p.Par_Value[i]);
    }
    std::string s = t;
    // Pads the left part to 22 characters so the right column lines up; a longer left part is not
    // cut and pushes the value to the right.
    if (s.size() < 22) s.resize(22, ' ');
    // Steps that were not completed get no value, but their row number stays i + 1, so the numbers
    // may have gaps.
    if (vary_on && i < vary_count && vary_done[i]) {
      picture_vary_line(t, sizeof t, i + 1, vary_values[i]);
      s += t;
    }
    line(s.c_str());
  }
}

void rhs_lines(int k) {
  const problem_rec& p = *cur_problem;
  line(lang_text("RHS PARAMETERS := \0Параметры правой части"_cp));
  char t[LINE];
  for (int i = 0; i < p.nstsv; ++i) {
    char label[16];
    std::snprintf(label, sizeof label, "Fampl[%d] = ", i + 1);
    picture_figure_line(t, sizeof t, label, p.fampl[i]);
    line(t);
  }
  picture_figure_line(t, sizeof t, "Fmult    = ", p.Fmult);
  line(t);
  // These cases are described by frequency and phase, and the return leaves out the variant number
  // and the Tick values.
  if (k == INV_HARMONICS || p.rhsvar == 9) {
    picture_figure_line(t, sizeof t, "Fomega   = ", p.Fomega);
    line(t);
    picture_figure_line(t, sizeof t, "Fphase   = ", p.Fphase);
    line(t);
    return;
  }
  std::snprintf(t, sizeof t, "RHS %s %d. %s", lang_text("Variant No.\0Вариант No."_cp), p.rhsvar,
                p.rhsvar == 0 ? "ZERO" : " ");
  line(t);
  if (p.rhsvar != 0) {
    linef("Tick1 = %g\0Tick1 = %g"_cp, p.Tick1);
    linef("Tick2 = %g\0Tick2 = %g"_cp, p.Tick2);
    linef("Tick3 = %g\0Tick3 = %g"_cp, p.Tick3);
  }
}

void text_column(int k, const std::vector<std::string>& labels) {
  const problem_rec& p = *cur_problem;
  line(lang_text(" VIBE  Study of Linear Vibrations\0 VIBE  Изучение линейных колебаний"_cp));
  line(lang_text("STUDY  LINEAR  VIBRATIONS.\0Изучение линейных колебаний."_cp));
  // Indexed by the investigation number, so k must be 1 to 3; entry 0 only fills the place of
  // "none".
  static const char* const names[4] = {nullptr, " EIGEN VALUE\0 Спектральная"_cp,
                                       " HARMONIC \0 Гармоническая"_cp, " DYNAMIC  \0 Динамическая"_cp};
  linef(" * %s Problem. \0 * %s задача. "_cp, lang_text(names[k]));
  char date[16], now[16];
  date_now(date);
  time_now(now);
  linef("Date is <%s>.\0 Дата : <%s>."_cp, date);
  linef("Time is <%s>.\0 Время: <%s>."_cp, now);
  line(lang_text("Problem Name is \0Имя задачи: "_cp));
  linef("<%s>\0<%s>"_cp, p.Problem_Name ? p.Problem_Name : "");
  linef("Friction is %s.  %d Freedom Degrees.\0Трение %s.  %d степеней свободы."_cp,
        lang_text(p.friction ? "ON\0ВКЛ"_cp : "OFF\0ВЫКЛ"_cp), int(p.nstsv));
  std::string head = lang_text("Problem parameters: \0Параметры задачи: "_cp);
  if (vary_on) {
    char t[LINE];
    std::snprintf(t, sizeof t, lang_text("  Values of %s\0  Значения %s"_cp), p.Par_Name[vary_par]);
    head += t;
  }
  line(head.c_str());
  parameter_lines(k);
  if (k != INV_EIGENS) rhs_lines(k);
  line(" ");
  // The labels come last and in drawing order, one per curve. A label carries no curve set, so
  // with several sets the same one appears once for each.
  for (const std::string& l : labels) line(l.c_str());
}

// Searches in a fixed order: if both Eigens and Dynamics have results, Eigens is taken. 0 means
// that none is ready.
int first_with_results() {
  for (int k : {INV_EIGENS, INV_HARMONICS, INV_DYNAMICS})
    if (cur_problem->results_ready[k]) return k;
  return 0;
}

// -> false when the file could not be completed (the old one stays).
bool write_file(int k, const char* name) {
  progress(lang_text("Scaling...\0Масштабирование..."_cp));
  // The first of two passes over the curves only feeds the scale. It has to be complete before
  // plot_digits and any drawing, because the limits depend on all the curves; only the first curve
  // passes 1 to plot_scale.
  bool first = true;
  results_each_curve(k, [&](int n, const double* x, const double* y, const char*, int, int) {
    plot_scale(first ? 1 : 0, n, x, y);
    first = false;
  });
  progress(lang_text("Build Grid...\0Сетка..."_cp));
  plot_ctx->ticks_ok = int16_t(plot_digits(0) == 0);
  if (plot_start(name, 0) != 0) {
    progress("Fatal ERROR in plot_start !");
    static const char* const ok[] = {" OK ", nullptr};
    menu_simple(progress_win, 0, 40, ok, 1);
    return true;  // said in the save window
  }
  progress(lang_text("Writing Frame...\0Рамка..."_cp));
  plot_page_frame();
  progress(lang_text("Grid & Digits...\0Сетка и цифры..."_cp));
  if (plot_ctx->x_count > 0 && plot_ctx->y_count > 0) grid_and_digits();
  plot_sp(plot_rec.pen + 1);
  std::vector<std::string> labels;
  // The second pass goes through the same curves in the same order and collects their labels for
  // text_column. The arrays are used inside the call only, since polar results are turned back
  // after it.
  results_each_curve(k, [&](int n, const double* x, const double* y, const char* label, int i, int part) {
    char t[LINE];
    std::snprintf(t, sizeof t, part == 0 ? "Y[%d].RE" : "Y[%d].IM", i + 1);
    progress(t);
    plot_polyline(n, x, y);
    std::snprintf(t, sizeof t, lang_text(label), i + 1);
    labels.push_back(t);
  });
  // For a phase picture results_argument_name returns a pointer into arg, so the buffer must live
  // until the title is formatted.
  char arg[16], title[LINE * 2];
  std::snprintf(title, sizeof title, "%s = F (%s).", results_function_name(k),
                results_argument_name(k, arg));
  // The title starts one cell in from the left edge. Without a grid the count is taken as 1, which
  // avoids a division by zero.
  const double dx = PLOT_AREA_W / (plot_ctx->x_count > 0 ? plot_ctx->x_count : 1);
  plot_ps(plot_rec.x0 + dx, plot_rec.y1 + 0.25, title);
  plot_sp(plot_rec.pen + 1);
  plot_sp(14);
  text_column(k, labels);
  if (plot_stop() != 0) return false;
  progress(lang_text("Done !\0Готово !"_cp));
  time_wait(100);
  return true;
}
}  // namespace

// The file name is asked for before the number of points is looked at, and cancelling that
// question ends the action with nothing written or listed.
int plot_save_item(menu_rec*) {
  const int k = first_with_results();
  if (k == 0) {
    msg_box(lang_text(" * Message * \0 Сообщение"_cp),
            lang_text(" No Graphics Available.\0 Задача еще не решена."_cp));
    return 256;
  }
  const char* chosen = get_file_name("*.PLO", 1);
  if (!chosen) return 256;
  const std::string name = file_sys_path(chosen);
  if (cur_problem->points[k] < 2) {  // as the picture does: the single point's listing
    solution_list(k);
    return 256;
  }
  progress_win = w_open(9, 15, 11, 66, lang_text("Save in PLOT Format\0Запись в формате PLOT"_cp));
  if (progress_win > 0) w_show(progress_win);
  const bool written = write_file(k, name.c_str());
  if (progress_win > 0) w_close(progress_win);
  // Back to "no window", so that a later progress() cannot write to a closed one.
  progress_win = -1;
  if (!written)
    msg_box(lang_text("Error\0Ошибка"_cp),
            lang_text("The file is not written; an old one is kept.\0"
                      "Файл не записан; старый файл цел."_cp));
  return 256;
}
