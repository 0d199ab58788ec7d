#include "investigations/resonance_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "investigations/investigations.h"
#include "numeric/numeric.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary.h"
#include "tui/core.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/row_text.h"
#include "tui/window.h"

namespace {
constexpr int LINE = 80;
constexpr int PEAKS = 16;

// Packs the problem at its current parameter values. The matrices are copied out of the globals,
// so the eigen run in add_set, which fetches and works on them again, cannot change this system.
// Amplitude and phase become one complex force: fampl 2, Fmult 3 and Fphase 0 give 6 + 0i.
HarmonicSystem current_system() {
  const problem_rec& p = *cur_problem;
  HarmonicSystem h;
  h.n = p.nstsv;
  h.friction = p.friction != 0;
  p.rhs(GET_MATRICES);
  const int nn = h.n * h.n;
  std::memcpy(h.A, aa, nn * sizeof(double));
  std::memcpy(h.B, bb, nn * sizeof(double));
  std::memcpy(h.C, cc, nn * sizeof(double));
  for (int v = 0; v < h.n; ++v) {
    const double a = p.fampl[v] * p.Fmult;
    h.F_re[v] = a * std::cos(p.Fphase);
    h.F_im[v] = a * std::sin(p.Fphase);
  }
  return h;
}

// The free-vibration eigenvalues as the Eigens run finds them, without its
// messages (a report must not open windows over a picture); false when the
// mass matrix is singular or, without friction, not positive definite.
bool eigen_values(double* p, double* q) {
  cur_problem->rhs(GET_MATRICES);
  bool growing = false;  // computed as it is, and not told here
  return eigen_point_values(cur_problem->nstsv, cur_problem->friction, aa, bb, cc,
                            first_order_matrix, p, q, growing) == 0;
}

// The positive eigen frequencies at the current parameters, ascending; -1
// when they cannot be computed.
int eigen_frequencies(double* w) {
  double p[2 * NUM_NMAX], q[2 * NUM_NMAX];
  if (!eigen_values(p, q)) return -1;
  int count = 0;
  // Zero and negative values are dropped, which also keeps fill_row from dividing by zero: 3, 0,
  // 1.5 becomes 1.5, 3 with count 2.
  for (int i = 0; i < cur_problem->nstsv; ++i)
    if (p[i] > 0.0) w[count++] = p[i];
  for (int i = 1; i < count; ++i)
    for (int j = i; j > 0 && w[j] < w[j - 1]; --j) std::swap(w[j], w[j - 1]);
  return count;
}

// A peak's figures and its nearest eigen frequency among eig[0..ne-1].
void fill_row(ResonanceRow& r, const ResonancePeak& p, const double* eig, int ne) {
  r.omega = p.omega, r.amplitude = p.amplitude, r.low = p.low, r.high = p.high;
  r.bandwidth = p.bandwidth, r.q = p.q;
  // r.eigen arrives as NaN, so the first frequency is taken as it is and later ones only when
  // strictly nearer. A peak at 2.1 with eigen frequencies 2 and 3 gets 2 and a distance of 0.05;
  // with none, both fields stay NaN.
  for (int i = 0; i < ne; ++i)
    if (std::isnan(r.eigen) || std::fabs(eig[i] - p.omega) < std::fabs(r.eigen - p.omega))
      r.eigen = eig[i];
  if (!std::isnan(r.eigen)) r.distance = (p.omega - r.eigen) / r.eigen;
}

void add_set(ResonanceTable& t, int s, bool& in_range) {
  const problem_rec& pr = *cur_problem;
  const HarmonicSystem h = current_system();
  double eig[NUM_NMAX];
  int ne = eigen_frequencies(eig);
  if (ne < 0) in_range = true;  // not known: the note would not be true
  ne = std::max(ne, 0);
  // The range may run downwards, so its ends are ordered before the comparison.
  const double lo = std::fmin(pr.range_start[INV_HARMONICS], pr.range_end[INV_HARMONICS]);
  const double hi = std::fmax(pr.range_start[INV_HARMONICS], pr.range_end[INV_HARMONICS]);
  for (int i = 0; i < ne; ++i) in_range = in_range || (eig[i] >= lo && eig[i] <= hi);
  const int points = pr.points[INV_HARMONICS];
  double amp[MAX_POINTS];
  for (int v = 0; v < h.n; ++v) {
    // results_show turns polar results back into real and imaginary parts while drawing, so they
    // have the form needed here when its final pause asks for the note.
    for (int k = 0; k < points; ++k) amp[k] = std::hypot(result1[s][v][k], result2[s][v][k]);
    ResonancePeak peaks[PEAKS];
    const int count = resonance_peaks(h, v, points, arg_array, amp, peaks, PEAKS);
    // A coordinate without peaks still takes one row, with peak -1 and NaN figures. Once the table
    // is full, further rows are dropped.
    for (int j = 0; j < (count ? count : 1) && t.count < ResonanceTable::MAX_ROWS; ++j) {
      ResonanceRow& r = t.rows[t.count++];
      r = ResonanceRow{s, v, count ? j : -1, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN};
      if (count) fill_row(r, peaks[j], eig, ne);
    }
  }
  if (t.eigen_count == 0)
    for (int i = 0; i < ne; ++i) t.eigen[t.eigen_count++] = eig[i];
}
}  // namespace

