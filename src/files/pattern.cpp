// Name patterns and the two encodings of a file name.
#include <cstring>
#include <string>

#include "files/files.h"
#include "tui/core.h"

namespace {
bool same_char(char p, char n) {
  return kz_toupper(static_cast<unsigned char>(p)) == kz_toupper(static_cast<unsigned char>(n));
}

// '*' any run, '?' any one character; iterative with one back-track point.
bool glob(const char* p, const char* pe, const char* n, const char* ne) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (n < ne) {
    if (p < pe && *p == '*') {
      star = p++;
      resume = n;
    } else if (p < pe && (*p == '?' || same_char(*p, *n))) {
      ++p, ++n;
    } else if (star) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pe && *p == '*') ++p;
  return p == pe;
}
}  // namespace

bool file_match(const char* pattern, const char* name) {
  if (!pattern || !*pattern) pattern = "*";
  const char* pe = pattern + std::strlen(pattern);
  const char* ne = name + std::strlen(name);
  const char* pdot = std::strrchr(pattern, '.');
  if (!pdot) return glob(pattern, pe, name, ne);
  const char* ndot = std::strrchr(name, '.');
  const char* nbase_end = ndot ? ndot : ne;
  const char* next = ndot ? ndot + 1 : ne;
  return glob(pattern, pdot, name, nbase_end) && glob(pdot + 1, pe, next, ne);
}

// Control characters stay themselves: they are not the PC glyphs here.
std::string cp866_plain_utf8(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) out += char(c);
    else cp866::append_utf8(out, cp866::to_unicode(c));
  }
  return out;
}

std::string file_sys_path(const std::string& cp866_name) { return cp866_plain_utf8(cp866_name); }

std::string file_display_name(const std::string& sys_name) { return cp866::from_utf8(sys_name); }
