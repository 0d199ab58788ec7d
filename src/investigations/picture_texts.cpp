// The fixed texts and the side column of a result picture.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/plot.h"
#include "platform/platform.h"
#include "investigations/picture_texts.h"
#include "investigations/results_display.h"
#include "problem/problem.h"
#include "problem/vary.h"
#include "tui/core.h"
#include "tui/row_text.h"

namespace {
// Today's date as "MM/DD/YY" with zeros for blanks.
void date_now(char* buffer) {
  const PlatDateTime now = plat_now();
  // The 16 repeats the size of the caller's buffer, which can't be seen through the pointer, so
  // the two must change together.
  std::snprintf(buffer, 16, "%02d/%02d/%02d", now.month, now.day, now.year % 100);
}

constexpr int LINE = 80;
// Set at the end of picture_side_texts and moved on by picture_side_more, so the texts must be
// drawn before any extra line.
int16_t side_next_y = 0;  // where a line added after the side texts goes

// The characters a line of the side column holds.
int side_columns() {
  const PlotPanel& p = plot_ctx->panels[PANEL_SIDE];
  // Both edges belong to the panel, hence the + 1; a partly fitting character is not counted.
  return (p.right - p.left + 1) / plot_ctx->ch_width;
}

// Writes one line of the side column, under the one before.
void side_line(const char* text) {
  PlotPanel& p = plot_ctx->panels[PANEL_SIDE];
  plot_select_panel(PANEL_SIDE, 0, text);
  p.text_y = int16_t(p.text_y + plot_ctx->ch_height);
}

// The list ends at a null or empty name. A parameter that is both varied and the Eigens argument
// is listed as varying, since that test comes first.
void parameter_lines(int k) {
  const problem_rec& pr = *cur_problem;
  char line[LINE];
  for (int i = 0; pr.Par_Name && pr.Par_Name[i] && *pr.Par_Name[i]; ++i) {
    const char* name = pr.Par_Name[i];
    if (vary_on && i == vary_par)
      std::snprintf(line, LINE, lang_text("%s is VARYING.\0Варьируется <%s>"_cp), name);
    else if (k == INV_EIGENS && i == pr.varparnum)
      std::snprintf(line, LINE, lang_text("%s is ARGUMENT.\0Аргумент <%s>"_cp), name);
    else
      picture_parameter_line(line, LINE, name, pr.Par_Value[i], side_columns());
    side_line(line);
  }
}

void varying_lines(int k) {
  char line[LINE];
  side_line(" ");
  std::snprintf(line, LINE, "%s %s :", lang_text("Values of\0Значения п-ра"_cp),
                cur_problem->Par_Name[vary_par]);
  side_line(line);
  side_line(" ");
  const int sets = vary_begin(k, 0);
  // Sets that fail the check are skipped but keep their number: with the second of three failing,
  // the lines read 1/. and 3/.
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    if (!vary_set_ok()) continue;
    picture_vary_line(line, LINE, s + 1, cur_problem->Par_Value[vary_par]);
    side_line(line);
  }
  // Closes vary_begin after the last set; the loop has no early return that could miss it.
  vary_end();
}
}  // namespace

void picture_prompt() {
  if (!plot_skip_pauses) plot_panel_message(PANEL_PROMPT, lang_text(press_any_key));
}

void picture_parameter_line(char* line, int size, const char* name, double value, int columns) {
  RowText row = row_begin(line, size);
  row_add(row, "%s = ", name);
  // The number gets the columns left after the name, held to 6..13: with 16 columns and 9 used it
  // gets 7, with 10 columns it still gets 6 and runs past the edge. A count of zero or less means
  // no limit, so 13.
  const int width = columns > 0 ? std::clamp(columns - row.used, 6, 13) : 13;
  char number[16];
  number_fit(number, value, width, 6, false, 2);
  row_add(row, "%s", number);
}

void picture_vary_line(char* line, int size, int step, double value) {
  RowText row = row_begin(line, size);
  row_add(row, "%d/. ", step);
  row_number(row, 10, value, 4, false, 2);
}

// Uses the same number settings as picture_vary_line, so both kinds of line show values alike.
void picture_figure_line(char* line, int size, const char* label, double value) {
  RowText row = row_begin(line, size);
  row_add(row, "%s", label);
  row_number(row, 10, value, 4, false, 2);
}

void picture_fixed_texts(const char* title) {
  plot_select_panel(PANEL_SCREEN, 1, title);
  plot_panel_message(PANEL_PRODUCT, "  VIBE");
  plot_panel_message(PANEL_MESSAGE, " O K");
  plot_panel_message(PANEL_PROBLEM, cur_problem->Problem_Name);
  picture_prompt();
  plot_select_panel(PANEL_XDIGITS, 1, nullptr);
  plot_select_panel(PANEL_YDIGITS, 1, nullptr);
  plot_select_panel(PANEL_SIDE, 1, nullptr);
  plot_select_panel(PANEL_PLOT, 1, nullptr);
}

void picture_side_texts(int k) {
  PlotPanel& p = plot_ctx->panels[PANEL_SIDE];
  const int16_t x0 = p.text_x, y0 = p.text_y;
  plot_select_panel(PANEL_SIDE, 1, nullptr);
  p.text_x = 0;
  char line[LINE];
  const char* name = cur_problem->Problem_Name ? cur_problem->Problem_Name : "";
  const int len = int(std::strlen(name));
  if (len > 15) {
    // Two lines of 16: broken after the last word that fits, unless the rest
    // would then lose characters the fixed split shows.
    int first = 16, rest = 16;
    // Starting at 16 lets a word of exactly 16 characters fill the first line; stopping before 0
    // keeps a leading blank from making that line empty.
    for (int i = 16; i > 0; --i)
      if (name[i] == ' ') {
        // With 25 characters and the blank at 10, the remaining 14 fit, so it breaks there. With
        // 30, 19 would remain, so the 16/14 split stays. Above 32 the fixed split loses characters
        // too, so the word break wins.
        if (len - i - 1 <= 16 || len > 32) first = i, rest = i + 1;
        break;
      }
    std::snprintf(line, LINE, "%.*s", first, name);
    side_line(line);
    std::snprintf(line, LINE, "%.16s", name + rest);
    side_line(line);
  } else {
    side_line(name);
  }
  side_line(" ");
  char date[16];
  date_now(date);
  std::snprintf(line, LINE, "%s  <%8s>.", lang_text("Date\0Дата"_cp), date);
  side_line(line);
  char now[16];
  time_now(now);
  now[8] = '\0';  // up to the seconds
  std::snprintf(line, LINE, "%s <%8s>.", lang_text("Time \0Время"_cp), now);
  side_line(line);
  side_line(" ");
  side_line(lang_text("Parameters List :\0Список параметров :"_cp));
  side_line(" ");
  parameter_lines(k);
  if (vary_on) varying_lines(k);
  // Must be taken before the panel's own text position is put back below.
  side_next_y = p.text_y;
  p.text_x = x0;
  p.text_y = y0;
  plot_select_panel(PANEL_PLOT, 0, " ");
}

// Continues from the stored row and stores the next one, so repeated calls stack downwards while
// the panel's text position stays unchanged for others.
void picture_side_more(const char* line) {
  PlotPanel& p = plot_ctx->panels[PANEL_SIDE];
  const int16_t x0 = p.text_x, y0 = p.text_y;
  p.text_x = 0;
  p.text_y = side_next_y;
  side_line(line);
  side_next_y = p.text_y;
  p.text_x = x0;
  p.text_y = y0;
  plot_select_panel(PANEL_PLOT, 0, nullptr);
}
