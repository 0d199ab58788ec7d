// The problem record, the per-pass reset, the defaults and the loading of the
// current variant.
#include "problem/problem.h"

#include <cstdio>
#include <cstdlib>

#include "music/music.h"
#include "problem/display_modes.h"
#include "problem/vary_state.h"
#include "tui/core.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace {
problem_rec the_problem{};
}

// Points at the single static record and is not reassigned here, so loading a variant overwrites
// the previous variant's fields in place.
problem_rec* cur_problem = &the_problem;
double y_init[6] = {0, 0, 0, 0, 0, 0};

int16_t variant_table = 0;
int16_t variant_no = 1;
int16_t variant_count[2] = {0, 0};
int16_t variant_marks[2][MAX_VARIANTS];
// Has one entry per value of variant_table, so a reset that selects table 0 must also mark entry 0
// and clear the other two.
int16_t problem_marks[3] = {1, 0, 0};

void problem_pass_reset() {
  cur_problem->friction = 1;
  vary_on = 0;
  vary_reset_values();
  variant_table = 0;
  problem_marks[0] = 1;
  problem_marks[1] = problem_marks[2] = 0;
  // Indexes count from 0, so 1 selects the second mechanics entry, the same one problem_init falls
  // back to.
  variant_no = 1;
}

void problem_defaults() {
  music_switch_clear();
  eigen_mode = harm_mode = dyn_mode = dyn_arg = 0;
  results_clear();
  struct Range {
    double start, end;
    int16_t points;
  };
  // Row k belongs to investigation number k; for example, INV_HARMONICS (2) gets 1 to 9 with 40
  // points. Row 0 only fills the slot that no investigation uses.
  static const Range ranges[4] = {{0, 0, 10}, {1, 4, 20}, {1, 9, 40}, {1, 5, 40}};
  for (int k = 0; k < 4; ++k) {
    cur_problem->range_start[k] = ranges[k].start;
    cur_problem->range_end[k] = ranges[k].end;
    cur_problem->points[k] = ranges[k].points;
  }
  vary_reset_values();
}

namespace {
RhsModule module_of(int table, int index) {
  // The index is ignored for table 2, and the result may be null, so the caller has to test it.
  if (table == 2) return user_rhs_module;
  return variant_modules[table][index];
}
}  // namespace

void problem_init() {
  // The loop is bounded by variant_count, so the counts must be set beforehand; with both at 0
  // nothing is tested.
  for (int t = 0; t < 2; ++t)
    for (int j = 0; j < variant_count[t]; ++j) {
      cur_problem->rhs = variant_modules[t][j];
      // GET_PARAMETERS has to come before the check, because problem_check reads nstsv and the
      // matrices are computed through Par_Value.
      cur_problem->rhs(GET_PARAMETERS);
      if (problem_check() != 0) {
        kz_done(1);  // the message must reach the user's screen
        std::printf("\n\n\nBad variant # %d. Fatal Error.\n", j);
        std::fflush(stdout);
        std::exit(1);
      }
    }
  // The test loop leaves the last tested variant in the record, so the selected one has to be
  // loaded again here.
  RhsModule rhs = module_of(variant_table, variant_no);
  if (!rhs) rhs = variant_modules[0][1];  // no user variant installed
  cur_problem->rhs = rhs;
  rhs(GET_PARAMETERS);
}

void vibe_error(int code) {
  static const char* const texts[4] = {"Author's Error. Sorry and Good Bye.",
                                       "Mass Matrix is singular.",
                                       "Illegal Call of RHS module.", nullptr};
  // Folds any code, negative ones included, into 0 to 3: 5 gives 1, and -3 gives (-3 + 4) % 4 = 1.
  const int entry = ((code % 4) + 4) % 4;
  msg_box(" VIBE_ERROR ", texts[entry]);
  // Only entry 0 ends the program; after the others control returns to the caller, so builtin_rhs
  // still returns 0 after an illegal mode.
  if (entry == 0) {
    kz_done(1);
    std::exit(1);
  }
}

void problem_fill_dyn_system() {
  const problem_rec& p = *cur_problem;
  dyn_system.nstsv = p.nstsv;
  dyn_system.friction = p.friction;
  dyn_system.rhsvar = p.rhsvar;
  dyn_system.Fomega = p.Fomega;
  dyn_system.Fphase = p.Fphase;
  dyn_system.Fmult = p.Fmult;
  dyn_system.Tick1 = p.Tick1;
  dyn_system.Tick2 = p.Tick2;
  dyn_system.Tick3 = p.Tick3;
  // Entries from nstsv upward are zeroed so that amplitudes of a larger earlier system do not
  // linger: with nstsv 2, fampl[2] becomes 0.0. A null fampl gives all zeros.
  for (int i = 0; i < NUM_NMAX; ++i)
    dyn_system.fampl[i] = (p.fampl && i < p.nstsv) ? p.fampl[i] : 0.0;
}
