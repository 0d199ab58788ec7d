#include "investigations/batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>

#include "files/iob.h"
#include "platform/safe_write.h"
#include "investigations/batch_blocks.h"
#include "investigations/batch_rows.h"
#include "investigations/batch_sweep.h"
#include "investigations/batch_setup.h"
#include "investigations/dyn_exact.h"
#include "investigations/investigations.h"
#include "investigations/motion.h"
#include "investigations/resonance_report.h"
#include "platform/portable.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary.h"
#include "problem/vary_state.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/msgbox.h"
#include "tui/window.h"
#include "userproblem/dict.h"
#include "userproblem/user_variant.h"

namespace {
int complain(const std::string& text) {
  std::fprintf(stderr, "vibe: %s\n", text.c_str());
  return 2;
}

// A number of the mode table in its shortest form that reads back to the
// same double, as batch_rows.h writes the results.
char* put_number(char* at, double v) {
  *at++ = ',';
  return put_shortest(at, at + 25, v);
}

// The exact solution of every set goes on from block to block, as the
// integrator's state does: from its last state in the block before.
double exact_carry[MAX_CURVE_SETS][2 * MAX_COORDS];

// The block's exact states of the current set s into states.
bool block_exact(int s, int points, double* states) {
  const int m = 2 * cur_problem->nstsv;
  int rows = 0;
  const double* y0 = batch_block_first() == 0 ? y_init : exact_carry[s];
  if (!dyn_exact_states(y0, 1, states, rows)) return false;
  for (int i = 0; i < m; ++i) exact_carry[s][i] = states[(points - 1) * m + i];
  return true;
}

// The rows of the block in the buffers, with their points counted over the
// whole range, built in one buffer and written with one call; with
// layout.exact, the exact states x1..xn, v1..vn after them (empty fields
// when the mass matrix cannot be inverted). -> the rows written.
long write_rows(std::FILE* out, int k, const RowLayout& layout) {
  const int n = cur_problem->nstsv;
  const int sets = vary_begin(k, 0);
  const int points = cur_problem->points[k];
  const long first = batch_block_first();
  static double states[MAX_POINTS * 2 * MAX_COORDS];
  static std::string buffer;
  buffer.clear();
  long rows = 0;
  double values[2 * MAX_COORDS];
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    if (!vary_set_ok()) continue;
    const bool ok = layout.exact && block_exact(s, points, states);
    for (int p = batch_block_skip(); p < points; ++p) {
      for (int i = 0; i < n; ++i) {
        values[2 * i] = result1[s][i][p];
        values[2 * i + 1] = result2[s][i][p];
      }
      rows_append(buffer, layout, s, first + p, arg_array[p], values,
                  ok ? &states[p * 2 * n] : nullptr);
      ++rows;
    }
  }
  vary_end();
  std::fwrite(buffer.data(), 1, buffer.size(), out);
  return rows;
}

// The phase of a shape component in (-pi, pi]: a real negative one is pi.
double phase_of(double re, double im) {
  const double a = std::atan2(im, re);
  return a == -M_PI ? M_PI : a;
}

// The mode shapes of the block in the buffers: one row per set, point and
// mode (from 1): its frequency, damping, damping ratio, then the amplitude
// and phase of each coordinate.
void write_mode_rows(std::FILE* out) {
  const int n = cur_problem->nstsv;
  const int sets = vary_begin(INV_EIGENS, 0);
  const int points = cur_problem->points[INV_EIGENS];
  const long first = batch_block_first();
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    if (!vary_set_ok()) continue;
    for (int p = 0; p < points; ++p)
      for (int m = 0; m < n; ++m) {
        char line[60 + 10 * 26];
        char* at = line + std::snprintf(line, 60, "%d,%ld", s, first + p);
        at = put_number(at, arg_array[p]);
        at += std::snprintf(at, 8, ",%d", m + 1);
        const double omega = result1[s][m][p], delta = result2[s][m][p];
        const double modulus = std::hypot(omega, delta);
        at = put_number(at, omega);
        at = put_number(at, delta);
        at = put_number(at, modulus > 0.0 ? delta / modulus : 0.0);
        for (int i = 0; i < n; ++i) {
          const double re = mode_store_re[s][p][m * n + i], im = mode_store_im[s][p][m * n + i];
          at = put_number(at, std::hypot(re, im));
          at = put_number(at, phase_of(re, im));
        }
        *at++ = '\n';
        std::fwrite(line, 1, size_t(at - line), out);
      }
  }
  vary_end();
}

