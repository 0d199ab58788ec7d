/*
 * Provides the basic services for messages, fatal exit, memory, time of day and text. The
 * allocator pair shares kz_alocnt, so a block from kz_alloc must go back through kz_free for the
 * count to hold. Times travel as fixed-width text, which time_diff parses into hundredths of a
 * second and formats again. The text helpers change strings in place.
 */
#include "tui/core.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

int16_t lang_flag = 1;
int16_t kz_errno = KZ_OK;
int16_t kz_alocnt = 0;
void (*kz_fatal_hook)() = nullptr;

const char* lang_text(const char* pair) {
  if (!pair) return nullptr;
  // Both halves lie in one literal, split by a zero byte: for "No\0Нет" the second starts at
  // offset 3. A string without a second half must not be passed here.
  return lang_flag == 1 ? pair + std::strlen(pair) + 1 : pair;
}

void kz_fatal(const char* text) {
  if (kz_fatal_hook) {
    auto hook = kz_fatal_hook;
    kz_fatal_hook = nullptr;  // a fault inside the hook must not loop
    hook();
  }
  std::fprintf(stderr, "\nFATAL ERROR: <%s>.\n", text);
  std::exit(1);
}

void* kz_alloc(std::size_t count, std::size_t size) {
  // An empty request still gets a real one-byte block, so null means only that memory ran out, and
  // the block is counted and freed like the others.
  void* p = (count == 0 || size == 0) ? std::calloc(1, 1) : std::calloc(count, size);
  if (!p) {
    kz_errno = KZ_NO_MEMORY;
    return nullptr;
  }
  ++kz_alocnt;
  return p;
}

int kz_free(void* block) {
  if (block) {
    std::free(block);
    --kz_alocnt;
  }
  return kz_alocnt;
}

namespace {
void zero_blanks(char* s) {
  for (; *s; ++s)
    if (*s == ' ') *s = '0';
}
void format_time(char* buffer, int h, int m, int s, int hs) {
  // Each field two digits: the values are never negative, unsigned says so.
  std::snprintf(buffer, 12, "%2u:%2u:%2u.%2u", unsigned(h) % 100, unsigned(m) % 100, unsigned(s) % 100,
                unsigned(hs) % 100);
  // Padding blanks become zeros: " 9: 5: 0. 7" turns into "09:05:00.07", 11 characters plus the
  // terminator.
  zero_blanks(buffer);
}
bool parse_time(const char* text, long& hundredths) {
  int h, m, s, hs;
  if (!text || std::sscanf(text, "%d:%d:%d.%d", &h, &m, &s, &hs) != 4) return false;
  hundredths = ((h * 60L + m) * 60L + s) * 100L + hs;
  return true;
}
}  // namespace

void time_now(char* buffer) {
  PlatDateTime t = plat_now();
  format_time(buffer, t.hour, t.minute, t.second, t.hundredths);
}

// The difference wraps through midnight: a run that starts before and ends
// after it is still a short run.
int time_diff(char* earlier, const char* later) {
  long a, b;
  if (!parse_time(later, b)) return -2;
  if (!parse_time(earlier, a)) return -1;
  constexpr long day = 24L * 3600 * 100;
  // From 23:59:59.00 to 00:00:01.00, b - a is -8639800; adding a day gives 200, or two seconds.
  // The result replaces the text in earlier.
  long d = ((b - a) % day + day) % day;
  format_time(earlier, int(d / 360000), int(d / 6000 % 60), int(d / 100 % 60), int(d % 100));
  return 0;
}

int is_blank_char(int ch) { return (ch >= 9 && ch <= 13) || ch == 32; }

void txt_upper(char* s) {
  for (; *s; ++s) {
    unsigned char c = *s;
    if (c < 128) *s = char(std::toupper(c));
  }
}

void txt_blank(char* s) {
  for (; *s; ++s) *s = ' ';
}

void buf_blank(char* buffer, int len) {
  if (len <= 0) return;
  // len includes the terminator, so 5 gives four blanks.
  std::memset(buffer, ' ', len - 1);
  buffer[len - 1] = '\0';
}

int txt_is_blank(const char* s) {
  for (; *s; ++s)
    if (!is_blank_char(static_cast<unsigned char>(*s))) return 0;
  return 1;
}

void txt_rtrim(char* s) {
  std::size_t n = std::strlen(s);
  while (n > 0 && is_blank_char(static_cast<unsigned char>(s[n - 1]))) s[--n] = '\0';
}

const char* txt_skip_blanks(const char* s) {
  while (*s && is_blank_char(static_cast<unsigned char>(*s))) ++s;
  return s;
}
char* txt_skip_blanks(char* s) {
  return const_cast<char*>(txt_skip_blanks(static_cast<const char*>(s)));
}

int kz_toupper(int ch) {
  if (ch < 0) return ch;
  if (ch < 128) return std::toupper(ch);
  // Lower-case Cyrillic lies in two separate runs of CP866, hence two offsets: 160 becomes 128 and
  // 224 becomes 144.
  if (ch >= 160 && ch <= 175) return ch - 32;
  if (ch >= 224 && ch <= 239) return ch - 80;
  return ch;
}

int is_cyr_letter(int ch) { return (ch >= 128 && ch <= 175) || (ch >= 224 && ch <= 239); }
