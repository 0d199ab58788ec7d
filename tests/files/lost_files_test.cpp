// Files that must not be lost or left behind: copies and saves over an old
// file on a full disk, the temporary file on every way out of a save, names
// in any characters, and pipes or devices where a file is read.
#include <fcntl.h>
#include "support/dev_full.h"
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "files/browser.h"
#include "files/iob.h"
#include "files_fixture.h"
#include "platform/keycodes.h"

namespace {
using LostFiles = FilesTest;

// Hidden names anywhere under d: temporary files left behind.
std::vector<std::string> hidden_under(const fs::path& d) {
  std::vector<std::string> v;
  for (const auto& e : fs::recursive_directory_iterator(d))
    if (e.path().filename().string()[0] == '.') v.push_back(e.path().string());
  return v;
}

std::vector<std::string> names_in(const fs::path& d) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(d)) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

BrowserEntry entry(const std::string& name, bool is_dir = false) {
  BrowserEntry e;
  e.name = name;
  e.is_dir = is_dir;
  return e;
}

// The medium fills up after `bytes` bytes of any one file.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = bytes;
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
  bool ok_ = false;
};

int hook_abort(int, int) { return HARD_ABORT; }

TEST_F(LostFiles, CopyOverAnOldFileOnAFullDiskKeepsTheOldFile) {
  const std::string old_data(20000, 'o'), new_data(200000, 'n');
  write_file(dir / "new.scr", new_data);
  write_file(dir / "old.scr", old_data);
  fs::create_directories(dir / "tree" / "deep");
  write_file(dir / "tree" / "deep" / "old.scr", new_data);
  fs::create_directories(dir / "copy" / "tree" / "deep");  // the tree copied before
  write_file(dir / "copy" / "tree" / "deep" / "old.scr", old_data);
  struct Case {
    const char* what;
    BrowserEntry from;
    std::string target;
    fs::path kept;
  };
  const Case cases[] = {
      {"file", entry("new.scr"), "old.scr", dir / "old.scr"},
      {"directory", entry("tree", true), "copy", dir / "copy" / "tree" / "deep" / "old.scr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStdout();
    bool copied;
    {
      FullDisk full(65536);
      ASSERT_TRUE(full.ok());
      copied = browser_copy(dir, c.from, c.target);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(copied);
    EXPECT_EQ(read_file(c.kept), old_data);
    EXPECT_EQ(hidden_under(dir), std::vector<std::string>{});
  }
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"copy", "new.scr", "old.scr", "tree"}));
  // With room on the disk the same copies replace the old files.
  EXPECT_TRUE(browser_copy(dir, entry("new.scr"), "old.scr"));
  EXPECT_EQ(read_file(dir / "old.scr"), new_data);
  EXPECT_TRUE(browser_copy(dir, entry("tree", true), "copy"));
  EXPECT_EQ(read_file(dir / "copy" / "tree" / "deep" / "old.scr"), new_data);
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"copy", "new.scr", "old.scr", "tree"}));
}

TEST_F(LostFiles, CopyKeepsLinksAndPermissionsAndRefusesDevices) {
  write_file(dir / "src.txt", "new");
  fs::permissions(dir / "src.txt", fs::perms(0640));
  write_file(dir / "real.txt", "old");
  fs::create_symlink("real.txt", dir / "link.txt");
  EXPECT_TRUE(browser_copy(dir, entry("src.txt"), "link.txt"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));  // the link stays, its file is replaced
  EXPECT_EQ(read_file(dir / "real.txt"), "new");
  EXPECT_EQ(fs::status(dir / "real.txt").permissions() & fs::perms::all, fs::perms(0640));
  ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0644), 0);
  EXPECT_FALSE(browser_copy(dir, entry("src.txt"), "pipe.txt"));  // not replaced, not waited on
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.txt"));
  EXPECT_FALSE(browser_copy(dir, entry("pipe.txt"), "from-pipe.txt"));
  EXPECT_FALSE(fs::exists(dir / "from-pipe.txt"));
}

TEST_F(LostFiles, AbortInTheDiskErrorWindowRemovesTheTemporaryFile) {
  const std::string name = (dir / "old.scr").string();
  write_file(name, "OLD");
  if (!dev_full_works()) GTEST_SKIP() << "no /dev/full character device";
  hard_error_hook = hook_abort;
  EXPECT_EXIT(
      {
        SafeSave save;
        const int unit = safe_save_create(save, name.c_str(), 0);
        const int full = ::open("/dev/full", O_WRONLY);  // the medium fills up under the unit
        ::dup2(full, unit);
        iob_write(unit, "NEW", 3);
        std::_Exit(3);  // not reached: Abort ends the program
      },
      testing::ExitedWithCode(1), "Hard Error: Abort");
  hard_error_hook = hard_error_handler;
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"old.scr"});
  EXPECT_EQ(read_file(name), "OLD");
}

TEST_F(LostFiles, EveryOtherWayOutOfASaveRemovesTheTemporaryFile) {
  const std::string name = (dir / "old.scr").string();
  write_file(name, "OLD");
  {  // a save given up without finishing
    SafeSave save;
    const int unit = safe_save_create(save, name.c_str(), 0);
    ASSERT_GT(unit, 0);
    EXPECT_EQ(names_in(dir).size(), 2u);
    ::close(unit);
  }
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"old.scr"});
  EXPECT_EXIT(
      {
        SafeSave save;
        safe_save_create(save, name.c_str(), 0);
        std::exit(0);  // any end of the program while a save is under way
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"old.scr"});
  EXPECT_EQ(read_file(name), "OLD");
  // A child that ends while its parent saves leaves the parent's file alone.
  SafeSave save;
  int unit = safe_save_create(save, name.c_str(), 0);
  ASSERT_GT(unit, 0);
  EXPECT_EXIT(std::exit(0), testing::ExitedWithCode(0), "");
  unit = iob_write(unit, "NEW", 3);
  EXPECT_EQ(safe_save_finish(save, unit), 0);
  EXPECT_EQ(read_file(name), "NEW");
}

