// The result pictures: every chosen coordinate or mode of every completed
// curve set, against the argument or, for a phase picture, a coordinate.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/files.h"
#include "graphics/curve_legend.h"
#include "graphics/plot.h"
#include "graphics/screen_image.h"
#include "investigations/investigations.h"
#include "investigations/dyn_exact.h"
#include "investigations/picture_texts.h"
#include "investigations/resonance_report.h"
#include "investigations/results_display.h"
#include "problem/display_modes.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary.h"
#include "tui/core.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

// The range is chosen in solution_choice and corrected before use by results_show and picture_of:
// unless it is exactly one coordinate, its end is moved to nstsv. The starting 0..0 therefore
// draws everything.
int16_t sol_first = 0, sol_last = 0, sol_step = 0;

namespace {
// Longest single text with its ending zero. Buffers that take a second text behind the first are
// twice this size, as each part may use up to LINE - 1 characters.
constexpr int LINE = 80;

// Each field is a message pair and must go through lang_text before use. In first and second both
// halves hold one %d, filled with the number counted from 1.
struct Texts {
  const char* title;
  const char* function;
  const char* first;   // labels with the coordinate or mode number
  const char* second;
};
// By label kind: 1 Eigens, 2 Harmonics, 3 Dynamics, 4 Harmonics as modulus and argument.
const Texts texts[5] = {
    {},
    {" * FREE  VIBRATIONS * \0 * Собственные значения *"_cp,
     " Eigen Values \0 Собственные значения"_cp,
     " * EV NO %d. (Real  Part) *\0 * Собств.знач. %d (RE) *"_cp,
     " * EV NO %d. (Image Part) *\0 * Собств.знач. %d (IM) *"_cp},
    {" * HARMONIC  VIBRATIONS * \0 * Вынужденные колебания *"_cp,
     " (Complex Solution) \0 Амплитуда решения"_cp,
     " * X [ %d ]. (Real  Part) *\0 * X [ %d ]. (Действ. часть) *"_cp,
     " * X [ %d ]. (Image Part) *\0 * X [ %d ]. (Мнимая. часть) *"_cp},
    {" * DYNAMIC   PROBLEM * \0 * Динамическая задача *"_cp,
     " (Coordinates & Velocities) \0 (Координаты и скорости)"_cp,
     " * X [ %d ]. (Coordinate) *\0 * X [ %d ]. (Координата) *"_cp,
     " * V [ %d ]. (Velocity)   *\0 * V [ %d ]. (Скорость) *"_cp},
    {" * HARMONIC  VIBRATIONS * \0 * Вынужденные колебания *"_cp,
     " (Complex Solution) \0 Амплитуда решения"_cp,
     " * X [ %d ]. (ComplexABS) *\0 * X [ %d ]. (Модуль) *"_cp,
     " * X [ %d ]. (ComplexARG) *\0 * X [ %d ]. (Аргумент) *"_cp},
};

// The Harmonics title names what the picture shows, by display mode.
const char* const harmonic_titles[5] = {
    " * HARMONIC VIBRATIONS: Re and Im * \0 * Вынужденные колебания: Re и Im *"_cp,
    " * HARMONIC VIBRATIONS: Re * \0 * Вынужденные колебания: Re *"_cp,
    " * HARMONIC VIBRATIONS: Im * \0 * Вынужденные колебания: Im *"_cp,
    " * HARMONIC VIBRATIONS: |x| * \0 * Вынужденные колебания: |x| *"_cp,
    " * HARMONIC VIBRATIONS: arg * \0 * Вынужденные колебания: arg *"_cp,
};

// Only the Harmonics titles depend on the display mode. A mode outside 0..4 falls back to the
// general title of the label kind, so the table is not read past its end.
const char* picture_title(int k, int kind) {
  if (k == INV_HARMONICS && harm_mode >= 0 && harm_mode < 5)
    return lang_text(harmonic_titles[harm_mode]);
  return lang_text(texts[kind].title);
}

// Short names of the curves for the legend, by label kind and part.
const char* const legend_names[5][2] = {
    {},
    {"Freq %d\0Част %d"_cp, "Damp %d\0Зат %d"_cp},
    {"Re X%d\0Re X%d"_cp, "Im X%d\0Im X%d"_cp},
    {"X%d\0X%d"_cp, "V%d\0V%d"_cp},
    {"|X%d|\0|X%d|"_cp, "arg X%d\0arg X%d"_cp},
};

// One picture's settings and drawing state. kind equals k except for polar Harmonics, where it is
// 4 and picks the modulus and argument labels. picture_of and results_show fill the fields by
// position, so a field added or moved here must be matched in both.
struct Picture {
  int k;
  int kind;
  int points;
  bool polar;  // Harmonics modes 3 and 4
  int curve_color, highlight;
  bool first_curve = true;
  int curves = 0;  // drawn so far, for their styles
  std::vector<LegendEntry> legend;
};

// Whether result1 of coordinate i gets a curve: mode 2 leaves it out, and so does Harmonics mode
// 4. A coordinate that serves as the abscissa is not drawn against itself: dyn_arg = 2 skips i =
// 1, though its velocity may still be drawn.
bool first_drawn(const Picture& p, int i) {
  switch (p.k) {
    case INV_EIGENS: return eigen_mode != 2;
    case INV_HARMONICS: return harm_mode != 2 && harm_mode != 4;
    default: return dyn_mode != 2 && !(dyn_arg >= 1 && dyn_arg - 1 == i);
  }
}

// The same question for result2. Harmonics modes 1 and 3 show the first component alone, modes 2
// and 4 the second alone, and mode 0 shows both.
bool second_drawn(const Picture& p) {
  switch (p.k) {
    case INV_EIGENS: return eigen_mode != 1;
    case INV_HARMONICS: return harm_mode == 0 || harm_mode == 2 || harm_mode == 4;
    default: return dyn_mode != 1;
  }
}

// dyn_arg counts coordinates from 1, so 2 means result1[s][1]; 0 keeps the common argument array.
const double* abscissa(const Picture& p, int s) {
  if (p.k == INV_DYNAMICS && dyn_arg >= 1) return result1[s][dyn_arg - 1];
  return arg_array;
}

// (Re, Im) <-> (modulus, argument), in place.
void to_polar(int s, int i, int points) {
  // Both parts are read before either is overwritten. Re 3 and Im 4 become modulus 5 and argument
  // about 0.927. A second call without from_polar between would treat the modulus and argument as
  // Re and Im, so the two must alternate.
  for (int k = 0; k < points; ++k) {
    const double re = result1[s][i][k], im = result2[s][i][k];
    result1[s][i][k] = std::sqrt(re * re + im * im);
    result2[s][i][k] = std::atan2(im, re);
  }
}
void from_polar(int s, int i, int points) {
  // Undoes to_polar up to rounding: 5 and 0.927 give about 3 and 4 again.
  for (int k = 0; k < points; ++k) {
    const double m = result1[s][i][k], a = result2[s][i][k];
    result1[s][i][k] = m * std::cos(a);
    result2[s][i][k] = m * std::sin(a);
  }
}

// Feeds every curve that will be drawn to plot_scale, the very first one with 1. Polar results are
// converted before scaling, as the limits must be those of modulus and argument, and they are left
// converted: draw_pass must follow to turn them back.
void scale_pass(Picture& p) {
  const int sets = vary_begin(p.k, 0);
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    if (!vary_set_ok()) continue;
    for (int i = sol_first; i < sol_last; ++i) {
      if (p.polar) to_polar(s, i, p.points);
      const double* x = abscissa(p, s);
      if (first_drawn(p, i)) {
        plot_scale(p.first_curve ? 1 : 0, p.points, x, result1[s][i]);
        p.first_curve = false;
      }
      if (second_drawn(p)) {
        plot_scale(p.first_curve ? 1 : 0, p.points, x, result2[s][i]);
        p.first_curve = false;
      }
    }
  }
  vary_end();
}

