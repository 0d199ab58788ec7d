#include "platform/portable.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

char* put_shortest(char* first, char* last, double v) {
#if defined(__EMSCRIPTEN__)
  return put_shortest_printf(first, last, v);
#else
  auto r = std::to_chars(first, last, v);
  return r.ec == std::errc() ? r.ptr : nullptr;
#endif
}

namespace {
char* put_text(char* first, char* last, const std::string& s) {
  if (std::size_t(last - first) < s.size()) return nullptr;
  std::memcpy(first, s.data(), s.size());
  return first + s.size();
}
}  // namespace

char* put_shortest_printf(char* first, char* last, double v) {
  if (std::isnan(v)) return put_text(first, last, std::signbit(v) ? "-nan" : "nan");
  if (std::isinf(v)) return put_text(first, last, v < 0 ? "-inf" : "inf");
  std::string sign = std::signbit(v) ? "-" : "";
  if (v == 0) return put_text(first, last, sign + "0");
  // The fewest significant digits whose correctly rounded decimal reads
  // back to v: "d.ddde±x" of %.*e.
  char buf[40];
  int p = 1;
  for (; p < 17; ++p) {
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  std::snprintf(buf, sizeof buf, "%.*e", p - 1, std::fabs(v));
  std::string digits;
  const char* e = std::strchr(buf, 'e');
  for (const char* c = buf; c < e; ++c)
    if (*c != '.') digits += *c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();  // p = 17 may end in zeros
  p = int(digits.size());
  const int exp10 = std::atoi(e + 1);
  // Scientific: d[.ddd]e±XX, two exponent digits at least.
  std::string sci = digits.substr(0, 1) + (p > 1 ? "." + digits.substr(1) : "") + "e" +
                    (exp10 < 0 ? "-" : "+");
  const std::string x = std::to_string(std::abs(exp10));
  sci += (x.size() < 2 ? "0" : "") + x;
  // Fixed: the digits with the point placed; a whole number as its exact
  // value (as %.0f writes it: as many digits as the shortest form padded).
  std::string fixed;
  if (exp10 >= p - 1) {
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(v));
    fixed = whole;
  } else if (exp10 >= 0) {
    fixed = digits.substr(0, std::size_t(exp10 + 1)) + "." + digits.substr(std::size_t(exp10 + 1));
  } else {
    fixed = "0." + std::string(std::size_t(-exp10 - 1), '0') + digits;
  }
  return put_text(first, last, sign + (fixed.size() <= sci.size() ? fixed : sci));
}
