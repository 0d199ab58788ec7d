// Name patterns and the two encodings of a file name.
#include <cstring>
#include <string>

#include "files/files.h"
#include "platform/cp866.h"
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

namespace {
// A byte of a system name that has no CP866 form is kept inside the CP866
// name as FILE_BYTE_MARK and two hexadecimal digits. The mark is a control
// character, which typed text never holds; a control character of a system
// name is kept the same way, so every system name comes back as it was.
constexpr char FILE_BYTE_MARK = '\x01';

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The raw byte a mark at text[i] stands for, or -1.
int marked_byte(const std::string& text, std::size_t i) {
  if (text[i] != FILE_BYTE_MARK || i + 2 >= text.size()) return -1;
  const int hi = hex_digit(text[i + 1]), lo = hex_digit(text[i + 2]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

void mark_bytes(std::string& out, const std::string& raw, std::size_t from, std::size_t to) {
  static const char digits[] = "0123456789ABCDEF";
  for (std::size_t k = from; k < to; ++k) {
    const unsigned char b = static_cast<unsigned char>(raw[k]);
    out += FILE_BYTE_MARK;
    out += digits[b >> 4];
    out += digits[b & 15];
  }
}

// The code point of the well-formed UTF-8 sequence at s[i..), advancing i,
// or -1 (i past the bytes that do not form one): overlong forms,
// surrogates and code points past U+10FFFF are not characters.
long next_char(const std::string& s, std::size_t& i) {
  const std::size_t start = i;
  const char32_t cp = cp866::utf8_next(s.data(), s.size(), i);
  std::string again;
  cp866::append_utf8(again, cp);
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || s.compare(start, i - start, again) != 0)
    return -1;
  return long(cp);
}

// Latin letters with marks, U+00C0 to U+017F, as their base letters.
const char latin_bases[] =
    "AAAAAA?CEEEEIIII?NOOOOO??UUUUY??aaaaaa?ceeeeiiii?nooooo??uuuuy?y"
    "AaAaAaCcCcCcCcDd??EeEeEeEeEeGgGgGgGgHh??IiIiIiIiI???JjKk?LlLlLl?"
    "???NnNnNn???OoOoOo??RrRrRrSsSsSsSsTtTt??UuUuUuUuUuUuWwYyYZzZzZz?";
}  // namespace

// Control characters stay themselves: they are not the PC glyphs here.
// Marked bytes of a system name go out as those bytes.
std::string cp866_plain_utf8(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (const int raw = marked_byte(text, i); raw >= 0) {
      out += char(raw);
      i += 2;
    } else if (c < 0x20 || c == 0x7F) {
      out += char(c);
    } else {
      cp866::append_utf8(out, cp866::to_unicode(c));
    }
  }
  return out;
}

std::string file_sys_path(const std::string& cp866_name) { return cp866_plain_utf8(cp866_name); }

std::string file_display_name(const std::string& sys_name) {
  std::string out;
  for (std::size_t i = 0; i < sys_name.size();) {
    const std::size_t start = i;
    const long cp = next_char(sys_name, i);
    const int c = cp < 0 ? -1 : cp866::from_unicode(char32_t(cp));
    // A character whose CP866 code is a control code would come back as that
    // control character, not as itself: it is kept as bytes too.
    if (c >= 0x20 && c != 0x7F) out += char(c);
    else mark_bytes(out, sys_name, start, i);
  }
  return out;
}

std::string file_grid_name(const std::string& cp866_name) {
  const std::string sys = file_sys_path(cp866_name);
  std::string out;
  for (std::size_t i = 0; i < sys.size();) {
    const long cp = next_char(sys, i);
    const int c = cp < 0 ? -1 : cp866::from_unicode(char32_t(cp));
    if (c >= 0x20 && c != 0x7F) out += char(c);
    else if (cp >= 0xC0 && cp < 0x180) out += latin_bases[cp - 0xC0];
    else out += '?';
  }
  return out;
}