// A run that overflowed leaves infinities or NaN in its results: no data
// window holds them, and the picture says so instead of drawing stray lines.
bool finite(const double* v, int points) {
  for (int k = 0; k < points; ++k)
    if (!std::isfinite(v[k])) return false;
  return true;
}

// Must run before scale_pass, so that infinite or NaN values do not reach the limits. A bad curve
// ends the loops through ok and not by a return, so vary_end is still called.
bool curves_finite(const Picture& p) {
  bool ok = true;
  const int sets = vary_begin(p.k, 0);
  for (int s = 0; s < sets && ok; ++s) {
    cur_set = int16_t(s);
    if (!vary_set_ok()) continue;
    // The abscissa is tested apart from the curves: in a phase picture it is a computed coordinate
    // that first_drawn leaves out.
    ok = finite(abscissa(p, s), p.points);
    for (int i = sol_first; i < sol_last && ok; ++i)
      ok = (!first_drawn(p, i) || finite(result1[s][i], p.points)) &&
           (!second_drawn(p) || finite(result2[s][i], p.points));
  }
  vary_end();
  return ok;
}

// Borrows the plot panel's text position for three centred lines and puts it back, so later
// messages in that panel appear where they did before.
void say_overflowed() {
  static const char* const lines[3] = {
      "No curves: the solution overflowed,\0Кривых нет: решение переполнилось,"_cp,
      "its values grew past the largest number.\0его значения превысили наибольшее число."_cp,
      "A shorter time range shows the growth.\0Рост виден на более коротком интервале."_cp};
  PlotPanel& panel = plot_ctx->panels[PANEL_PLOT];
  const int16_t x0 = panel.text_x, y0 = panel.text_y;
  panel.text_x = int16_t(2 * plot_ctx->ch_width);
  // Starts three character heights above the middle and moves down two per line: a panel 200 high
  // with characters of 10 gets its lines at 70, 90 and 110.
  panel.text_y = int16_t((panel.bottom - panel.top) / 2 - 3 * plot_ctx->ch_height);
  for (const char* line : lines) {
    plot_select_panel(PANEL_PLOT, 0, lang_text(line));
    panel.text_y = int16_t(panel.text_y + 2 * plot_ctx->ch_height);
  }
  panel.text_x = x0;
  panel.text_y = y0;
}