// Names the system gives that code page 866 cannot show: each is listed
// with an approximation and opened by its own bytes.
struct OddName {
  const char* sys;  // the bytes on disk
  const char* grid;  // columns 0 to 11 of its list line
};
const OddName odd_names[] = {
    {"\xce\xa9.scr", "?        scr"},              // Ω
    {"\xe6\x97\xa5\xe6\x9c\xac.scr", "??       scr"},  // 日本
    {"\xc3\xa9.scr", "e        scr"},              // é
    {"z\xff.scr", "z?       scr"},                 // not UTF-8
};

TEST_F(LostFiles, NamesOutsideTheCodePageAreListedAndOpenedInAnyDirectory) {
  const fs::path odd_dir = dir / "caf\xc3\xa9";  // café
  fs::create_directory(odd_dir);
  for (const OddName& n : odd_names) write_file(odd_dir / n.sys, std::string("data of ") + n.sys);
  const std::string out = dir.string();
  files_output_dir = out.c_str();
  browser_sort_key = SORT_NAME;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(odd_names[i].sys);
    snaps.clear();
    // The output directory lists "..", "café"; inside it "..", then the files.
    std::vector<int> keys = {key::enter, key::down, key::enter, SNAP};
    for (int k = 0; k <= i; ++k) keys.push_back(key::down);
    keys.push_back(key::enter);
    for (int k : keys) key_stuff(k);
    const char* name = get_file_name("*.SCR", 0);
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(snaps.size(), 1u);
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(snaps[0].rows[std::size_t(4 + k)].substr(40, 12), odd_names[k].grid);
    EXPECT_NE(snaps[0].rows[1].find("cafe"), std::string::npos) << snaps[0].rows[1];
    testing::internal::CaptureStdout();
    int unit = iob_open_old(name, 0);
    const std::string expected = std::string("data of ") + odd_names[i].sys;
    std::string got(expected.size(), '\0');
    if (unit > 0) unit = iob_read(unit, got.data(), long(got.size()));
    if (unit > 0) iob_close(unit);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(got, expected) << said;
    // A save over the chosen file lands on it, not beside it.
    SafeSave save;
    testing::internal::CaptureStdout();
    unit = safe_save_create(save, name, 0);
    if (unit > 0) unit = iob_write(unit, "saved", 5);
    EXPECT_EQ(safe_save_finish(save, unit), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(read_file(odd_dir / odd_names[i].sys), "saved");
    EXPECT_EQ(names_in(odd_dir).size(), 4u);
  }
}

// The copy dialog shows the approximation; left as it is, the target is the
// entry itself (a copy onto itself fails, as for any name), edited it is
// the typed name, and the copy reads the real file either way.
TEST_F(LostFiles, CopyDialogOfANameOutsideTheCodePage) {
  const std::string e_acute = "\xc3\xa9.scr";
  write_file(dir / e_acute, "E");
  BrowserEntry e = entry(e_acute);
  stuff_keys({SNAP, key::enter, key::right, key::enter});
  EXPECT_TRUE(browser_operation(key::f(5), dir, e));
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0].rows[6].find("<e.scr> to"), std::string::npos) << snaps[0].rows[6];
  EXPECT_EQ(names_in(dir), std::vector<std::string>{e_acute});
  stuff_text("x");  // over the first character
  stuff_keys({key::enter, key::right, key::enter});
  EXPECT_TRUE(browser_operation(key::f(5), dir, e));
  EXPECT_EQ(read_file(dir / "x.scr"), "E");
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"x.scr", e_acute}));
}

TEST_F(LostFiles, FileMessagesNameTheRealFile) {
  const std::string sys = (dir / "caf\xc3\xa9" / "\xe6\x97\xa5.scr").string();
  testing::internal::CaptureStdout();
  EXPECT_EQ(iob_open_old(file_display_name(sys).c_str(), 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n?IOB-W-File <" + sys + "> NOT Found.\n");
}

// A pipe must not block the open, a device must not be read for ever.
TEST_F(LostFiles, PipesAndDevicesAreNotReadAsPictures) {
  const std::string fifo = (dir / "x.scr").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& name : {fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(name);
    EXPECT_EXIT(
        {
          ::alarm(5);
          testing::internal::CaptureStdout();
          const int unit = iob_open_old(name.c_str(), 0);
          const std::string said = testing::internal::GetCapturedStdout();
          std::_Exit(unit == 0 && said == "\n?IOB-W-File <" + name + "> is NOT a Regular File.\n" ? 0
                                                                                                 : 3);
        },
        testing::ExitedWithCode(0), "");
  }
}

TEST_F(LostFiles, DialogSaysAPipeIsNoFile) {
  const std::string fifo = (dir / "x.scr").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (int new_file : {0, 1}) {
    SCOPED_TRACE(new_file);
    snaps.clear();
    stuff_text(fifo);
    stuff_keys({key::enter, SNAP, key::enter, key::esc});
    EXPECT_EQ(get_file_name("", new_file), nullptr);
    ASSERT_GE(snaps.size(), 1u);
    const char* text = new_file ? "Cannot create File <" : "> is not a regular File.";
    bool found = false;
    for (const std::string& row : snaps[0].rows) found |= row.find(text) != std::string::npos;
    EXPECT_TRUE(found);
    EXPECT_TRUE(fs::is_fifo(fifo));
  }
}
}  // namespace
