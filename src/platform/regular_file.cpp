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

bool plat_read_regular(const char* path, std::string& text, std::size_t max_bytes,
                       bool* not_regular, bool* cut) {
  text.clear();
  if (cut) *cut = false;
  std::FILE* f = plat_fopen_regular(path, not_regular);
  if (!f) return false;
  char buf[1 << 15];
  std::size_t n;
  while (text.size() <= max_bytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (text.size() > max_bytes) {
    text.resize(max_bytes);
    if (cut) *cut = true;
  }
  return ok;
}
