#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* plat_fopen_regular(const char* path, bool* not_regular) {
  if (not_regular) *not_regular = false;
  if (!path) return nullptr;
  // A device is not even opened (opening some has effects of its own); the
  // descriptor is checked again, as the name may change in between.
  struct stat st {};
  if (::stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
    if (not_regular) *not_regular = true;
    return nullptr;
  }
  // Without O_NONBLOCK the open of a pipe waits for a writer.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (not_regular) *not_regular = true;
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "r");
  if (!f) ::close(fd);
  return f;
}
