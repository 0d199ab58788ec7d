#include "investigations/batch_sweep.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "investigations/batch_blocks.h"
#include "investigations/investigations.h"
#include "investigations/run_support.h"
#include "numeric/integrator.h"
#include "numeric/numeric.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary.h"
#include "problem/vary_state.h"

namespace {
constexpr int BLOCK = MAX_POINTS;
// Points of all sets one round fetches: bounds the memory of the matrices
// (two rounds of them, about 22 MB each) and of the output buffers.
constexpr long ROUND_POINTS = 100000;

// What a point told: in the order the block-by-block run tells it.
enum class Told { growing, mass_error, resonance, overflow };
struct Event {
  long block;
  int set;
  Told what;
  int code;
  double omega;
};

// The shared input of a round: one record per set and point.
struct Round {
  long first_block = 0, blocks = 0;
  long first_point = 0, points = 0;
  std::vector<double> args;      // [set][point]
  std::vector<double> matrices;  // Eigens: [set][point] A, B, C of n*n each
};

// One thread's share of a round and what it made.
struct Share {
  long first_block = 0, blocks = 0;
  std::string bytes;
  std::vector<std::size_t> block_end;  // offset after each block's rows
  std::vector<long> block_rows;
  std::vector<Event> events;
};

struct Sweep {
  int k = 0;
  RowLayout layout;
  int n = 1, sets = 1;
  int16_t friction = 1;
  bool vary = false;
  double start = 0.0, step = 0.0;
  long total = 0;
  HarmonicProblem harmonic[MAX_CURVE_SETS];
};

long block_points(const Sweep& w, long block) { return std::min<long>(BLOCK, w.total - block * BLOCK); }

// ---- the calling thread: fetching the problem ----------------------------------------

// A user-defined problem reads its parameters from the dictionary.
void fetch_eigen_matrices(const Sweep& w, Round& r) {
  const int nn = w.n * w.n;
  r.args.resize(std::size_t(w.sets * r.points));
  r.matrices.resize(std::size_t(w.sets * r.points * 3 * nn));
  const int arg = cur_problem->varparnum;
  vary_begin(w.k, 0);
  for (int s = 0; s < w.sets; ++s) {
    cur_set = int16_t(s);
    vary_apply();
    const double saved = cur_problem->Par_Value[arg];
    for (long j = 0; j < r.points; ++j) {
      const double value = w.start + double(r.first_point + j) * w.step;
      r.args[std::size_t(s * r.points + j)] = value;
      run_set_parameter(arg, value);
      cur_problem->rhs(GET_MATRICES);
      double* m = &r.matrices[std::size_t((s * r.points + j) * 3 * nn)];
      std::copy(aa, aa + nn, m);
      std::copy(bb, bb + nn, m + nn);
      std::copy(cc, cc + nn, m + 2 * nn);
    }
    run_set_parameter(arg, saved);
  }
  vary_end();
}

void fetch_harmonic_problems(Sweep& w) {
  problem_rec& p = *cur_problem;
  vary_begin(w.k, 0);
  for (int s = 0; s < w.sets; ++s) {
    cur_set = int16_t(s);
    vary_apply();
    p.rhs(GET_MATRICES);
    w.harmonic[s] = harmonic_problem(int16_t(w.n), p.friction, aa, bb, cc, p.fampl, p.Fmult,
                                     p.Fphase);
  }
  vary_end();
}

void harmonic_args(const Sweep& w, Round& r) {
  r.args.resize(std::size_t(r.points));
  for (long j = 0; j < r.points; ++j)
    r.args[std::size_t(j)] = double(r.first_point + j) * w.step + w.start;
}

// ---- the threads: computing and formatting --------------------------------------------

// One set of one block; false when a point stopped it (then nothing of it is
// written, as the block-by-block run leaves a failed set out).
bool eigen_block_set(const Sweep& w, const Round& r, long block, int s, Share& out) {
  const int n = w.n, nn = n * n;
  const long from = block * BLOCK - r.first_point, points = block_points(w, block);
  const std::size_t mark = out.bytes.size();
  double a[9], b[9], c[9], f[36], p[6], q[6], values[6];
  bool told_growing = false, told_overflow = false;
  for (long j = from; j < from + points; ++j) {
    const double* m = &r.matrices[std::size_t((s * r.points + j) * 3 * nn)];
    std::copy(m, m + nn, a);
    std::copy(m + nn, m + 2 * nn, b);
    std::copy(m + 2 * nn, m + 3 * nn, c);
    bool growing = false;
    const int16_t code = eigen_point_values(int16_t(n), w.friction, a, b, c, f, p, q, growing);
    if (growing && !told_growing) {
      out.events.push_back({block, s, Told::growing, 0, 0.0});
      told_growing = true;
    }
    if (code != 0) {
      out.events.push_back({block, s, Told::mass_error, code, 0.0});
      out.bytes.resize(mark);
      return false;
    }
    for (int i = 0; i < n; ++i) {
      values[2 * i] = p[i];
      values[2 * i + 1] = q[i];
    }
    // The batch goes on after an overflow, as after "Ignore".
    if (!told_overflow && !all_finite(2 * n, values)) {
      out.events.push_back({block, s, Told::overflow, 0, 0.0});
      told_overflow = true;
    }
    rows_append(out.bytes, w.layout, s, r.first_point + j, r.args[std::size_t(s * r.points + j)],
                values, nullptr);
  }
  return true;
}

void harmonic_block_set(const Sweep& w, const Round& r, long block, int s, Share& out) {
  const long from = block * BLOCK - r.first_point, points = block_points(w, block);
  Complex x[NUM_NMAX];
  double values[6];
  bool told_overflow = false;
  for (long j = from; j < from + points; ++j) {
    const double omega = r.args[std::size_t(j)];
    if (!harmonic_point(w.harmonic[s], omega, x))
      out.events.push_back({block, s, Told::resonance, 0, omega});
    for (int i = 0; i < w.n; ++i) {
      values[2 * i] = x[i].re;
      values[2 * i + 1] = x[i].im;
    }
    if (!told_overflow && !all_finite(2 * w.n, values)) {
      out.events.push_back({block, s, Told::overflow, 0, 0.0});
      told_overflow = true;
    }
    rows_append(out.bytes, w.layout, s, r.first_point + j, omega, values, nullptr);
  }
}

void run_share(const Sweep& w, const Round& r, Share& out) {
  out.bytes.clear();
  out.block_end.clear();
  out.block_rows.clear();
  out.events.clear();
  out.bytes.reserve(std::size_t(out.blocks * BLOCK * w.sets) * row_bytes(w.layout));
  for (long b = out.first_block; b < out.first_block + out.blocks; ++b) {
    long rows = 0;
    for (int s = 0; s < w.sets; ++s) {
      const bool ok = w.k == INV_EIGENS ? eigen_block_set(w, r, b, s, out)
                                        : (harmonic_block_set(w, r, b, s, out), true);
      if (ok) rows += block_points(w, b);
      else if (!w.vary) break;  // the run ends at this block
    }
    out.block_end.push_back(out.bytes.size());
    out.block_rows.push_back(rows);
  }
}

// ---- the calling thread: telling and writing ------------------------------------------

// Tells what the block's points told and writes its rows; false when the
// block did not complete (no set done, or the only set failed).
bool write_share(const Sweep& w, const Share& share, std::FILE* out, long& rows) {
  std::size_t from = 0, event = 0;
  for (long i = 0; i < share.blocks; ++i) {
    const long block = share.first_block + i;
    int failed = 0;
    for (; event < share.events.size() && share.events[event].block == block; ++event) {
      const Event& e = share.events[event];
      cur_set = int16_t(e.set);
      if (e.what == Told::growing) report_growing();
      if (e.what == Told::mass_error) {
        report_mass_error(e.code);
        ++failed;
      }
      if (e.what == Told::resonance) harm_resonance_warning(e.omega);
      if (e.what == Told::overflow) overflow_goes_on();  // the batch's answer is "Ignore"
    }
    if (failed > 0 && (!w.vary || failed == w.sets)) return false;
    const std::size_t to = share.block_end[std::size_t(i)];
    std::fwrite(share.bytes.data() + from, 1, to - from, out);
    rows += share.block_rows[std::size_t(i)];
    from = to;
  }
  return true;
}

// Splits the round's blocks into `jobs` contiguous shares.
void split(const Round& r, std::vector<Share>& shares) {
  const long jobs = long(shares.size());
  long next = r.first_block;
  for (long t = 0; t < jobs; ++t) {
    const long count = r.blocks / jobs + (t < r.blocks % jobs ? 1 : 0);
    shares[std::size_t(t)].first_block = next;
    shares[std::size_t(t)].blocks = count;
    next += count;
  }
}

Round round_at(const Sweep& w, long first_block, long blocks_per_round) {
  Round r;
  const long blocks = (w.total + BLOCK - 1) / BLOCK;
  r.first_block = first_block;
  r.blocks = std::min(blocks_per_round, blocks - first_block);
  r.first_point = first_block * BLOCK;
  r.points = std::min<long>(r.blocks * BLOCK, w.total - r.first_point);
  return r;
}

void fetch(const Sweep& w, Round& r) {
  if (w.k == INV_EIGENS) fetch_eigen_matrices(w, r);
  else harmonic_args(w, r);
}

// ---- Dynamics in varying mode: one chain per set ----------------------------------------

// A block of a Dynamics range shares its first point with the last of the
// block before (batch_blocks.h): its rows are points 1.. of it.
struct DynBlock {
  long first = 0;
  int points = 0;
};

// A set as its chain starts (after block 0, on the calling thread) and goes
// on: the first-order form is read-only during the sweep, the state is its
// thread's alone within a round and passes to the next round across a join.
struct DynSet {
  bool ok = false;
  DynSystem system;
  double ainv[9] = {}, b[9] = {}, c[9] = {};
  double y[2 * NUM_NMAX] = {};
};

struct DynSweep {
  RowLayout layout;
  int n = 1, sets = 1;
  double start = 0.0, step = 0.0;
  std::vector<DynBlock> blocks;  // blocks 1.. of the range
  DynSet set[MAX_CURVE_SETS];
};

// What a set made in one round: its rows block by block, and the blocks in
// which its state overflowed (told by the calling thread).
struct DynSetOut {
  std::string bytes;
  std::vector<std::size_t> block_end;
  std::vector<long> overflow;
};

struct DynShare {
  long first_block = 0, blocks = 0;  // indices into DynSweep::blocks
  std::vector<int> sets;
  DynSetOut out[MAX_CURVE_SETS];
};

// The steps of set s over the share's blocks, as the block-by-block run
// makes them (the same arithmetic on the same state).
void dyn_set_round(DynSweep& w, int s, DynShare& share) {
  DynSet& set = w.set[s];
  const DynFirstOrder first_order{&set.system, set.ainv, set.b, set.c};
  const int n = w.n, m = 2 * n;
  double stage[5][2 * NUM_NMAX], values[2 * NUM_NMAX];
  DynSetOut& out = share.out[s];
  out.bytes.clear();
  out.block_end.clear();
  out.overflow.clear();
  for (long i = share.first_block; i < share.first_block + share.blocks; ++i) {
    const DynBlock& block = w.blocks[std::size_t(i)];
    auto time = [&](long k) { return w.start + double(block.first + k) * w.step; };
    bool overflowed = false;
    for (int k = 1; k < block.points; ++k) {
      rk4_step(int16_t(m), dyn_derivs, &first_order, time(k - 1), w.step, set.y, stage[0],
               stage[1], stage[2], stage[3], stage[4]);
      if (dyn_overflow(int16_t(m), set.y) != 0 && !overflowed) {
        out.overflow.push_back(i);  // the batch's answer is "Ignore": it goes on
        overflowed = true;
      }
      for (int j = 0; j < n; ++j) {
        values[2 * j] = set.y[j];
        values[2 * j + 1] = set.y[n + j];
      }
      rows_append(out.bytes, w.layout, s, block.first + k, time(k), values, nullptr);
    }
    out.block_end.push_back(out.bytes.size());
  }
}

void run_dyn_share(DynSweep& w, DynShare& share) {
  for (int s : share.sets) dyn_set_round(w, s, share);
}

// The sets as a Dynamics block starts them: told as it tells them (each
// warning once per batch run), the first-order forms fetched here, where the
// problem's module and its parameters (globals) are read.
void dyn_fetch_sets(DynSweep& w) {
  problem_fill_dyn_system();
  vary_begin(INV_DYNAMICS, 0);
  for (int s = 0; s < w.sets; ++s) {
    cur_set = int16_t(s);
    vary_apply();
    double p[2 * NUM_NMAX], q[2 * NUM_NMAX];
    DynSet& set = w.set[s];
    set.ok = dyn_set_ready(p, q, w.step);
    set.system = dyn_system;
    std::copy(aa, aa + 9, set.ainv);
    std::copy(bb, bb + 9, set.b);
    std::copy(cc, cc + 9, set.c);
    std::copy(run_block.state[s], run_block.state[s] + 2 * w.n, set.y);
  }
  vary_end();
}

std::vector<DynBlock> dyn_blocks_after_first(long total) {
  std::vector<DynBlock> blocks;
  DynBlock b{0, int(std::min<long>(BLOCK, total))};
  while (b.first + b.points < total) {
    b.first += b.points - 1;
    b.points = int(std::min<long>(BLOCK, total - b.first));
    blocks.push_back(b);
  }
  return blocks;
}

// Tells and writes the round's blocks in order, each block's sets in turn.
void dyn_write_round(const DynSweep& w, const DynShare* shares, int count, std::FILE* out,
                     long& rows) {
  std::vector<const DynSetOut*> of(std::size_t(w.sets), nullptr);
  for (int t = 0; t < count; ++t)
    for (int s : shares[t].sets) of[std::size_t(s)] = &shares[t].out[s];
  const long first = shares[0].first_block, blocks = shares[0].blocks;
  std::vector<std::size_t> told(std::size_t(w.sets), 0);
  for (long i = 0; i < blocks; ++i) {
    for (int s = 0; s < w.sets; ++s) {
      const DynSetOut* o = of[std::size_t(s)];
      if (o == nullptr) continue;
      std::size_t& next = told[std::size_t(s)];
      if (next < o->overflow.size() && o->overflow[next] == first + i) {
        cur_set = int16_t(s);
        overflow_goes_on();
        ++next;
      }
    }
    for (int s = 0; s < w.sets; ++s) {
      const DynSetOut* o = of[std::size_t(s)];
      if (o == nullptr) continue;
      const std::size_t from = i > 0 ? o->block_end[std::size_t(i - 1)] : 0;
      std::fwrite(o->bytes.data() + from, 1, o->block_end[std::size_t(i)] - from, out);
      rows += w.blocks[std::size_t(first + i)].points - 1;
    }
  }
}

int dyn_sweep_rest(std::FILE* out, const RowLayout& layout, int jobs, long& rows) {
  auto w = std::make_unique<DynSweep>();
  w->layout = layout;
  w->n = cur_problem->nstsv;
  w->sets = vary_count;
  w->start = run_block.start;
  w->step = run_block.step;
  w->blocks = dyn_blocks_after_first(batch_total_points());
  dyn_fetch_sets(*w);
  std::vector<int> ok;
  for (int s = 0; s < w->sets; ++s)
    if (w->set[s].ok) ok.push_back(s);
  const int threads = std::min<int>(jobs, int(ok.size()));
  if (threads == 0) return 0;  // block 0 had a set done: cannot be
  const long total = long(w->blocks.size());
  const long per_round =
      std::max<long>(1, ROUND_POINTS / ((BLOCK - 1) * long(ok.size())));
  // Two rounds in flight: while one computes, the calling thread writes the
  // one before. A set stays on the same share, so its chain is one thread's
  // within a round and goes on in the next after the join.
  std::vector<DynShare> shares[2] = {std::vector<DynShare>(std::size_t(threads)),
                                     std::vector<DynShare>(std::size_t(threads))};
  for (auto& round : shares)
    for (int t = 0; t < threads; ++t)
      for (std::size_t j = ok.size() * t / threads; j < ok.size() * (t + 1) / threads; ++j)
        round[std::size_t(t)].sets.push_back(ok[j]);
  std::vector<std::thread> running;
  auto launch = [&](int i, long first) {
    for (DynShare& share : shares[i]) {
      share.first_block = first;
      share.blocks = std::min(per_round, total - first);
      running.emplace_back(run_dyn_share, std::ref(*w), std::ref(share));
    }
    batch_sweep_threads = std::max(batch_sweep_threads, int(running.size()));
  };
  auto join = [&] {
    for (std::thread& t : running) t.join();
    running.clear();
  };
  if (total == 0) return 0;
  launch(0, 0);
  for (int i = 0;; i = 1 - i) {
    join();
    const long after = shares[i][0].first_block + shares[i][0].blocks;
    if (after < total) launch(1 - i, after);
    dyn_write_round(*w, shares[i].data(), threads, out, rows);
    if (after >= total) break;
  }
  return 0;
}
}  // namespace

