// Every writer of the program against the faults of a medium: a full device,
// a file system that fills up, a read-only file system. Each must say that it
// failed, keep the old file byte for byte, leave no hidden temporary file,
// and never delete a device it could not write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/iob.h"
#include "graphics/picture_export.h"
#include "graphics/plot_file.h"
#include "platform/platform.h"
#include "platform/png_write.h"
#include "userproblem/gen_c.h"
#include "userproblem/var_file.h"
#include "userproblem/variant_fixture.h"

namespace {
namespace fs = std::filesystem;

struct Writer {
  const char* what;
  const char* ext;
  // Writes a file of some kilobytes at path; true when it says it succeeded.
  std::function<bool(const std::string& path)> write;
};

bool write_plot(const std::string& path) {
  if (plot_start(path.c_str(), 0) != 0) return false;
  for (int i = 0; i < 400; ++i) plot_pa(i * 0.01, i * 0.02);
  return plot_stop() == 0;
}

std::vector<Writer> writers(const std::string& plo) {
  static std::vector<uint32_t> pixels(64 * 64, 0x123456);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 2654435761u);
  std::string error;
  return {
      {"PNG file", ".png", [](const std::string& p) { return png_write_rgb(p, 64, 64, pixels.data()); }},
      {"picture as SVG", ".svg", [](const std::string& p) { std::string e; return picture_export_file(p, e); }},
      {"picture as PNG", ".png", [](const std::string& p) { std::string e; return picture_export_file(p, e); }},
      {"PLOT file", ".plo", write_plot},
      {"PLOT rendered as SVG", ".svg",
       [plo](const std::string& p) { std::string e; return plot_render(plo, "svg", p, e) == 0; }},
      {"PLOT rendered as PNG", ".png",
       [plo](const std::string& p) { std::string e; return plot_render(plo, "png", p, e) == 0; }},
      {"variant file", ".VAR", [](const std::string& p) { return var_write_file(p.c_str()) == 0; }},
      {"generated C", ".c", [](const std::string& p) { std::string e; return gen_c_file(p.c_str(), e) == 0; }},
      {"print file", ".txt", [](const std::string& p) {
         plat_printer = p;
         return plat_printer_write(std::string(5000, 'p'));
       }},
  };
}

std::vector<std::string> hidden_in(const fs::path& d) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(d))
    if (e.path().filename().string()[0] == '.') v.push_back(e.path().string());
  return v;
}

int no_questions(int, int) { return HARD_FAIL; }

class Writers : public VariantTest {
 protected:
  fs::path dir;
  std::string plo;
  void SetUp() override {
    VariantTest::SetUp();
    dir = temp_path("writers");
    fs::remove_all(dir);
    fs::create_directories(dir);
    plo = (dir / "in.plo").string();
    std::string records;
    for (int i = 0; i < 300; ++i) records += "PA " + std::to_string(i) + " " + std::to_string(i % 7) + "\n";
    write_file(plo, "SP 1\n" + records);
    sample2();
    ASSERT_EQ(uv_test_core(), 0);
    hard_error_hook = no_questions;
  }
  void TearDown() override {
    hard_error_hook = hard_error_handler;
    plat_printer.clear();
    ::umount2((dir / "ro").c_str(), MNT_DETACH);  // when a check stopped the test early
    std::error_code ec;
    fs::remove_all(dir, ec);
    VariantTest::TearDown();
  }
};

// A device that is full for ever: the writes fail, the device stays.
TEST_F(Writers, AFullDeviceIsReportedAndStays) {
  std::string full = (dir / "full").string();
  if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) full = "/dev/full";
  struct stat st {};
  if (::stat(full.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) GTEST_SKIP() << "no full device here";
  for (const Writer& w : writers(plo)) {
    SCOPED_TRACE(w.what);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(w.write(full)) << "a failed write reported as done";
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(::stat(full.c_str(), &st), 0) << "the device was deleted";
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  }
}

// The medium fills up after 100 bytes of any one file (the file-size limit
// stands in for a full disk: the writes fail with EFBIG).
TEST_F(Writers, AFullFileSystemKeepsTheOldFile) {
  for (const Writer& w : writers(plo)) {
    SCOPED_TRACE(w.what);
    const fs::path target = dir / (std::string("old") + w.ext);
    write_file(target.string(), "the old contents");
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit small = old_limit;
    small.rlim_cur = 100;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStdout();
    const bool said_done = w.write(target.string());
    testing::internal::GetCapturedStdout();
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(said_done) << "a failed write reported as done";
    EXPECT_EQ(slurp(target.string()), "the old contents");
    EXPECT_EQ(hidden_in(dir), std::vector<std::string>{});
  }
}

// A read-only file system of our own (root writes into read-only
// directories, so permissions would not do).
TEST_F(Writers, AReadOnlyFileSystemKeepsTheOldFile) {
  const fs::path ro = dir / "ro";
  fs::create_directories(ro);
  if (::mount("tmpfs", ro.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a file system here";
  for (const Writer& w : writers(plo)) write_file((ro / (std::string("old") + w.ext)).string(), "old");
  ASSERT_EQ(::mount(nullptr, ro.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  for (const Writer& w : writers(plo)) {
    SCOPED_TRACE(w.what);
    for (const char* name : {"old", "new"}) {
      const fs::path target = ro / (std::string(name) + w.ext);
      testing::internal::CaptureStdout();
      EXPECT_FALSE(w.write(target.string())) << name << ": a failed write reported as done";
      testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(slurp((ro / (std::string("old") + w.ext)).string()), "old");
    EXPECT_FALSE(fs::exists(ro / (std::string("new") + w.ext)));
  }
}
}  // namespace
