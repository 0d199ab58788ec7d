// Saving over an existing file without losing it: the new contents are
// written to a temporary file in the same directory (so the rename stays on
// one file system) and renamed over the target only when complete. Every
// way out of a save takes the temporary file away: the finish, the
// record's end, the program's end (an Abort in the disk-error window
// leaves through exit) and an ending signal (platform/safe_write.h).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "files/files.h"
#include "files/iob.h"
#include "files/iob_internal.h"
#include "platform/safe_write.h"
#include "tui/core.h"

namespace {
const char* const create_failure =
    "\n?IOB-W-CREATE File <%s> Failure.\n\0\n?IOB Ошибка создания файла <%s>.\n"_cp;
}  // namespace

SafeSave::~SafeSave() { safe_save_abandon(*this); }

int safe_save_begin(SafeSave& save, const std::string& sys_target) {
  safe_save_abandon(save);
  // The file layer's units are above 0 and its opens ask about device errors.
  const int fd = plat_save_open(sys_target, iob_open_path, save.sys_target, save.temp_path);
  if (fd <= 0) return -1;
  save.unit = fd;
  return fd;
}

bool safe_save_commit(SafeSave& save) {
  if (save.temp_path.empty()) return false;
  const bool done = ::rename(save.temp_path.c_str(), save.sys_target.c_str()) == 0;
  if (done) {
    plat_save_release(save.temp_path);
    save.temp_path.clear();
  } else {
    safe_save_abandon(save);
  }
  return done;
}

void safe_save_abandon(SafeSave& save) {
  save.unit = 0;
  if (save.temp_path.empty()) return;
  ::unlink(save.temp_path.c_str());
  plat_save_release(save.temp_path);
  save.temp_path.clear();
}

int safe_save_create(SafeSave& save, const char* name, int verbose) {
  save.target = name;
  if (safe_save_begin(save, file_sys_path(name)) <= 0) {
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
  save.unit = 0;  // closed above, or by the file layer after a failed transfer
  if (save.temp_path.empty()) return -1;
  if (!complete) {
    safe_save_abandon(save);
    return -1;
  }
  if (safe_save_commit(save)) return 0;
  iob_say_name(create_failure, save.target);
  return -1;
}

int safe_save_write_all(SafeSave& save, int unit, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t w = ::write(unit, text.data() + done, text.size() - done);
    if (w <= 0) break;
    done += std::size_t(w);
  }
  if (done < text.size()) {  // a short write: the old file stays
    ::close(unit);
    unit = 0;
  }
  return safe_save_finish(save, unit);
}

bool safe_save_file(const std::string& sys_target, const std::function<bool(std::FILE*)>& fill) {
  return plat_save_file(sys_target, fill, false, iob_open_path);
}
