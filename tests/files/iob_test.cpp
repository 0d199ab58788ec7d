/*
 * Exercises unit-based file reads, writes and saves, and the device-error window they fall back
 * on. Tests on the hooked fixture replace that window with a scripted function, so a failing write
 * gets its answer without any keys. The last tests call the real handler directly and feed it keys
 * through a headless screen. Results are judged by return values, printed messages, the bytes on
 * disk and whether the unit is still open.
 */
#include <fcntl.h>
#include "support/dev_full.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "files/iob.h"
#include "files_fixture.h"

namespace {
using IobTest = FilesTest;

std::vector<int> hook_answers;  // answers of the fake device-error window, in turn
int hook_calls = 0;
int hook_device = -1;

// Answers are taken from the front, one per call. An empty list gives HARD_FAIL, so a write that
// keeps failing ends instead of retrying for ever.
int fake_hook(int, int device_word) {
  ++hook_calls;
  hook_device = device_word;
  if (hook_answers.empty()) return HARD_FAIL;
  int a = hook_answers.front();
  hook_answers.erase(hook_answers.begin());
  return a;
}

// The && matters: errno is read only after fcntl has failed. EBADF means that no descriptor has
// this number, so call it before anything else is opened, since the system reuses freed numbers.
bool unit_closed(int unit) { return ::fcntl(unit, F_GETFD) == -1 && errno == EBADF; }

class IobHooked : public IobTest {
 protected:
  // The hook and its counters are globals shared by the tests, so they are set afresh here.
  // hook_device is not reset and means something only once hook_calls is above zero.
  void SetUp() override {
    IobTest::SetUp();
    hard_error_hook = fake_hook;
    hook_calls = 0;
    hook_answers.clear();
  }
  void TearDown() override {
    hard_error_hook = hard_error_handler;
    IobTest::TearDown();
  }
};

// Includes hidden names, so a leftover temporary file shows up. The iteration order is
// unspecified; callers compare against a single name, and a longer list would need sorting.
std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(dir)) v.push_back(e.path().filename().string());
  return v;
}