// Curve i (coordinate or mode) part `part` of the curve set drawn as the
// `set_no`th, in its own style, named in the legend.
void draw_curve(Picture& p, const double* x, const double* y, const char* label, int i, int part,
                int set_no) {
  // Both parts of one coordinate share a family number, and different sets get different ones.
  // With three coordinates drawn, i = 2 of the second drawn set gives 1 * 3 + 2 = 5.
  const int family = set_no * (sol_last - sol_first) + (i - sol_first);
  const CurveStyle style = curve_style(family, part, p.curves++);
  char name[LINE];
  std::snprintf(name, sizeof name, lang_text(legend_names[p.kind][part]), i + 1);
  std::string entry = name;
  // With a varying parameter the same coordinate appears once per set, and only this addition
  // tells the entries apart.
  if (vary_on) entry += std::string(" ") + vary_short_label();
  p.legend.push_back({style, entry});
  curve_style_use(style);
  p.curve_color = style.color;
  // With pauses each curve is drawn twice: highlighted while its label stands in the status panel,
  // then in its own colour after the key.
  const bool paused = sol_step == 1;
  if (paused) plot_panel_colors[PANEL_PLOT][1] = int16_t(p.highlight);
  plot_curve(p.points, x, y);
  if (!paused) return;
  char text[LINE * 2];
  std::snprintf(text, LINE, lang_text(label), i + 1);
  if (vary_on) std::snprintf(text + std::strlen(text), LINE, "%s", vary_label2());
  plot_panel_message(PANEL_STATUS, text);
  picture_prompt();
  if (plot_pause() == 27) sol_step = 0;  // no more pauses until the next choice
  // Also reached after Esc, so the curve on which the user stopped the pauses does not stay
  // highlighted.
  plot_panel_colors[PANEL_PLOT][1] = int16_t(p.curve_color);
  plot_curve(p.points, x, y);
}

// Draws all curves and rebuilds the legend. The counter and the legend start afresh, so a redraw
// gives each curve the same style and no double entries. In polar modes the results must be
// converted on entry, and they are Re and Im again on return.
void draw_pass(Picture& p) {
  const Texts& t = texts[p.kind];
  p.curves = 0;
  p.legend.clear();
  const int sets = vary_begin(p.k, 0);
  int set_no = 0;
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    if (!vary_set_ok()) continue;
    for (int i = sol_first; i < sol_last; ++i) {
      const double* x = abscissa(p, s);
      if (first_drawn(p, i)) draw_curve(p, x, result1[s][i], t.first, i, 0, set_no);
      if (second_drawn(p)) draw_curve(p, x, result2[s][i], t.second, i, 1, set_no);
      // Turned back only after both parts are drawn, since each conversion changes result1 and
      // result2 together.
      if (p.polar) from_polar(s, i, p.points);
    }
    // Counts drawn sets only: if sets 0 and 2 are completed they get the numbers 0 and 1, and the
    // curve families stay without gaps.
    ++set_no;
  }
  vary_end();
  curve_style_reset();
}