bool resonance_table(ResonanceTable& t) {
  const problem_rec& pr = *cur_problem;
  t.count = 0;
  t.eigen_count = 0;
  t.none_in_range = false;
  if (!pr.results_ready[INV_HARMONICS] || pr.points[INV_HARMONICS] <= 1) return false;
  problem_fill_dyn_system();  // the eigen routines read the order and friction there
  bool in_range = false, any = false;
  const int sets = vary_begin(INV_HARMONICS, 0);
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    if (!vary_set_ok()) continue;
    add_set(t, s, in_range);
    any = true;
  }
  vary_end();
  // One set with an eigen frequency in the range, or one whose frequencies could not be found, is
  // enough to suppress the note for all.
  t.none_in_range = any && !in_range;
  return any;
}

void resonance_note(const ResonanceTable& t, char* line, int size) {
  line[0] = '\0';
  if (!t.none_in_range) return;
  const problem_rec& pr = *cur_problem;
  RowText row = row_begin(line, size);
  row_add(row,
          lang_text(" No eigen frequency in %g..%g; they are:\0 В диапазоне %g..%g нет собств. частот; они:"_cp),
          pr.range_start[INV_HARMONICS], pr.range_end[INV_HARMONICS]);
  for (int i = 0; i < t.eigen_count; ++i) row_add(row, " %.4g", t.eigen[i]);
  if (t.eigen_count == 0) row_add(row, "%s", lang_text(" none\0 нет"_cp));
}

bool resonance_status_note(char* line, int size) {
  size = std::min(size, 53);  // the status panel holds 52 characters
  static ResonanceTable t;
  if (!resonance_table(t) || !t.none_in_range) return false;
  const problem_rec& pr = *cur_problem;
  RowText row = row_begin(line, size);
  row_add(row, lang_text(" No eigen freq. in %g..%g:\0 Нет собств. частот в %g..%g:"_cp),
          pr.range_start[INV_HARMONICS], pr.range_end[INV_HARMONICS]);
  for (int i = 0; i < t.eigen_count; ++i) row_add(row, " %.4g", t.eigen[i]);
  return true;
}

namespace {
// A figure right-aligned in its column after one blank: "-" where it does
// not exist, the word for an infinite one.
void figure(RowText& row, int width, int decimals, double value, const char* infinite,
            bool plus = false, int digits = -1) {
  row_add(row, " ");
  if (std::isnan(value)) row_cell(row, width, "-");
  else if (std::isinf(value)) row_cell(row, width, lang_text(infinite));
  else row_number(row, width, value, decimals, plus, digits);
}

const char* const unbounded = "unbounded\0бесконечн."_cp;
}  // namespace