int run(int k);

// The .npy header names the row count: written with room first, then again
// over itself when the count is known. -> false when the output cannot seek.
bool npy_count_rows(std::FILE* out, const RowLayout& layout, long rows) {
  const std::string header = rows_header(layout, rows);
  return std::fflush(out) == 0 && std::fseek(out, 0, SEEK_SET) == 0 &&
         std::fwrite(header.data(), 1, header.size(), out) == header.size() &&
         std::fseek(out, 0, SEEK_END) == 0;
}

std::string mode_header(int n) {
  std::string line = "set,point,arg,mode,omega,delta,zeta";
  for (int i = 1; i <= n; ++i) line += ",a" + std::to_string(i) + ",p" + std::to_string(i);
  return line + "\n";
}

// The header and the rows of the run made, then each further block of a
// range beyond 100 points, run and written in turn (or spread over threads,
// batch_sweep.h). -> 0, or the status of a block that did not complete (said
// on standard error).
int write_results(std::FILE* out, int k, const RowLayout& layout, int jobs, bool modes) {
  const std::string header = modes ? mode_header(layout.n) : rows_header(layout, 0);
  std::fwrite(header.data(), 1, header.size(), out);
  long rows = 0;
  int status = 0;
  batch_sweep_threads = 0;
  for (;;) {
    if (modes) write_mode_rows(out);
    else rows += write_rows(out, k, layout);
    if (!batch_block_next()) break;
    if (!modes && batch_sweep_applies(k, layout, jobs)) {
      status = batch_sweep_rest(out, layout, k, jobs, rows);
      break;
    }
    if (run(k) != 0) return 2;
  }
  if (status == 0 && layout.format == BatchFormat::npy && !npy_count_rows(out, layout, rows))
    return complain("--format=npy: cannot write the row count into the header (the output must "
                    "be a file)");
  return status;
}

bool any_set_done(int k) {
  if (!vary_on) return cur_problem->results_ready[k] != 0;
  bool any = false;
  const int sets = vary_begin(k, 0);
  for (int s = 0; s < sets; ++s) {
    cur_set = int16_t(s);
    any = vary_set_ok() || any;
  }
  vary_end();
  return any;
}

int run(int k) {
  if (problem_check() != 0) {
    stuff_count = 0;
    return complain(
        "the matrix test rejects the problem (a zero row in A or C, or a singular A)");
  }
  stuff_count = 0;
  problem_fill_dyn_system();
  switch (k) {
    case INV_EIGENS: eigen_run(); break;
    case INV_HARMONICS: harm_run(); break;
    default: dyn_run(); break;
  }
  stuff_count = 0;
  if (!any_set_done(k)) return complain("the run did not complete");
  return 0;
}

bool has_option(const BatchOptions& batch, const char* name) {
  for (const auto& [option, value] : batch.options)
    if (option == name) return true;
  return false;
}

std::string option_value(const BatchOptions& batch, const char* name) {
  std::string found;
  for (const auto& [option, value] : batch.options)
    if (option == name) found = value;
  return found;
}

// --jobs, else the machine's cores (at most 8). The motion view draws from
// the result buffers of the last block, which only the block-by-block run
// leaves there: with it the run stays on one thread.
int jobs_of(const BatchOptions& batch) {
  if (has_option(batch, "frames") || has_option(batch, "at")) return 1;
  const std::string jobs = option_value(batch, "jobs");
  return jobs.empty() ? batch_default_jobs() : std::stoi(jobs);  // checked by batch_setup
}

// The table the batch writes: the resonance report, or the results.
int write_table(std::FILE* out, int k, const BatchOptions& batch) {
  if (batch.investigation != "resonances") {
    RowLayout layout;
    layout.format = option_value(batch, "format") == "npy" ? BatchFormat::npy : BatchFormat::csv;
    layout.n = cur_problem->nstsv;
    layout.exact = has_option(batch, "exact");
    return write_results(out, k, layout, jobs_of(batch), batch.investigation == "modes");
  }
  resonance_csv(out);
  return 0;
}

// Nobody is there to answer the disk-error window: the write just fails.
int no_questions(int, int) { return HARD_FAIL; }