// Only a phase picture writes to the buffer, which must hold 16 characters and outlive the use of
// the result: the pointer returned is then the buffer itself.
const char* argument_name(int k, char* buffer) {
  if (k == INV_EIGENS) return cur_problem->Par_Name[cur_problem->varparnum];
  if (k == INV_HARMONICS) return lang_text("External FREQUENCY\0Частота"_cp);
  if (dyn_arg >= 1) {
    std::snprintf(buffer, 16, " X[%1d] ", dyn_arg);
    return buffer;
  }
  return lang_text(" TIME \0Время"_cp);
}

// The final pause's hints in the status panel (it holds 52 characters
// after the friction note): the keys of the exact solution, the export and
// the legend.
const char* const exact_hint =
    " *FINAL PAUSE* E-Exact F2 L-Legend\0 * Пауза * E-точное F2-PNG L-легенда"_cp;
const char* const final_hint =
    " * FINAL PAUSE * F2-PNG L-Legend\0 * Последняя пауза * F2-PNG L-легенда"_cp;
const char* const exact_shown_hint =
    " Dotted: exact * FINAL PAUSE *\0 Пунктир: точное * Последняя пауза *"_cp;

// L, and the letter on the same key of a Russian layout.
bool legend_key(int key) { return key == 'l' || key == 'L' || key == 0xA4 || key == 0x84; }

// The picture of the final pause, for its redraws and the export.
Picture* shown = nullptr;
// legend_shown is set anew by results_show for each picture and switched by the L key; exact_shown
// is cleared at the start of each final pause. redraw_plot reads exact_shown to bring the overlay
// back.
bool legend_shown = false, exact_shown = false;

// Harmonics as modulus and argument once more: the draw pass turns them back.
void polar_again(const Picture& p) {
  // Call it just once before each further draw_pass, over the same sets and range. Without it
  // from_polar would be applied to Re and Im values and would spoil the stored results.
  const int sets = vary_begin(p.k, 0);
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    if (vary_set_ok())
      for (int i = sol_first; i < sol_last; ++i) to_polar(s, i, p.points);
  }
  vary_end();
}

// The plot area drawn again: its grid, the curves without pauses, the exact
// overlay when it was asked for, and the legend when wanted.
void redraw_plot(Picture& p, bool legend) {
  // Order matters here: the curves go over the grid, the exact overlay over the curves, and the
  // legend on top of all.
  plot_select_panel(PANEL_PLOT, 1, nullptr);
  plot_digits(1);
  if (p.polar) polar_again(p);
  // draw_curve would stop at every curve again if sol_step were 1. The user's choice is put back
  // afterwards for the next picture.
  const int16_t step = sol_step;
  sol_step = 0;
  draw_pass(p);
  sol_step = step;
  if (exact_shown) dyn_exact_overlay();
  if (legend) legend_draw(p.legend);
}

// An exported picture always names its curves: a hidden legend is drawn for
// the export and taken away again after it.
void legend_for_export(int before) {
  // A nonzero `before` is the call ahead of the export, zero the one after it. Nothing is done
  // when the legend is already on the screen, as it would otherwise be wiped from the user's
  // picture.
  if (!shown || legend_shown) return;
  if (before) legend_draw(shown->legend);
  else redraw_plot(*shown, false);
}

