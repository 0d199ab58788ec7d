// Batch output over an old file: written beside it and renamed over it when
// complete, so a full disk keeps the old CSV and leaves nothing behind.
#include <gtest/gtest.h>
#include "support/temp_dir.h"
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "investigations/batch.h"
#include "problem/results.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {
// Runs the eigens batch inside the test process with a chosen output path, then checks what that
// path and its directory hold. One helper sets the options, captures standard error around the run
// and returns it with the exit status; two others read the file system directly, so the checks
// don't rely on what the program reports. The fixture gives each test an empty directory of its
// own, so a leftover temporary file shows up as an extra name.
struct OutRun {
  int status;
  std::string errors;
};

// `vibe --batch=eigens --out=FILE` in-process (100 rows of about 110 bytes).
OutRun run_eigens_to(const std::string& out) {
  BatchOptions b;
  EXPECT_TRUE(batch_option("--batch=eigens", b));
  EXPECT_TRUE(batch_option("--range=1:2:100", b));
  EXPECT_TRUE(batch_option("--out=" + out, b));
  results_buffers_free();  // the batch takes its own
  ::testing::internal::CaptureStderr();
  OutRun r;
  r.status = batch_main(b);
  r.errors = ::testing::internal::GetCapturedStderr();
  return r;
}

std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> names_in(const fs::path& d) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(d)) v.push_back(e.path().filename().string());
  return v;
}

class BatchOut : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::path(vibe_test_tmp()) / ("batch_out_" + std::to_string(getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(BatchOut, FullDiskKeepsTheOldFile) {
  const fs::path csv = dir / "old.csv";
  const std::string old_csv(5000, 'o');
  // The temporary stream is closed at the end of the statement, so the old file is complete before
  // the limit is set.
  std::ofstream(csv) << old_csv;
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // 100 rows of about 110 bytes come to some 11000, past 8192. Only the soft limit drops; the hard
  // one stays, so the process may raise it again.
  small.rlim_cur = 8192;  // the disk fills up part way through the rows
  // By default SIGXFSZ ends the process; ignored, it lets the oversized write fail with an error
  // the batch can report.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const OutRun r = run_eigens_to(csv.string());
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.errors.find("cannot write '" + csv.string() + "'"), std::string::npos) << r.errors;
  EXPECT_EQ(contents(csv), old_csv);
  // Comparing the whole listing also catches a partly written file left beside the old one.
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"old.csv"});
  // With room the same run replaces it.
  const OutRun again = run_eigens_to(csv.string());
  EXPECT_EQ(again.status, 0) << again.errors;
  const std::string written = contents(csv);
  EXPECT_EQ(written.rfind("set,point,arg", 0), 0u);
  // A complete file longer than the limit proves that the first run had to hit it.
  EXPECT_GT(written.size(), std::size_t(small.rlim_cur));
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"old.csv"});
}

TEST_F(BatchOut, DevicesAreWrittenAndDirectoriesRefused) {
  EXPECT_EQ(run_eigens_to("/dev/null").status, 0);
  // Renaming a finished file over the device would have turned it into a regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  const OutRun r = run_eigens_to(dir.string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.errors.find("cannot write"), std::string::npos) << r.errors;
  EXPECT_TRUE(names_in(dir).empty());
}
}  // namespace