TEST_F(IobHooked, CreateOverAnExistingFileReplacesIt) {
  const std::string name = (dir / "data.bin").string();
  // Longer than the three bytes written later, so an old tail left in place would show in the
  // final comparison.
  write_file(name, "old contents that are longer");
  testing::internal::CaptureStdout();
  const int unit = iob_create_new(name.c_str(), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_GT(unit, 0);
  EXPECT_EQ(out, "\n?IOB-I-CREATE New File <" + name + ">. LUN= " + std::to_string(unit) + ".\n");
  EXPECT_EQ(iob_write(unit, "new", 3), unit);
  EXPECT_EQ(iob_close(unit), 0);
  EXPECT_EQ(read_file(name), "new");
}

TEST_F(IobHooked, ReadPastTheEndReportsClosesAndAnswersZero) {
  const std::string name = (dir / "sixty.bin").string();
  // 60 bytes on disk against 100 requested: the short read counts as a failure, answers 0 and
  // closes the unit, so the caller must not close it again.
  write_file(name, std::string(60, 'z'));
  testing::internal::CaptureStdout();
  const int unit = iob_open_old(name.c_str(), 1);
  const std::string opened = testing::internal::GetCapturedStdout();
  ASSERT_GT(unit, 0);
  EXPECT_EQ(opened, "\n?IOB-I-OPEN Old File <" + name + ">. LUN= " + std::to_string(unit) + ".\n");
  char buffer[100];
  testing::internal::CaptureStdout();
  EXPECT_EQ(iob_read(unit, buffer, 100), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "?IOB-W-READ Error. lun = " + std::to_string(unit) + " n_siz = 100.\n");
  EXPECT_TRUE(unit_closed(unit));
  // Running out of data is not a device error, so the hook is not asked.
  EXPECT_EQ(hook_calls, 0);
}

TEST_F(IobHooked, MissingFileIsNotACriticalError) {
  const std::string name = (dir / "missing.scr").string();
  struct Case {
    int lang;
    std::string text;
  };
  const Case cases[] = {{0, "\n?IOB-W-File <" + name + "> NOT Found.\n"},
                        {1, "\n?IOB Файл <" + name + "> не найден.\n"}};
  for (const Case& c : cases) {
    lang_flag = int16_t(c.lang);
    testing::internal::CaptureStdout();
    EXPECT_EQ(iob_open_old(name.c_str(), 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
  }
  // Back to 0 before the next call, whose expected message is the English one.
  lang_flag = 0;
  testing::internal::CaptureStdout();
  // The parent directory "no" does not exist, so the create itself fails.
  EXPECT_EQ(iob_create_new((dir / "no" / "x").string().c_str(), 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n?IOB-W-CREATE File <" + (dir / "no" / "x").string() + "> Failure.\n");
  EXPECT_EQ(hook_calls, 0);
}

TEST_F(IobHooked, FullDiskAsksRetryThenFails) {
  if (!dev_full_works()) GTEST_SKIP() << "no /dev/full character device";
  const int unit = ::open("/dev/full", O_WRONLY);
  if (unit < 0) GTEST_SKIP() << "no /dev/full";
  // Every write to /dev/full fails with ENOSPC. The first failure gets Retry, the second gets
  // Fail: two hook calls, but one warning, and the unit is closed.
  hook_answers = {HARD_RETRY, HARD_FAIL};
  testing::internal::CaptureStdout();
  EXPECT_EQ(iob_write(unit, "abcdef", 6), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(hook_calls, 2);
  EXPECT_EQ(hook_device, 0x8000);  // /dev/full is a character device, not a disk
  EXPECT_EQ(out, "?IOB-W-WRITE Error. lun = " + std::to_string(unit) + " n_siz = 6.\n");
  EXPECT_TRUE(unit_closed(unit));
}

TEST_F(IobHooked, AbortEndsThroughTheFatalPath) {
  if (!dev_full_works()) GTEST_SKIP() << "no /dev/full character device";
  const int unit = ::open("/dev/full", O_WRONLY);
  if (unit < 0) GTEST_SKIP() << "no /dev/full";
  hook_answers = {HARD_ABORT};
  // The statement runs in a child process, so the exit does not end the test run and the parent
  // still holds its own open unit.
  EXPECT_EXIT(iob_write(unit, "abc", 3), testing::ExitedWithCode(1), "FATAL ERROR: <Hard Error: Abort>");
  ::close(unit);
}

TEST_F(IobHooked, CloseOfAnUnusableUnitIsReported) {
  testing::internal::CaptureStdout();
  // The result is 0 here as after a good close, so only the printed line tells the two apart.
  EXPECT_EQ(iob_close(0), 0);
  EXPECT_EQ(iob_close(-3), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "?IOB-W-Error CLOSE LUN = 0.\n?IOB-W-Error CLOSE LUN = -3.\n");
}

TEST_F(IobHooked, SafeSaveReplacesOnlyWhenComplete) {
  const std::string name = (dir / "picture.scr").string();
  write_file(name, "OLD");
  SafeSave save;
  const int unit = safe_save_create(save, name.c_str(), 0);
  ASSERT_GT(unit, 0);
  EXPECT_EQ(read_file(name), "OLD");  // untouched while the new one is written
  EXPECT_EQ(iob_write(unit, "NEW IMAGE", 9), unit);
  EXPECT_EQ(safe_save_finish(save, unit), 0);
  EXPECT_EQ(read_file(name), "NEW IMAGE");
  EXPECT_EQ(listing(dir), std::vector<std::string>{"picture.scr"});
}

TEST_F(IobHooked, FailingWriteLeavesTheOldFile) {
  const std::string name = (dir / "picture.scr").string();
  write_file(name, "OLD");
  SafeSave save;
  const int unit = safe_save_create(save, name.c_str(), 0);
  ASSERT_GT(unit, 0);
  EXPECT_EQ(iob_write(unit, "NEW", 3), unit);
  // The medium fills up under the unit.
  if (!dev_full_works()) GTEST_SKIP() << "no /dev/full character device";
  const int full = ::open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  // The unit keeps its number but now refers to /dev/full, so the first write succeeded and the
  // next one fails. With no scripted answers the hook says Fail once.
  ASSERT_EQ(::dup2(full, unit), unit);
  ::close(full);
  testing::internal::CaptureStdout();
  const int after = iob_write(unit, "MORE", 4);
  // Passing on the 0 from the failed write is what tells the finish to give up: it answers -1 and
  // the old file stays.
  const int finished = safe_save_finish(save, after);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(after, 0);
  EXPECT_EQ(hook_calls, 1);
  EXPECT_EQ(finished, -1);
  EXPECT_NE(out.find("?IOB-W-WRITE Error."), std::string::npos);
  EXPECT_EQ(read_file(name), "OLD");
  EXPECT_EQ(listing(dir), std::vector<std::string>{"picture.scr"});
}

TEST_F(IobHooked, ReadOnlyDirectoryKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  const std::string name = (dir / "picture.scr").string();
  write_file(name, "OLD");
  // Read and execute allow listing and entering the directory, but not creating a file in it.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  SafeSave save;
  testing::internal::CaptureStdout();
  EXPECT_EQ(safe_save_create(save, name.c_str(), 0), 0);
  EXPECT_EQ(safe_save_finish(save, 0), -1);
  testing::internal::GetCapturedStdout();
  // Write permission must return before TearDown, which has to remove the directory's contents.
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(read_file(name), "OLD");
}

TEST_F(IobTest, HardErrorWindowAnswers) {
  struct Case {
    const char* keys;
    int answer;
  };
  // Keys that are no answer are passed over, and letters count in either case: "q R" skips q and
  // gives HARD_RETRY.
  const Case cases[] = {{"x r", HARD_RETRY}, {"q R", HARD_RETRY}, {"a", HARD_ABORT},
                        {"z A", HARD_ABORT}, {"<Esc>", HARD_FAIL}};
  for (const Case& c : cases) {
    open_headless(c.keys);
    hard_error_drive = "/media/usb";
    EXPECT_EQ(hard_error_handler(0x0A, 0), c.answer) << c.keys;
    hard_error_drive = nullptr;
    // The handler has taken its own window down again, whatever the answer.
    EXPECT_EQ(open_count, 1);
  }
  stuff_keys({SNAP, key::enter});
  EXPECT_EQ(hard_error_handler(0x0C, 0x8000), HARD_FAIL);
  EXPECT_EQ(open_count, 1);
  bool found = false;
  for (const std::string& row : snaps.at(0).rows) found |= row.find(" * Device ERROR * ") != std::string::npos;
  EXPECT_TRUE(found);
}

std::string read_text(const fs::path& p) { return read_file(p); }

TEST_F(IobTest, HardErrorWindowNamesTheMediumOrTheDrive) {
  struct Case {
    const char* drive;
    int device_word;
    const char* title;
  };
  // A set drive name wins over the device word. Without one the number picks the letter: 0 gives
  // A, 2 gives C.
  const Case cases[] = {{"/media/usb", 0, "Disk Error on Drive </media/usb>."},
                        {nullptr, 0, "Disk Error on Drive <A>."},
                        {nullptr, 2, "Disk Error on Drive <C>."}};
  for (const Case& c : cases) {
    const std::string prefix = (dir / "hard").string();
    open_headless("<snap w> r", prefix);
    hard_error_drive = c.drive;
    EXPECT_EQ(hard_error_handler(0x02, c.device_word), HARD_RETRY);
    hard_error_drive = nullptr;
    const std::string screen = read_text(prefix + "-w.txt");
    EXPECT_NE(screen.find(c.title), std::string::npos) << screen;
    EXPECT_NE(screen.find(" (R)etry ,(A)bort or Press <ESC> ? "), std::string::npos) << screen;
  }
}

TEST_F(IobTest, HardErrorInGraphicsModeAsksOnTheTextScreenAndGoesBack) {
  const std::string prefix = (dir / "graph").string();
  open_headless("<snap g> <Esc>", prefix);
  plat_graphics_mode(true);
  screen_frozen = 1;  // as graphics mode keeps it
  // The prompt needs the text screen, so the handler must leave graphics mode and then restore
  // both the mode and the frozen flag.
  EXPECT_EQ(hard_error_handler(0x0A, 0), HARD_FAIL);
  EXPECT_TRUE(plat_in_graphics());
  EXPECT_EQ(screen_frozen, 1);
  screen_frozen = 0;
  plat_graphics_mode(false);
  const std::string screen = read_text(prefix + "-g.txt");
  EXPECT_NE(screen.find(" (R)etry ,(A)bort or Press <ESC> ? "), std::string::npos) << screen;
}
}  // namespace
