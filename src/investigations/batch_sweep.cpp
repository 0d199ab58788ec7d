#include "investigations/batch_sweep.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "investigations/batch_blocks.h"
#include "investigations/investigations.h"
#include "investigations/run_support.h"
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
}  // namespace

int batch_default_jobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return int(std::clamp(cores, 1u, 8u));
}

bool batch_sweep_applies(int k, int jobs) {
  // Followed modes make every Eigens point go on from the one before: a chain.
  return jobs > 1 && run_block.on && (k == INV_HARMONICS || (k == INV_EIGENS && !eigen_track_modes)) &&
         batch_total_points() > BLOCK;
}

int batch_sweep_rest(std::FILE* out, const RowLayout& layout, int k, int jobs, long& rows) {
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