// The CSV on standard output, or in the named file through the safe save:
// a full disk or a block that does not complete keeps the old file.
// -> 0, or 2 with a message.
int write_out(const std::string& name, int k, const BatchOptions& batch) {
  const std::string shown = name.empty() ? std::string("standard output") : name;
  auto cannot = [&] {
    return complain("cannot write '" + shown + "': " + std::strerror(errno ? errno : EIO));
  };
  int status = 0;
  auto fill = [&](std::FILE* out) {
    status = write_table(out, k, batch);
    return status == 0;
  };
  if (name.empty()) {
    const bool written = fill(stdout);
    if (status != 0) return status;
    return plat_stream_ok(stdout) && written ? 0 : cannot();
  }
  if (safe_save_file(name, fill)) return 0;
  return status != 0 ? status : cannot();
}

std::string out_file(const BatchOptions& batch) { return option_value(batch, "out"); }
}  // namespace

int batch_main(const BatchOptions& batch) {
  const int k = batch_investigation(batch.investigation);
  if (!batch.on || k == 0)
    return complain(batch.on ? "bad value '" + batch.investigation +
                                   "' for --batch (eigens|harmonics|dynamics|resonances|modes)"
                             : "batch options need --batch=eigens|harmonics|dynamics|resonances|modes");
  lang_flag = 0;
  inv_batch = 1;
  const int16_t attended = msg_unattended;
  msg_unattended = 1;  // every box says its text on standard error and reads no key
  const auto hook = hard_error_hook;
  hard_error_hook = no_questions;
  const int16_t tracking = eigen_track_modes;  // --track-modes is this run's alone
  eigen_track_modes = 0;
  if (!results_buffers_alloc()) return complain("not enough memory for the result buffers");
  kz_init(0);
  std::string error;
  int status = batch_setup(batch, k, error) ? 0 : complain(error);
  // The shapes cost a point as much as its roots: only the modes table, the
  // followed modes and the motion view use them.
  eigen_point_shapes = int16_t(batch.investigation == "modes" || eigen_track_modes != 0 ||
                               has_option(batch, "at") || has_option(batch, "frames"));
  if (status == 0 && batch_points > MAX_POINTS && !option_value(batch, "picture").empty())
    status = complain("--picture draws at most 100 points; --range asks for " +
                      std::to_string(batch_points));
  if (status == 0 && batch_points > MAX_POINTS && batch.investigation == "resonances")
    status = complain("--batch=resonances reads at most 100 points; --range asks for " +
                      std::to_string(batch_points));
  const std::string format = option_value(batch, "format");
  if (status == 0 && format == "npy" &&
      (batch.investigation == "resonances" || batch.investigation == "modes"))
    status = complain("--format=npy writes the results of eigens, harmonics and dynamics; the " +
                      batch.investigation + " table is CSV");
  if (status == 0 && format == "npy" && out_file(batch).empty())
    status = complain("--format=npy needs --out=FILE (its header holds the row count, written "
                      "at the end)");
  struct stat out_stat {};
  if (status == 0 && format == "npy" && ::stat(out_file(batch).c_str(), &out_stat) == 0 &&
      (S_ISFIFO(out_stat.st_mode) || S_ISSOCK(out_stat.st_mode)))
    status = complain("--format=npy needs a file it can write the header into again; '" +
                      out_file(batch) + "' is a pipe");
  if (status == 0 && !batch_blocks_begin(k, batch_points, error)) status = complain(error);
  if (status == 0) status = run(k);
  if (status == 0) {
    const std::string name = out_file(batch);
    status = write_out(name, k, batch);
  }
  if (status == 0 && !option_value(batch, "picture").empty())
    status = has_option(batch, "at") ? motion_picture(batch_motion_at, option_value(batch, "picture"))
                                     : batch_picture(k, option_value(batch, "picture"));
  if (status == 0 && !option_value(batch, "frames").empty())
    status = motion_frames(option_value(batch, "frames"));
  batch_blocks_end();
  results_buffers_free();  // before kz_done, which reports blocks left behind
  uv_release();
  dict_done();
  kz_done(0);
  inv_batch = 0;
  msg_unattended = attended;
  hard_error_hook = hook;
  eigen_track_modes = tracking;
  eigen_point_shapes = 1;
  return status;
}
