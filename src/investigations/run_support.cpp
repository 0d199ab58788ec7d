/*
 * Gives a run its argument range, its progress bar and its warnings, and lets the same calls serve
 * the screen and the batch. inv_batch decides the route: windows and questions on the screen, or
 * lines on standard error with no waiting. The once-only flags and the list of told texts last
 * between calls, so run_warnings_reset belongs at the start of a run and run_block_reset around a
 * whole block run. While run_block is on, run_range takes its numbers from there instead of from
 * the problem record.
 */
#include "investigations/run_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "investigations/investigations.h"
#include "music/music.h"
#include "numeric/eigen_solver.h"
#include "numeric/work_memory.h"
#include "platform/cp866.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "tui/core.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

int16_t inv_batch = 0;

namespace {
// The numeric library's work memory comes from the counted allocator, so
// that the count of blocks left behind stays exact.
void kz_release(void* block) { kz_free(block); }
void kz_before_exit() {
  if (auto hook = kz_fatal_hook) {
    // Cleared before the call, so a fatal exit raised inside the hook cannot enter it again.
    kz_fatal_hook = nullptr;
    hook();
  }
}
// The variable exists for its initialiser, which installs the allocator during static
// initialisation; the comma expression supplies the bool.
const bool numeric_uses_kz = (num_set_allocator({kz_alloc, kz_release, kz_before_exit}), true);
}  // namespace

namespace {
constexpr int BAR_CELLS = 50;
// The window 9..11 has one interior row: the bar lives there.
constexpr int BAR_ROW = 0;

// The warnings a block run has told already.
std::vector<std::string> told;

void to_stderr(const char* text) {
  if (run_block.on) {
    // Texts are compared by content, so a warning with another number in it, such as a new omega,
    // is still printed. Outside a block run repeats are not held back.
    if (std::find(told.begin(), told.end(), text) != told.end()) return;
    told.emplace_back(text);
  }
  std::fprintf(stderr, "vibe: warning: %s\n", cp866::text_to_utf8(text).c_str());
}
}  // namespace

RunBlock run_block;

void run_block_reset() {
  run_block = RunBlock{};
  told.clear();
}

int progress_open(const char* label) {
  // Handle 0 makes the other progress functions do nothing, so callers need no batch test of their
  // own.
  if (inv_batch) return 0;
  const int win = w_open_ex(9, 15, 11, 66, label, 6, -1, -1);
  return win > 0 ? win : 0;
}

void progress_point(int win, int k, int points, bool blanks) {
  if (win <= 0 || points <= 0) return;
  // Integer division lets each point end where the next begins, so no cell is skipped or filled
  // twice: 3 points fill 0..15, 16..32 and 33..49. With 100 points, point 0 fills nothing and
  // point 1 fills cell 0.
  int from = BAR_CELLS * k / points;
  if (from < 0) from = 0;
  const int to = BAR_CELLS * (k + 1) / points;
  const int attr = col_bg * col_red;
  for (int c = from; c < to; ++c) {
    if (blanks) {
      w_text_win_attr(win, BAR_ROW, c, " ", attr);
    } else {
      w_gotoxy_win(win, BAR_ROW, c);
      w_attr(win, attr, 1);
    }
  }
}

void progress_close(int win) {
  if (win > 0) w_close(win);
}

void progress_message(int win, const char* text) {
  if (win > 0) w_text_win(win, BAR_ROW, 1, text);
}

bool ask_ignore(const char* title, const char* text) {
  if (inv_batch) {
    to_stderr(text);
    return true;
  }
  static const char* const cancel = "Cancel\0Отменить"_cp;
  static const char* const ignore = "Ignore\0Игнорировать"_cp;
  const int win = w_open_ex(5, 10, 10, 50, title, W_FRAMED, -1, -1);
  // Without a window nobody can be asked, and the answer counts as Cancel.
  if (win < 0) return false;
  w_text_win(win, 1, 1, text);
  w_show(win);
  const char* buttons[] = {lang_text(cancel), lang_text(ignore), nullptr};
  const int choice = menu_simple(win, 3, 3, buttons, 1);
  w_close(win);
  // The choice is the index in buttons, where Ignore is 1.
  return choice == 1;
}

void batch_warning(const char* text) {
  if (inv_batch) to_stderr(text);
}

namespace {
const char* const not_definite_text =
    "Mass Matrix is not positive definite.\0"
    "Матрица масс не является положительно определённой."_cp;
const char* const growing_lines[2] = {
    "Mass Matrix is not positive definite:\0Матрица масс не положительно определена:"_cp,
    "the system has growing solutions.\0у системы есть растущие решения."_cp};
bool growing_told = false;
bool overflow_told = false;
}  // namespace

bool overflow_goes_on() {
  // The answer itself is not stored: after a Cancel a second call in the same run returns true, so
  // the caller has to stop at the first false.
  if (overflow_told) return true;
  overflow_told = true;
  return ask_ignore("Critical Warning !", " Overflow may happens.");
}

bool all_finite(int count, const double* v) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

void report_mass_error(int code) {
  if (code == NOT_POSDEF) {
    if (inv_batch)
      to_stderr(lang_text(not_definite_text));
    else
      msg_box(" VIBE_ERROR ", lang_text(not_definite_text));
  } else if (inv_batch) {
    to_stderr("Mass Matrix is singular.");
  } else {
    vibe_error(1);
  }
}

void run_warnings_reset() {
  growing_told = false;
  overflow_told = false;
}

void report_growing() {
  if (growing_told) return;
  growing_told = true;
  const char* lines[3] = {lang_text(growing_lines[0]), lang_text(growing_lines[1]), nullptr};
  if (inv_batch) {
    // The batch gets both lines joined into one warning, so the told list handles them as one
    // text.
    to_stderr((std::string(lines[0]) + " " + lines[1]).c_str());
  } else {
    msg_list(lang_text("* Warning *\0* Предупреждение *"_cp), lines);
  }
}

void run_set_parameter(int index, double value) { problem_set_parameter(index, value); }

void harm_resonance_warning(double omega) {
  char text[80];
  std::snprintf(text, sizeof text, "Resonance point at _FOMEGA_ = %g", omega);
  batch_warning(text);
}

void end_of_set_tune() {
  if (inv_batch || music_switch) return;
  // Index 1 of music_tempi, 50 ms per note.
  music_tempo = 1;
  music_signal();
}

RunRange run_range(int k) {
  problem_rec& p = *cur_problem;
  if (run_block.on) {
    // The record's count follows the block, so code reading points[k] sees the block's size and
    // not the whole range's.
    p.points[k] = int16_t(run_block.points);
    return {run_block.start, run_block.step, run_block.points, run_block.first, true};
  }
  // Starts as the one-point run at range_start; equal ends or a count below 2 leave it so.
  RunRange r{p.range_start[k], 0.0, 1, 0, false};
  if (p.range_start[k] != p.range_end[k] && p.points[k] > 1) {
    // Clamped before the step is computed, so the last point still falls on range_end: 0..99 with
    // 250 points becomes 100 points with step 1. The count is at least 2 here, which keeps the
    // divisor above zero.
    if (p.points[k] > MAX_POINTS) p.points[k] = MAX_POINTS;
    r.points = p.points[k];
    r.step = (p.range_end[k] - p.range_start[k]) / (r.points - 1);
    r.stepped = true;
  } else {
    p.points[k] = 1;
  }
  return r;
}