// exact: the Dynamics curves were drawn, so the exact ones can go over them.
void final_pause(Picture& p, const std::string& file, bool exact) {
  const int k = p.k;
  char message[LINE * 2];
  std::snprintf(message, LINE, lang_text(" Friction is <%s>.\0 Трение <%s>."_cp),
                lang_text(cur_problem->friction ? "ON\0ВКЛ"_cp : "OFF\0ВЫКЛ"_cp));
  // The image is saved before the status message and the prompt of this pause are written, so
  // neither appears in the file. The friction text is dropped in this case.
  if (!file.empty()) {
    screen_image_save(file.c_str());
    plot_select_panel(PANEL_PLOT, 0, " ");
    message[0] = '\0';
  }
  // A flat curve explained: the range misses every eigen frequency.
  const bool note = k == INV_HARMONICS && resonance_status_note(message, LINE);
  // Length of the part that stays. Hints are written from this place on, so the text shown after
  // the exact overlay replaces the first hint and keeps what stands before it. A resonance note
  // takes the friction text's place and gets no hint behind it. It is computed from Re and Im,
  // which draw_pass has restored by now.
  const std::size_t plain = std::strlen(message);
  // A picture drawn for a file has no pause to name.
  const bool pauses = !plot_skip_pauses;
  if (pauses && k == INV_DYNAMICS && exact)
    std::snprintf(message + plain, LINE, "%s", lang_text(exact_hint));
  else if (pauses && !note)
    std::snprintf(message + plain, LINE, "%s", lang_text(final_hint));
  plot_panel_message(PANEL_STATUS, message);
  picture_prompt();
  // The export hook reaches the picture through this pointer, which refers to the caller's local
  // variable. Both are therefore cleared before returning.
  shown = &p;
  exact_shown = false;
  plot_export_hook = legend_for_export;
  // L switches the legend as often as wanted and the exact key works once, for Dynamics only; any
  // other key ends the pause. If no curves were drawn, these two keys end it as well.
  for (;;) {
    const int key = plot_pause();
    if (legend_key(key) && exact) {
      legend_shown = !legend_shown;
      redraw_plot(p, legend_shown);
    } else if (dyn_exact_key(key) && k == INV_DYNAMICS && exact && !exact_shown) {
      exact_shown = true;
      dyn_exact_overlay();
      // Drawn once more because the overlay may have crossed it.
      if (legend_shown) legend_draw(p.legend);
      std::snprintf(message + plain, LINE, "%s", lang_text(exact_shown_hint));
      plot_panel_message(PANEL_STATUS, message);
    } else {
      break;
    }
  }
  plot_export_hook = nullptr;
  shown = nullptr;
}

// Also corrects the global range for the current problem. With nstsv = 3, 0..0 becomes 0..3 and
// 1..2 stays. An old 2..3 in a problem with nstsv = 1 becomes 0..1.
Picture picture_of(int k) {
  const problem_rec& pr = *cur_problem;
  Picture p{k, k, pr.points[k], false, 0, 0, true, 0, {}};
  if (k == INV_HARMONICS && harm_mode > 2) p.kind = 4, p.polar = true;
  if (sol_first < 0 || sol_first >= pr.nstsv) sol_first = 0;
  if (sol_last != sol_first + 1) sol_last = int16_t(pr.nstsv);
  return p;
}
}  // namespace

// Goes through the curves in the order of draw_pass, without graphics. Polar results are converted
// for one coordinate at a time, so a visitor sees them converted only during its call and must not
// keep the pointers for later. An unknown k visits nothing.
void results_each_curve(int k, const CurveVisitor& visit) {
  if (k < INV_EIGENS || k > INV_DYNAMICS) return;
  const Picture p = picture_of(k);
  const Texts& t = texts[p.kind];
  const int sets = vary_begin(p.k, 0);
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    if (!vary_set_ok()) continue;
    for (int i = sol_first; i < sol_last; ++i) {
      if (p.polar) to_polar(s, i, p.points);
      const double* x = abscissa(p, s);
      if (first_drawn(p, i)) visit(p.points, x, result1[s][i], t.first, i, 0);
      if (second_drawn(p)) visit(p.points, x, result2[s][i], t.second, i, 1);
      if (p.polar) from_polar(s, i, p.points);
    }
  }
  vary_end();
}

const char* results_argument_name(int k, char* buffer) { return argument_name(k, buffer); }
// Goes through picture_of to get the label kind, and so may also correct the drawn range.
const char* results_function_name(int k) { return lang_text(texts[picture_of(k).kind].function); }