int batch_sweep_threads = 0;

int batch_default_jobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return int(std::clamp(cores, 1u, 8u));
}

bool batch_sweep_applies(int k, const RowLayout& layout, int jobs) {
  // Followed modes make every Eigens point go on from the one before: a chain.
  // A Dynamics set is a chain; the sets of the varying mode are independent.
  // The exact columns go block by block (they are computed from the
  // problem's globals).
  const bool spreads = k == INV_HARMONICS || (k == INV_EIGENS && !eigen_track_modes) ||
                       (k == INV_DYNAMICS && vary_on != 0 && !layout.exact);
  return jobs > 1 && run_block.on && spreads && batch_total_points() > BLOCK;
}

int batch_sweep_rest(std::FILE* out, const RowLayout& layout, int k, int jobs, long& rows) {
  if (k == INV_DYNAMICS) return dyn_sweep_rest(out, layout, jobs, rows);
  Sweep w;
  w.k = k;
  w.layout = layout;
  w.n = cur_problem->nstsv;
  w.friction = cur_problem->friction;
  w.vary = vary_on != 0;
  w.sets = w.vary ? vary_count : 1;
  w.start = run_block.start;
  w.step = run_block.step;
  w.total = batch_total_points();
  if (k == INV_HARMONICS) fetch_harmonic_problems(w);
  const long blocks = (w.total + BLOCK - 1) / BLOCK;
  const long per_round =
      std::max<long>(jobs, ROUND_POINTS / (BLOCK * long(w.sets)) / jobs * jobs);
  // Two rounds in flight: while one computes, the calling thread writes the
  // one before and fetches the one after.
  Round rounds[2];
  std::vector<Share> shares[2] = {std::vector<Share>(static_cast<std::size_t>(jobs)),
                                  std::vector<Share>(static_cast<std::size_t>(jobs))};
  std::vector<std::thread> threads[2];
  auto launch = [&](int i) {
    split(rounds[i], shares[i]);
    for (Share& share : shares[i])
      if (share.blocks > 0)
        threads[i].emplace_back(run_share, std::cref(w), std::cref(rounds[i]), std::ref(share));
    batch_sweep_threads = std::max(batch_sweep_threads, int(threads[i].size()));
  };
  auto join = [&](int i) {
    for (std::thread& t : threads[i]) t.join();
    threads[i].clear();
  };
  rounds[0] = round_at(w, 1, per_round);
  fetch(w, rounds[0]);
  launch(0);
  int status = 0;
  for (int i = 0; rounds[i].blocks > 0; i = 1 - i) {
    const long after = rounds[i].first_block + rounds[i].blocks;
    rounds[1 - i] = after < blocks ? round_at(w, after, per_round) : Round{};
    if (rounds[1 - i].blocks > 0) fetch(w, rounds[1 - i]);
    join(i);
    if (rounds[1 - i].blocks > 0 && status == 0) launch(1 - i);
    for (const Share& share : shares[i])
      if (status == 0 && share.blocks > 0 && !write_share(w, share, out, rows)) status = 2;
    if (status != 0) {
      join(1 - i);
      break;
    }
  }
  if (status != 0) std::fprintf(stderr, "vibe: the run did not complete\n");
  return status;
}
