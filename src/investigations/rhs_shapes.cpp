// The forcing shapes of the Dynamics, one picture per shape number.
#include <cstdio>
#include <cstring>

#include "graphics/plot.h"
#include "investigations/results_display.h"
#include "numeric/integrator.h"
#include "numeric/work_memory.h"
#include "problem/problem.h"
#include "tui/core.h"

// Text for the title panel; while it is null, fixed_texts writes nothing there.
const char* inv_credits = nullptr;

namespace {
constexpr int SAMPLES = 101;

// " Tick1 = %10.4lf" is one character wider than the side column: the
// leading blank gives way first, then the fixed width for %g.
void tick_line(char* line, int i, double value, int columns) {
  std::snprintf(line, 80, " Tick%d = %10.4lf", i + 1, value);
  if (int(std::strlen(line)) <= columns) return;
  std::snprintf(line, 80, "Tick%d = %10.4lf", i + 1, value);
  if (int(std::strlen(line)) <= columns) return;
  // The length of this last form is not checked. With a value of 12.5 the three forms take 19, 18
  // and 12 characters, so a column of 17 ends up here with "Tick1 = 12.5".
  std::snprintf(line, 80, "Tick%d = %g", i + 1, value);
}

void fixed_texts(char* line) {
  const problem_rec& p = *cur_problem;
  plot_select_panel(PANEL_SCREEN, 1,
                    lang_text(" STUDY  LINEAR VIBRATIONS \0 Изучение линейных колебаний"_cp));
  plot_select_panel(PANEL_PLOT, 1, " ");
  plot_select_panel(PANEL_XDIGITS, 1, nullptr);
  plot_select_panel(PANEL_YDIGITS, 1, nullptr);
  PlotPanel& side = plot_ctx->panels[PANEL_SIDE];
  // The tick lines move the panel's text position, so it is kept here and put back after the loop.
  const int16_t x0 = side.text_x, y0 = side.text_y;
  plot_select_panel(PANEL_SIDE, 1, nullptr);
  side.text_x = 0;
  const double ticks[3] = {p.Tick1, p.Tick2, p.Tick3};
  // Both edges belong to the panel, hence the + 1: edges 0 and 143 with characters 8 wide give 18
  // columns. A partial column is dropped.
  const int columns = (side.right - side.left + 1) / plot_ctx->ch_width;
  for (int i = 0; i < 3; ++i) {
    tick_line(line, i, ticks[i], columns);
    plot_select_panel(PANEL_SIDE, 0, line);
    side.text_y = int16_t(side.text_y + plot_ctx->ch_height);
  }
  side.text_x = x0;
  side.text_y = y0;
  plot_panel_message(PANEL_PRODUCT, "  VIBE");
  plot_panel_message(PANEL_MESSAGE, " O K");
  if (inv_credits) plot_panel_message(PANEL_TITLE, lang_text(inv_credits));
  plot_panel_message(PANEL_PROBLEM, p.Stud_Name);
  plot_panel_message(PANEL_STATUS, lang_text(" * Right Hand Side Functions of Dynamic Problem * \0"
                                             " * Правые части для уравнений динамической задачи"_cp));
  plot_panel_message(PANEL_PROMPT,
                     lang_text("Any Key-Next; Esc-Abort\0Esc-Выход; пробел-след."_cp));
}

// The window of the shape, widened by a tenth of its size on every side.
void widen_window() {
  PlotContext& c = *plot_ctx;
  // Both margins are taken before an edge moves, so the sides grow equally: 0..10 becomes -1..11.
  const double dx = (c.xmax - c.xmin) / 10, dy = (c.ymax - c.ymin) / 10;
  c.xmin -= dx;
  c.xmax += dx;
  c.ymin -= dy;
  c.ymax += dy;
}
}  // namespace

int rhs_shapes_show() {
  problem_rec& p = *cur_problem;
  auto* line = static_cast<char*>(num_alloc(80, 1));
  auto* t = static_cast<double*>(num_alloc(SAMPLES, sizeof(double)));
  auto* h = static_cast<double*>(num_alloc(SAMPLES, sizeof(double)));
  problem_fill_dyn_system();
  graphics_enter(18);
  fixed_texts(line);
  // The picture runs past the last tick: Tick3 = 10 gives a span of 14, sampled every 0.14 from 0
  // to 14 inclusive.
  const double span = p.Tick3 * 1.4;
  const int16_t saved = p.rhsvar;
  for (int16_t shape = 0; shape <= 9; ++shape) {
    // The record carries the shape number while its picture is drawn; the user's own choice is put
    // back after the loop, also when Esc ends it early.
    p.rhsvar = shape;
    for (int j = 0; j < SAMPLES; ++j) {
      t[j] = j * (span / 100);
      h[j] = dyn_forcing(dyn_system, shape, t[j]);
    }
    plot_scale(1, SAMPLES, t, h);
    // Widening works on the bounds already in plot_ctx, so it has to follow the scaling of this
    // shape's samples.
    widen_window();
    std::snprintf(line, 80, " H = H ( T ). %s <%d>.",
                  lang_text("Variant No. \0Вариант номер"_cp), shape);
    plot_ctx->arg_name = nullptr;
    // The plot keeps a pointer to the buffer, not to a literal, so the text must stay unchanged
    // until the picture is finished.
    plot_ctx->fun_name = line;
    const int ticks_ok = plot_digits(0) == 0;
    plot_select_panel(PANEL_PLOT, 1, nullptr);
    plot_curve(SAMPLES, t, h);
    // The second digits call is made only if the first returned 0, and after the curve is drawn.
    if (ticks_ok) plot_digits(1);
    if (plot_pause() == 27) break;
  }
  p.rhsvar = saved;
  num_free(t);
  num_free(h);
  num_free(line);
  graphics_leave();
  return 0;
}

int rhs_shapes_item(menu_rec*) {
  rhs_shapes_show();
  return 256;
}
