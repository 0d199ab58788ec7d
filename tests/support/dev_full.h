// /dev/full as the tests use it: a character device whose every write fails
// with ENOSPC. In a container or chroot it may be missing or a plain file
// (where writes succeed), so the tests that need it skip instead.
#pragma once
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

inline bool dev_full_works() {
  struct stat st;
  if (::stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const int fd = ::open("/dev/full", O_WRONLY);
  if (fd < 0) return false;
  const bool fails = ::write(fd, "x", 1) < 0 && errno == ENOSPC;
  ::close(fd);
  return fails;
}
