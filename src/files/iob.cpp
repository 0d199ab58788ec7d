// The numbered-unit file layer. A unit is a POSIX descriptor; messages go
// to standard output in UTF-8, made from the program's CP866 text.
#include "files/iob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/files.h"
#include "files/iob_internal.h"
#include "tui/core.h"

namespace fs = std::filesystem;

int (*hard_error_hook)(int error_word, int device_word) = hard_error_handler;

bool iob_device_error(int err) {
  switch (err) {
    case EIO: case ENOSPC: case EDQUOT: case EROFS: case ENODEV: case ENXIO: case ENOMEDIUM:
      return true;
    default:
      return false;
  }
}

namespace {
int error_word(int err, bool writing) {
  if (err == EROFS) return 0x00;
  if (err == ENODEV || err == ENXIO || err == ENOMEDIUM) return 0x02;
  return writing ? 0x0A : 0x0B;
}

// The mount point of the file system that holds p (or would hold it).
std::string medium_of(const std::string& sys_path) {
  std::error_code ec;
  fs::path p = fs::absolute(sys_path, ec);
  while (!fs::exists(p, ec) && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return p.string();
  for (;;) {
    fs::path up = p.parent_path();
    struct stat su {};
    if (up == p || ::stat(up.c_str(), &su) != 0 || su.st_dev != st.st_dev) break;
    p = up;
  }
  return p.string();
}

// true: try again. An abort ends the program by the fatal path, which
// gives the terminal back first.
bool ask_retry(int err, bool writing, const std::string& sys_path) {
  const std::string medium = file_grid_name(file_display_name(medium_of(sys_path)));
  hard_error_drive = medium.c_str();
  // A character device (a printer, a terminal) is not a disk.
  struct stat st {};
  const bool device = ::stat(sys_path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
  const int answer = hard_error_hook(error_word(err, writing), device ? 0x8000 : 0);
  hard_error_drive = nullptr;
  if (answer == HARD_ABORT) kz_fatal("Hard Error: Abort");
  return answer == HARD_RETRY;
}

// The file behind a unit, for the device-error window. Callers close
// units themselves, so the layer keeps no table of its own.
std::string path_of(int fd) {
  char link[4096];
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(proc.c_str(), link, sizeof link - 1);
  return n > 0 ? std::string(link, std::size_t(n)) : std::string(".");
}

void transfer_error(const char* pair, int unit, long size) {
  char buf[160];
  std::snprintf(buf, sizeof buf, lang_text(pair), unit, int(size));
  iob_say(std::string(buf) + "\n");
  iob_close(unit);
}

// Moves size bytes; returns false after a short transfer.
bool transfer(int unit, char* p, long size, bool writing) {
  long done = 0;
  while (done < size) {
    const ssize_t n = writing ? ::write(unit, p + done, std::size_t(size - done))
                              : ::read(unit, p + done, std::size_t(size - done));
    if (n > 0) {
      done += n;
      continue;
    }
    if (n == 0 && !writing) return false;  // end of file
    const int err = n == 0 ? ENOSPC : errno;
    if (err == EINTR) continue;
    if (iob_device_error(err) && ask_retry(err, writing, path_of(unit))) continue;
    return false;
  }
  return true;
}
}  // namespace

void iob_say(const std::string& text) {
  std::fputs(cp866_plain_utf8(text).c_str(), stdout);
  std::fflush(stdout);
}

void iob_say_name(const char* pair, const std::string& name) {
  std::vector<char> buf(name.size() + 128);
  std::snprintf(buf.data(), buf.size(), lang_text(pair), name.c_str());
  iob_say(buf.data());
}

int iob_open_path(const std::string& sys_path, int flags, int mode) {
  for (;;) {
    int fd = ::open(sys_path.c_str(), flags | O_CLOEXEC, mode);
    if (fd == 0) {  // 0 means "no file" to the callers: move it up
      const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
      ::close(fd);
      fd = moved;
    }
    if (fd > 0) return fd;
    const int err = errno;
    if (err == EINTR) continue;
    if (!iob_device_error(err) || !ask_retry(err, (flags & O_ACCMODE) != O_RDONLY, sys_path))
      return -1;
  }
}

int iob_create_new(const char* name, int verbose) {
  const std::string path = file_sys_path(name);
  // Only a file is taken away; a device, pipe or directory of that name
  // stays, and is not written either.
  struct stat st {};
  int fd = -1;
  if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
    ::unlink(path.c_str());
  if (::lstat(path.c_str(), &st) != 0) fd = iob_open_path(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd <= 0) {
    iob_say_name("\n?IOB-W-CREATE File <%s> Failure.\n\0\n?IOB Ошибка создания файла <%s>.\n"_cp,
                 name);
    return 0;
  }
  if (verbose) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d", fd);
    iob_say("\n?IOB-I-CREATE New File <" + std::string(name) + ">. LUN= " + buf + ".\n");
  }
  return fd;
}

int iob_open_old(const char* name, int verbose) {
  // Taken only when the descriptor is a regular file: a device never ends.
  // A device or pipe by name is not even opened; one that takes the name's
  // place in between is caught on the descriptor, opened without waiting (a
  // pipe's open would wait for a writer for ever).
  const std::string path = file_sys_path(name);
  struct stat st {};
  const bool by_name = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
  const int fd = by_name ? -1 : iob_open_path(path, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd <= 0 && !by_name) {
    iob_say_name("\n?IOB-W-File <%s> NOT Found.\n\0\n?IOB Файл <%s> не найден.\n"_cp, name);
    return 0;
  }
  if (by_name || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd > 0) ::close(fd);
    iob_say_name("\n?IOB-W-File <%s> is NOT a Regular File.\n\0"
                 "\n?IOB Файл <%s> не является обычным файлом.\n"_cp,
                 name);
    return 0;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (verbose) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d", fd);
    iob_say("\n?IOB-I-OPEN Old File <" + std::string(name) + ">. LUN= " + buf + ".\n");
  }
  return fd;
}

int iob_write(int unit, const void* buffer, long size) {
  if (unit > 0 && transfer(unit, static_cast<char*>(const_cast<void*>(buffer)), size, true))
    return unit;
  transfer_error("?IOB-W-WRITE Error. lun = %d n_siz = %d.\0?IOB Ошибка записи. lun = %d n_siz = %d."_cp,
                 unit, size);
  return 0;
}

int iob_read(int unit, void* buffer, long size) {
  if (unit > 0 && transfer(unit, static_cast<char*>(buffer), size, false)) return unit;
  transfer_error(
      "?IOB-W-READ Error. lun = %d n_siz = %d.\0?IOB-W Ошибка чтения. lun = %d n_siz = %d."_cp,
      unit, size);
  return 0;
}

int iob_close(int unit) {
  if (unit <= 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "?IOB-W-Error CLOSE LUN = %d.\n", unit);
    iob_say(buf);
    return 0;
  }
  return ::close(unit) == 0 ? 0 : -1;
}
