#include "platform/portable.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// The shortest digits come from fmt's Dragonbox where its headers are
// installed (make web installs them): a fast exact algorithm, as the
// library's to_chars is. Without them, from a search over printf.
#if __has_include(<fmt/format.h>) && !defined(VIBE_NO_DRAGONBOX)
#define FMT_HEADER_ONLY
#include <fmt/format.h>
#define VIBE_HAVE_DRAGONBOX 1
#endif

char* put_shortest(char* first, char* last, double v) {
#if defined(__EMSCRIPTEN__)
  return put_shortest_fallback(first, last, v);
#else
  auto r = std::to_chars(first, last, v);
  return r.ec == std::errc() ? r.ptr : nullptr;
#endif
}

namespace {
char* put_text(char* first, char* last, const char* s, std::size_t n) {
  if (std::size_t(last - first) < n) return nullptr;
  std::memcpy(first, s, n);
  return first + n;
}

// The fewest significant digits that read back to v (v finite, not zero,
// positive), without trailing zeros, and the decimal exponent of the first.
void shortest_digits(double v, std::string& digits, int& exp10) {
#if defined(VIBE_HAVE_DRAGONBOX)
  const auto d = fmt::detail::dragonbox::to_decimal(v);
  digits = std::to_string(d.significand);
  int e = d.exponent;  // v = significand * 10^e
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back(), ++e;
  exp10 = e + int(digits.size()) - 1;
#else
  // More digits never stop reading back: the first p that does is found by
  // halving 1..17.
  char buf[40];
  int lo = 1, hi = 17;
  while (lo < hi) {
    const int p = (lo + hi) / 2;
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, v);
    if (std::strtod(buf, nullptr) == v) hi = p;
    else lo = p + 1;
  }
  std::snprintf(buf, sizeof buf, "%.*e", lo - 1, v);
  const char* e = std::strchr(buf, 'e');
  digits.clear();
  for (const char* c = buf; c < e; ++c)
    if (*c != '.') digits += *c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  exp10 = std::atoi(e + 1);
#endif
}
}  // namespace

char* put_shortest_fallback(char* first, char* last, double v) {
  if (std::isnan(v)) return std::signbit(v) ? put_text(first, last, "-nan", 4) : put_text(first, last, "nan", 3);
  if (std::isinf(v)) return v < 0 ? put_text(first, last, "-inf", 4) : put_text(first, last, "inf", 3);
  const bool negative = std::signbit(v);
  char out[400];
  std::size_t n = 0;
  if (negative) out[n++] = '-';
  if (v == 0) {
    out[n++] = '0';
    return put_text(first, last, out, n);
  }
  std::string digits;
  int exp10 = 0;
  shortest_digits(std::fabs(v), digits, exp10);
  const int p = int(digits.size());
  // Scientific d[.ddd]e±XX (two exponent digits at least) against fixed: the
  // shorter, fixed on a tie. Fixed writes a whole number as its exact value
  // (as %.0f does: as many digits as the shortest form padded with zeros).
  const int exp_digits = std::abs(exp10) >= 100 ? 3 : 2;
  const int sci_size = p + (p > 1 ? 1 : 0) + 2 + exp_digits;
  const int fixed_size = exp10 >= p - 1 ? exp10 + 1 : exp10 >= 0 ? p + 1 : p + 1 - exp10;
  if (fixed_size <= sci_size) {
    if (exp10 >= p - 1 && exp10 < 16) {
      // Below 10^16 the double is within half a unit of a whole number: the
      // padded digits are its value.
      std::memcpy(out + n, digits.data(), std::size_t(p));
      n += std::size_t(p);
      for (int k = 0; k < exp10 - (p - 1); ++k) out[n++] = '0';
    } else if (exp10 >= p - 1) {
      n += std::size_t(std::snprintf(out + n, sizeof out - n, "%.0f", std::fabs(v)));
    } else if (exp10 >= 0) {
      std::memcpy(out + n, digits.data(), std::size_t(exp10 + 1));
      n += std::size_t(exp10 + 1);
      out[n++] = '.';
      std::memcpy(out + n, digits.data() + exp10 + 1, std::size_t(p - exp10 - 1));
      n += std::size_t(p - exp10 - 1);
    } else {
      out[n++] = '0', out[n++] = '.';
      for (int k = 0; k < -exp10 - 1; ++k) out[n++] = '0';
      std::memcpy(out + n, digits.data(), std::size_t(p));
      n += std::size_t(p);
    }
  } else {
    out[n++] = digits[0];
    if (p > 1) {
      out[n++] = '.';
      std::memcpy(out + n, digits.data() + 1, std::size_t(p - 1));
      n += std::size_t(p - 1);
    }
    n += std::size_t(std::snprintf(out + n, sizeof out - n, "e%c%0*d", exp10 < 0 ? '-' : '+', exp_digits == 3 ? 3 : 2,
                                   std::abs(exp10)));
  }
  return put_text(first, last, out, n);
}
