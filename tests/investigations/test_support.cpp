/*
 * Gives the investigation tests two ways to reach a run. install_oscillator makes a one-degree
 * problem current, its matrices read from osc_values, and the test then calls a run directly.
 * run_batch instead feeds option strings through the batch entry point and reads the output file
 * back as header, rows and raw bytes. Both work on the same global result buffers, which run_batch
 * frees first and install_oscillator allocates when absent. A headless platform is opened once
 * around the whole test program.
 */
#include <unistd.h>
#include "support/temp_dir.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "investigations/batch.h"
#include "platform/platform.h"
#include "problem/problem.h"
#include "problem/results.h"

namespace {
class HeadlessPlatform : public ::testing::Environment {
 public:
  void SetUp() override {
    plat_options.backend = "headless";
    plat_options.snap_prefix = vibe_test_tmp() + "investigations";  // on a stray dialog
    std::string error;
    ASSERT_TRUE(plat_open(error)) << error;
  }
  void TearDown() override { plat_close(); }
};
// Registered during static initialisation, before the tests start; googletest takes ownership of
// the object, so nothing here deletes it.
const auto* const platform_env = ::testing::AddGlobalTestEnvironment(new HeadlessPlatform);

std::vector<double> parse_row(const std::string& line) {
  std::vector<double> row;
  std::stringstream in(line);
  std::string cell;
  // an empty cell is a figure that does not exist
  while (std::getline(in, cell, ',')) row.push_back(cell.empty() ? NAN : std::stod(cell));
  // getline yields no cell after a trailing comma, so the last empty figure is added by hand:
  // "1,,3," becomes 1, NaN, 3, NaN.
  if (!line.empty() && line.back() == ',') row.push_back(NAN);
  return row;
}

const char* const osc_names[] = {"M", "B", "K", nullptr};
// Three entries: the picture tests raise nstsv over the same module.
double osc_fampl[3] = {1.0, 1.0, 1.0};

int16_t rhs_osc(int16_t mode) {
  problem_rec& p = *cur_problem;
  switch (mode) {
    case GET_PARAMETERS:
      p.Problem_Name = "oscillator";
      p.Stud_Name = "test";
      p.Par_Name = osc_names;
      p.Par_Value = osc_values;
      p.nstsv = 1;
      // Index into osc_names and osc_values: the eigen sweep varies K.
      p.varparnum = 2;
      p.rhsvar = 0;
      p.friction = 1;
      p.Fomega = 1.0;
      p.Fphase = 0.0;
      p.Fmult = 1.0;
      p.Tick1 = 0.1, p.Tick2 = 0.2, p.Tick3 = 0.3;
      p.fampl = osc_fampl;
      break;
    case GET_INIT_CONDITIONS:
      y_init[0] = 1.0;
      y_init[1] = 0.0;
      break;
    case GET_MATRICES:
      // Read anew at each call, so a parameter changed through Par_Value reaches the matrices.
      aa[0] = osc_values[0];
      bb[0] = osc_values[1];
      cc[0] = osc_values[2];
      break;
  }
  return 0;
}
// The built-in modules keep their parameter values for the whole process,
// as they do in the program: a batch run's --set must not reach the next run.
struct ModuleValues {
  double* values;
  std::vector<double> saved;
};

std::vector<ModuleValues> save_module_values() {
  std::vector<ModuleValues> all;
  for (int t = 0; t < 2; ++t)
    for (int i = 0; variant_modules[t][i]; ++i) {
      // The call fills cur_problem with this module's names and values, so it must come before
      // they are read. It also leaves the last module's parameters there.
      variant_modules[t][i](GET_PARAMETERS);
      ModuleValues m{cur_problem->Par_Value, {}};
      for (int j = 0; cur_problem->Par_Name[j]; ++j) m.saved.push_back(m.values[j]);
      all.push_back(m);
    }
  return all;
}

void restore_module_values(const std::vector<ModuleValues>& all) {
  for (const auto& m : all)
    for (size_t j = 0; j < m.saved.size(); ++j) m.values[j] = m.saved[j];
}
}  // namespace

double osc_values[4] = {1.0, 0.0, 1.0, -7777.0};

BatchResult run_batch(const std::string& investigation, const std::vector<std::string>& options) {
  BatchOptions b;
  // ctest runs the cases as parallel processes: each needs its own file.
  const std::string out =
      vibe_test_tmp() + "investigations_batch_" + std::to_string(getpid()) + ".csv";
  // Without this, a batch that writes nothing would be judged by the rows of an earlier run in the
  // same process.
  std::remove(out.c_str());
  EXPECT_TRUE(batch_option("--batch=" + investigation, b));
  for (const auto& o : options) EXPECT_TRUE(batch_option(o, b)) << o;
  EXPECT_TRUE(batch_option("--out=" + out, b));
  BatchResult r;
  results_buffers_free();  // the batch takes its own
  const auto values = save_module_values();
  ::testing::internal::CaptureStderr();
  r.status = batch_main(b);
  restore_module_values(values);
  r.errors = ::testing::internal::GetCapturedStderr();
  {
    std::ifstream whole(out, std::ios::binary);
    r.bytes.assign(std::istreambuf_iterator<char>(whole), std::istreambuf_iterator<char>());
  }
  if (r.bytes.rfind("\x93NUMPY", 0) == 0) return r;  // records, not lines
  std::ifstream in(out);
  std::string line;
  if (std::getline(in, line)) r.header = line;
  while (std::getline(in, line))
    if (!line.empty()) r.rows.push_back(parse_row(line));
  return r;
}

void install_oscillator(const Oscillator& o) {
  if (!arg_array) {
    ASSERT_TRUE(results_buffers_alloc());
  }
  osc_values[0] = o.m, osc_values[1] = o.b, osc_values[2] = o.k;
  problem_pass_reset();
  // Defaults come before the module's own settings, which would otherwise be overwritten. For the
  // same reason a test changes friction, ranges or points only after this function returns.
  problem_defaults();
  cur_problem->rhs = rhs_osc;
  rhs_osc(GET_PARAMETERS);
  rhs_osc(GET_INIT_CONDITIONS);
}
