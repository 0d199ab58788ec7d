// Sweeps spread over threads (--jobs): the same bytes, warnings and status as
// the block-by-block run on one thread, for every route a point can take.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "investigations/batch_sweep.h"
#include "test_support.h"

namespace {
// Runs the batch with --jobs=1 and again with more threads, and requires the same output from
// both. The table kCases supplies the runs; the --jobs=1 result is first checked against the
// status and message expected there, then serves as the reference for 2, 3 and 8 threads. Further
// tests read batch_sweep_threads after a run to see how many threads it used, compare the frame
// files written with --frames, and check that bad thread counts are refused.
struct JobsCase {
  const char* name;
  const char* investigation;
  std::vector<std::string> options;
  const char* told;  // a text the run must write on standard error, or ""
  int status;
};

// With C2 = 0 and no friction the two oscillators are independent, with squared frequencies C1/M1
// and C3/M2, so a case can make one of them fail or resonate by setting a single parameter.
const std::vector<std::string> kUncoupled = {"--variant=mech:3", "--friction=off", "--set=C2=0"};

std::vector<std::string> uncoupled(std::vector<std::string> more) {
  std::vector<std::string> o = kUncoupled;
  o.insert(o.end(), more.begin(), more.end());
  return o;
}

// Blocks hold at most 100 points: 1234 leaves 34 and 1001 leaves 1. Dynamics blocks share a point
// with the one before, so 1091 = 100 + 10 * 99 + 1 ends in a block of 2. With M1 from 2 to -2 over
// 1000 points, point 499 has about 0.002 and point 500 about -0.002, so trouble starts with the
// sixth block, after five good ones. In the resonance case M1 = C1 = 2 gives frequency 1, which is
// point 500 of 0.5 to 1.5 in steps of 0.001.
const std::vector<JobsCase> kCases = {
    {"damped eigens, a last block of 34", "eigens", {"--variant=mech:1", "--range=1:4:1234"}, "", 0},
    {"undamped eigens", "eigens", uncoupled({"--arg=C1", "--range=1:9:777"}), "", 0},
    {"varying mode, three sets a block", "eigens",
     uncoupled({"--arg=C1", "--vary=C3:1,4,9", "--range=1:9:530"}), "", 0},
    {"a user problem reads the dictionary", "eigens",
     {"--variant=" VIBE_DATA_DIR "/TwoMass.VAR", "--range=1:4:450"}, "", 0},
    {"growing solutions told once", "eigens",
     {"--variant=mech:3", "--set=C2=0", "--arg=M1", "--range=2:-2:1000"}, "growing solutions", 0},
    {"a failing set of the varying mode left out", "eigens",
     uncoupled({"--arg=C1", "--vary=M2:1,-1", "--range=1:9:1000"}), "not positive definite", 0},
    {"a failing block ends the run", "eigens", uncoupled({"--arg=M1", "--range=2:-2:1000"}),
     "the run did not complete", 2},
    {"harmonics, a last block of 1", "harmonics", {"--variant=mech:1", "--range=1:4:1001"}, "", 0},
    {"harmonics in varying mode", "harmonics",
     uncoupled({"--vary=C3:1,4", "--range=0.5:3:640"}), "", 0},
    {"a resonance point told", "harmonics",
     uncoupled({"--set=M1=2", "--set=C1=2", "--range=0.5:1.5:1001"}), "Resonance point at", 0},
    {"npy records", "harmonics", {"--variant=mech:1", "--range=1:4:1001", "--format=npy"}, "", 0},
    // Dynamics in varying mode: each set one chain over all blocks.
    {"dynamics, five sets, a harmonic force, a last block of 2", "dynamics",
     {"--variant=mech:1", "--rhs=9", "--omega=1.3", "--vary=M1:1,2,3,4,5", "--range=0:20:1091"},
     "", 0},
    {"dynamics sets of a user problem", "dynamics",
     {"--variant=" VIBE_DATA_DIR "/TwoMass.VAR", "--vary=m1:1,2,3", "--range=0:10:700"}, "", 0},
    {"dynamics overflow told once, from a later block", "dynamics",
     uncoupled({"--set=C1=-1", "--vary=C3:1,2", "--range=0:60:3000"}),
     "Overflow may happens", 0},
    {"dynamics too big a step told once", "dynamics",
     uncoupled({"--vary=C1:100,400", "--range=0:300:500"}), "Too big step", 0},
    {"a failing dynamics set left out", "dynamics",
     uncoupled({"--vary=M2:1,-1", "--range=0:10:640"}), "Mass Matrix", 0},
    {"dynamics sets in npy records", "dynamics",
     {"--variant=mech:1", "--vary=M1:1,2,3", "--range=0:5:450", "--format=npy"}, "", 0},
};

TEST(BatchJobs, EveryThreadCountWritesTheBytesOfOne) {
  for (const JobsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> one = c.options;
    one.push_back("--jobs=1");
    const BatchResult serial = run_batch(c.investigation, one);
    EXPECT_EQ(serial.status, c.status) << serial.errors;
    // An empty text means that no message is looked for; the errors are still compared between
    // thread counts below.
    if (*c.told) {
      EXPECT_NE(serial.errors.find(c.told), std::string::npos) << serial.errors;
    }
    // Two empty outputs would compare equal, so a completed run must have written a fair amount.
    // The case that ends with status 2 is exempt.
    if (c.status == 0) {
      EXPECT_GT(serial.bytes.size(), 1000u);
    }
    for (int jobs : {2, 3, 8}) {
      SCOPED_TRACE(jobs);
      std::vector<std::string> spread = c.options;
      spread.push_back("--jobs=" + std::to_string(jobs));
      const BatchResult r = run_batch(c.investigation, spread);
      EXPECT_EQ(r.status, serial.status);
      // Equal text here means that messages from different threads come out in serial order, and
      // that one told once is not repeated by each thread.
      EXPECT_EQ(r.errors, serial.errors);
      // Compared inside EXPECT_TRUE so that a failure prints this message and not both whole
      // outputs.
      EXPECT_TRUE(r.bytes == serial.bytes) << "the output differs from --jobs=1";
    }
  }
}

// The sets of a Dynamics run in varying mode are spread, one chain each; in
// time without varying it stays one chain on the calling thread.
TEST(BatchJobs, DynamicsSetsSpreadOverThreads) {
  struct Spread {
    std::vector<std::string> options;
    int threads;
  };
  // The expected count is the smaller of sets and jobs: five sets on 4 jobs use 4, three sets on 8
  // jobs use 3. It is 0 when the run stays on the calling thread, either for --jobs=1 or because
  // there is nothing to vary.
  const std::vector<Spread> spreads = {
      {{"--vary=M1:1,2,3,4,5", "--jobs=4"}, 4},
      {{"--vary=M1:1,2,3", "--jobs=8"}, 3},
      {{"--vary=M1:1,2,3", "--jobs=1"}, 0},
      {{"--jobs=8"}, 0},
  };
  for (const Spread& c : spreads) {
    std::vector<std::string> o = {"--variant=mech:1", "--range=0:20:1091"};
    o.insert(o.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(o.back());
    const BatchResult r = run_batch("dynamics", o);
    EXPECT_EQ(r.status, 0) << r.errors;
    // Read straight after its run, since the variable is shared by all runs; the 0 expected after
    // a 3 shows that each run must set it afresh.
    EXPECT_EQ(batch_sweep_threads, c.threads);
  }
}

// The motion frames are drawn from the result buffers of the last block,
// which only the block-by-block run leaves there: with --frames the sets are
// not spread, and the frames are those of one thread.
TEST(BatchJobs, DynamicsFramesAsOnOneThread) {
  // Returns the frames as a map from file name to contents, so the comparison does not depend on
  // the order in which the directory lists them.
  auto frames = [](int jobs, int& status) {
    const std::string dir =
        testing::TempDir() + "jobs_frames_" + std::to_string(::getpid()) + "_" + std::to_string(jobs);
    // Frames left by an earlier run that stopped early would otherwise be counted with the new
    // ones.
    std::filesystem::remove_all(dir);
    const BatchResult r = run_batch("dynamics", {"--variant=mech:1", "--vary=M1:1,2", "--range=0:20:150",
                                                 "--jobs=" + std::to_string(jobs), "--frames=" + dir});
    status = r.status;
    std::map<std::string, std::string> files;
    // directory_iterator throws on a missing directory; with this test a run that wrote nothing
    // returns an empty map, which the size check below reports.
    if (std::filesystem::exists(dir))
      for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()].assign(std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>());
      }
    std::filesystem::remove_all(dir);
    return files;
  };
  int serial_status = -1, spread_status = -1;
  const auto serial = frames(1, serial_status);
  EXPECT_EQ(serial_status, 0);
  // Keeps two empty maps from passing as equal.
  EXPECT_GT(serial.size(), 10u);
  const auto spread = frames(4, spread_status);
  EXPECT_EQ(spread_status, serial_status);
  EXPECT_TRUE(spread == serial) << spread.size() << " frames against " << serial.size();
}

TEST(BatchJobs, BadThreadCountsRefused) {
  // Zero, a negative number, text that is no number and a count above the upper limit must each
  // give status 2 and a message naming the option.
  for (const char* jobs : {"0", "-1", "x", "257", ""}) {
    const BatchResult r = run_batch("eigens", {std::string("--jobs=") + jobs});
    EXPECT_EQ(r.status, 2) << jobs;
    EXPECT_NE(r.errors.find("--jobs"), std::string::npos) << r.errors;
  }
}
}  // namespace
