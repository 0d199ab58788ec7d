// Saving over an existing file without losing it: the new contents are
// written to a temporary file in the same directory (so the rename stays on
// one file system) and renamed over the target only when complete.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/files.h"
#include "files/iob.h"
#include "files/iob_internal.h"
#include "tui/core.h"

namespace fs = std::filesystem;

namespace {
const char* const create_failure =
    "\n?IOB-W-CREATE File <%s> Failure.\n\0\n?IOB Ошибка создания файла <%s>.\n"_cp;

// A hidden name beside the target, so the browser does not list it.
std::string temp_beside(const std::string& sys_target, int attempt) {
  const fs::path t(sys_target);
  char tail[48];
  std::snprintf(tail, sizeof tail, ".~%ld.%d", long(::getpid()), attempt);
  return (t.parent_path() / ("." + t.filename().string() + tail)).string();
}
}  // namespace

int safe_save_create(SafeSave& save, const char* name, int verbose) {
  save.target = name;
  save.temp_path.clear();
  save.unit = 0;
  const std::string sys = file_sys_path(name);
  std::error_code ec;
  if (fs::is_directory(sys, ec)) {
    iob_say_name(create_failure, name);
    return 0;
  }
  for (int attempt = 0; attempt < 100 && save.unit <= 0; ++attempt) {
    const std::string temp = temp_beside(sys, attempt);
    const int fd = iob_open_path(temp, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd > 0) {
      save.temp_path = temp;
      save.unit = fd;
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (save.unit <= 0) {
    iob_say_name(create_failure, name);
    return 0;
  }
  if (verbose) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", save.unit);
    iob_say("\n?IOB-I-CREATE New File <" + save.target + ">. LUN= " + buf + ".\n");
  }
  return save.unit;
}

int safe_save_finish(SafeSave& save, int unit) {
  bool complete = unit > 0;
  if (complete) {
    complete = ::fsync(unit) == 0;
    complete = iob_close(unit) == 0 && complete;
    if (!complete) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "?IOB-W-Error CLOSE LUN = %d.\n", unit);
      iob_say(buf);
    }
  } else {
    iob_close(unit);
  }
  save.unit = 0;
  if (save.temp_path.empty()) return -1;
  if (complete && ::rename(save.temp_path.c_str(), file_sys_path(save.target).c_str()) == 0) {
    save.temp_path.clear();
    return 0;
  }
  if (complete) iob_say_name(create_failure, save.target);
  ::unlink(save.temp_path.c_str());
  save.temp_path.clear();
  return -1;
}
