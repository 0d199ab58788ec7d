#include "platform/safe_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {
// A few saves can be under way at once (a save inside a save's question);
// each slot is written before it is marked used, so a handler never reads
// half a name.
constexpr int n_slots = 16;
struct HeldTemp {
  volatile sig_atomic_t used;
  pid_t pid;
  char path[PATH_MAX];
};
HeldTemp held[n_slots];
volatile sig_atomic_t child_group = 0;
pid_t child_parent = 0;

constexpr int ending_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// Installed with SA_RESETHAND, only where the signal had its default action:
// the files go, then the signal ends the process as it would have. (The
// terminal backend's own handler unlinks them as well.)
void on_ending_signal(int sig) {
  plat_leftovers_remove();
  raise(sig);
}

void install_once() {
  static bool done = false;
  if (done) return;
  done = true;
  std::atexit(plat_leftovers_remove);
  for (int s : ending_signals) {
    struct sigaction old {};
    if (sigaction(s, nullptr, &old) != 0 || old.sa_handler != SIG_DFL ||
        (old.sa_flags & SA_SIGINFO))
      continue;
    struct sigaction sa {};
    sa.sa_handler = on_ending_signal;
    sa.sa_flags = SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    sigaction(s, &sa, nullptr);
  }
}

int open_plain(const std::string& path, int flags, int mode) {
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool copy_old(const std::string& path, std::FILE* out) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  char buf[1 << 15];
  std::size_t n;
  bool ok = true;
  while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0) ok = std::fwrite(buf, 1, n, out) == n;
  ok = !std::ferror(in) && ok;
  std::fclose(in);
  return ok;
}

// Devices and pipes take the bytes as they come; nothing to keep.
bool write_direct(const std::string& path, const std::function<bool(std::FILE*)>& fill,
                  bool append) {
  std::FILE* out = std::fopen(path.c_str(), append ? "ab" : "wb");
  if (!out) return false;
  bool ok = fill(out);
  ok = plat_stream_ok(out) && ok;
  const int err = errno;
  ok = std::fclose(out) == 0 && ok;
  if (!ok && errno == 0) errno = err ? err : EIO;
  return ok;
}
}  // namespace

std::string plat_save_temp_name(const std::string& path, int attempt) {
  const std::filesystem::path target(path);
  char tail[48];
  std::snprintf(tail, sizeof tail, ".~%ld.%d", long(::getpid()), attempt);
  return (target.parent_path() / ("." + target.filename().string() + tail)).string();
}

bool plat_save_hold(const std::string& temp_path) {
  install_once();
  if (temp_path.size() >= PATH_MAX) return false;
  for (HeldTemp& h : held) {
    if (h.used) continue;
    std::memcpy(h.path, temp_path.c_str(), temp_path.size() + 1);
    h.pid = ::getpid();
    h.used = 1;
    return true;
  }
  return false;
}

void plat_save_release(const std::string& temp_path) {
  for (HeldTemp& h : held)
    if (h.used && temp_path == h.path) h.used = 0;
}

void plat_hold_child_group(int pgid) {
  install_once();
  child_parent = ::getpid();
  child_group = pgid;
}

void plat_leftovers_remove() {
  // A forked child that ends leaves its parent's things alone.
  const pid_t me = ::getpid();
  if (child_group > 0 && child_parent == me) {
    ::kill(-pid_t(child_group), SIGKILL);
    child_group = 0;
  }
  for (HeldTemp& h : held)
    if (h.used && h.pid == me && ::unlink(h.path) == 0) h.used = 0;
  for (HeldTemp& h : held)  // directories, now that their files are gone
    if (h.used && h.pid == me) {
      ::rmdir(h.path);
      h.used = 0;
    }
}

bool plat_stream_ok(std::FILE* out) {
  const bool flushed = std::fflush(out) == 0;
  if (std::ferror(out)) {
    if (errno == 0) errno = EIO;
    return false;
  }
  return flushed;
}

int plat_save_open(const std::string& path, PlatOpenFn open_fn, std::string& target,
                   std::string& temp) {
  if (!open_fn) open_fn = open_plain;
  target = path;
  temp.clear();
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return -1;
  if (exists && !S_ISREG(old.st_mode)) {
    errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  // An existing link is followed: the link stays, the file it names changes.
  if (exists) {
    std::error_code ec;
    const auto real = std::filesystem::canonical(path, ec);
    if (!ec) target = real.string();
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = plat_save_temp_name(target, attempt);
    const int fd = open_fn(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
      if (exists) ::fchmod(fd, old.st_mode & 07777);  // the old file's permissions stay
      temp = name;
      plat_save_hold(temp);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool plat_save_file(const std::string& path, const std::function<bool(std::FILE*)>& fill,
                    bool append, PlatOpenFn open_fn) {
  errno = 0;
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode)) return write_direct(path, fill, append);
  std::string target, temp;
  const int fd = plat_save_open(path, open_fn, target, temp);
  if (fd < 0) return false;
  std::FILE* out = ::fdopen(fd, "wb");
  bool ok = out != nullptr;
  if (!out) ::close(fd);
  ok = ok && (!append || !exists || copy_old(target, out));
  ok = ok && fill(out);
  int err = ok ? 0 : (errno ? errno : EIO);
  if (out) {
    if (!plat_stream_ok(out) && ok) ok = false, err = errno;
    if (::fsync(fd) != 0 && ok) ok = false, err = errno;
    if (std::fclose(out) != 0 && ok) ok = false, err = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false, err = errno;
  if (!ok) ::unlink(temp.c_str());
  plat_save_release(temp);
  errno = err;
  return ok;
}