void resonance_row(const ResonanceRow& r, char* line, int size) {
  RowText row = row_begin(line, size);
  row_add(row, " X[%d] %3d", r.coord + 1, r.set + 1);
  if (r.peak < 0) {
    row_add(row, "  %s", lang_text("no peak in the range\0нет пика в диапазоне"_cp));
    return;
  }
  figure(row, 10, 6, r.omega, unbounded);
  figure(row, 11, 4, r.amplitude, unbounded);
  figure(row, 11, 4, r.bandwidth, unbounded);
  figure(row, 9, 1, r.q, "infinite\0бесконеч."_cp);
  figure(row, 10, 6, r.eigen, unbounded);
  if (std::isnan(r.distance)) {
    figure(row, 9, 3, r.distance, unbounded);
    return;
  }
  // a distance in per cent reads best fixed down to its last decimal
  figure(row, 8, 3, 100 * r.distance, unbounded, true, 1);
  row_add(row, "%%");
}

const char* resonance_header() {
  return lang_text(
      " X[i] set  frequency   amplitude   bandwidth         Q  eigen fr.  distance\0"
      " X[i] наб    частота   амплитуда      полоса         Q  собств.ч.   отклон."_cp);
}

namespace {
constexpr int PAGE = 13;

// One page of rows from `first`; -> true when the user asked for the next.
bool show_page(const ResonanceTable& t, int first, const char* note) {
  const bool more = first + PAGE < t.count;
  const int win = w_open(2, 1, 22, 78, lang_text(" Resonances \0 Резонансы "_cp));
  if (win <= 0) return false;
  char line[LINE];
  w_text_win(win, 1, 1, resonance_header());
  for (int i = first; i < t.count && i < first + PAGE; ++i) {
    resonance_row(t.rows[i], line, LINE);
    w_text_win(win, 2 + i - first, 1, line);
  }
  if (note[0]) w_text_win_attr(win, 16, 1, note, window_table[win].select_attr);
  static const char* const ok[] = {" OK ", nullptr};
  // Esc chooses the first entry: it must end the listing.
  const char* next[] = {" OK ", lang_text(" Next \0 Далее "_cp), nullptr};
  const int choice = menu_simple(win, 18, 1, more ? next : ok, 1);
  w_close(win);
  return more && choice == 1;
}
}  // namespace

int resonance_list(menu_rec*) {
  static ResonanceTable t;  // large: kept out of the stack
  if (!resonance_table(t)) {
    msg_box(lang_text(" * Message * \0 Сообщение"_cp),
            lang_text(" Run the Harmonics over a range first.\0 Сначала расчет по диапазону частот."_cp));
    return MR_REDRAW;
  }
  char note[LINE * 2];
  resonance_note(t, note, LINE - 4);
  for (int first = 0; show_page(t, first, note); first += PAGE) {}
  return MR_REDRAW;
}

void resonance_csv(std::FILE* out) {
  static ResonanceTable t;
  const bool ok = resonance_table(t);
  std::fprintf(out, "set,coordinate,peak,omega,amplitude,low,high,bandwidth,q,eigen,distance\n");
  for (int i = 0; ok && i < t.count; ++i) {
    const ResonanceRow& r = t.rows[i];
    if (r.peak < 0) {  // the coordinate has no peak in the range
      std::fprintf(out, "%d,%d,,,,,,,,,\n", r.set, r.coord + 1);
      continue;
    }
    std::fprintf(out, "%d,%d,%d", r.set, r.coord + 1, r.peak);
    for (double v : {r.omega, r.amplitude, r.low, r.high, r.bandwidth, r.q, r.eigen, r.distance})
      std::isnan(v) ? std::fprintf(out, ",") : std::fprintf(out, ",%.17g", v);
    std::fprintf(out, "\n");
  }
  char note[LINE * 2];
  resonance_note(t, note, sizeof note);
  if (note[0]) std::fprintf(stderr, "vibe:%s\n", note);
}