// Questions and checks come first, then the scaling, and only then graphics mode, so message boxes
// and listings appear on the text screen. Once scale_pass has converted polar results, draw_pass
// must run, and both depend on the same drawable flag.
int results_show(int k, int save) {
  if (k < INV_EIGENS || k > INV_DYNAMICS) return 0;
  problem_rec& pr = *cur_problem;
  if (!pr.results_ready[k]) {
    msg_box(lang_text(" * Message * \0 Сообщение"_cp),
            lang_text(" No Graphics Available.\0 Задача еще не решена."_cp));
    return 0;
  }
  std::string file;
  // Cancelling the name leaves `file` empty: the picture is still shown, just not saved.
  if (save) {
    const char* name = get_file_name("*.SCR", 1);
    if (name) file = name;
  }
  if (pr.points[k] <= 1) {
    solution_list(k);
    return 0;
  }
  const int n = pr.nstsv;
  Picture p{k, k, pr.points[k], false, 0, 0, true, 0, {}};
  if (k == INV_HARMONICS && harm_mode > 2) p.kind = 4, p.polar = true;
  if (sol_first < 0 || sol_first >= n) sol_first = 0;
  if (sol_last != sol_first + 1) sol_last = int16_t(n);
  const bool drawable = curves_finite(p);
  if (drawable) scale_pass(p);
  // The digits are worked out here, after scaling, but drawn only once the graphics screen and its
  // fixed texts are there. ticks_ok carries the outcome across.
  const int ticks_ok = drawable && plot_digits(0) == 0;
  graphics_enter(18);
  p.curve_color = plot_panel_colors[PANEL_PLOT][1];
  p.highlight = colour_switch ? PLOT_HIGHLIGHT_COLOR : PLOT_HIGHLIGHT_MONO;
  picture_fixed_texts(picture_title(p.k, p.kind));
  picture_side_texts(k);
  char name[16];
  plot_ctx->arg_name = argument_name(k, name);
  plot_ctx->fun_name = lang_text(texts[p.kind].function);
  if (ticks_ok) plot_digits(1);
  legend_shown = plot_legend_on != 0 || plot_skip_pauses != 0;  // batch pictures carry it
  if (drawable) {
    draw_pass(p);
    if (legend_shown) legend_draw(p.legend);
  } else {
    say_overflowed();
  }
  // drawable tells the pause whether there are curves that the legend and the exact overlay can go
  // with.
  final_pause(p, file, drawable);
  graphics_leave();
  return 0;
}

// Sets the range and the pause flag for later pictures. If the window cannot be opened, the former
// choice stays.
int solution_choice() {
  const int n = cur_problem->nstsv;
  static const char* const numbers[] = {" 1 ", " 2 ", " 3 "};
  const char* choices[NMAX + 2] = {lang_text("ALL\0ВСЕ"_cp)};
  // There are labels for three coordinates only, so nstsv must not exceed 3.
  for (int i = 0; i < n; ++i) choices[i + 1] = numbers[i];
  choices[n + 1] = nullptr;
  const char* pauses = lang_text("Wanna see pictures with Pauses ?\0Просмотр решений с Паузами ?"_cp);
  // The window is as wide as the menu or the pause question, whichever is longer. With n = 3 the
  // menu needs 16 and the English question 32, so c = (78 - 32) / 2 = 23 and the window spans
  // columns 23 to 57.
  int e = 4 * n + 4;
  if (int(std::strlen(pauses)) > e) e = int(std::strlen(pauses));
  const int c = (78 - e) / 2;
  const int win = w_open(6, c, 12, c + e + 2, lang_text("Choice\0Выбор"_cp));
  if (win < 0) return 0;
  w_text_win(win, 1, 1, lang_text("Wanna see solution number :\0Смотреть решение номер :"_cp));
  const int i = menu_simple(win, 2, 1, choices, 1);
  // Entry 0 is ALL, so entry i stands for coordinate i - 1: choosing " 2 " gives the range 1..2. A
  // negative answer counts as ALL.
  if (i > 0) {
    sol_first = int16_t(i - 1);
    sol_last = int16_t(i);
  } else {
    sol_first = 0;
    sol_last = int16_t(n);
  }
  // For a single coordinate without friction the question is left out, and sol_step keeps its
  // former value.
  if (i <= 0 || cur_problem->friction != 0) {
    w_text_win(win, 2, 1, pauses);
    const char* answers[] = {lang_text(" No \0 Нет"_cp), lang_text(" Yes \0 Да  "_cp), nullptr};
    sol_step = menu_simple(win, 3, 1, answers, 1) == 1 ? 1 : 0;
  }
  w_close(win);
  return 0;
}
