/*
 * Writes doubles as text that reads back to the same value, and reads a leading number from text,
 * leaving the caller's variable untouched when there is none.
 */
#include "userproblem/num_text.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string num_text(double value, const char* fixed_format, int width) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fixed_format, value);
  if (!std::isfinite(value) || std::strtod(buf, nullptr) == value) return buf;
  // 17 significant digits identify a double, so the search ends there at the latest; 2.5e-08
  // already matches at two digits.
  for (int digits = 1; digits <= 17; ++digits) {
    char g[64];
    std::snprintf(g, sizeof g, "%.*g", digits, value);
    if (std::strtod(g, nullptr) == value || digits == 17) {
      std::snprintf(buf, sizeof buf, "%*s", width, g);
      break;
    }
  }
  return buf;
}

bool num_parse(const char* text, double& value) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  // Only what "%lf" takes as a plain number: no inf, nan or hexadecimal.
  const char* q = p + (*p == '+' || *p == '-');
  if (!std::isdigit(static_cast<unsigned char>(*q)) &&
      !(*q == '.' && std::isdigit(static_cast<unsigned char>(q[1]))))
    return false;
  if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) {
    value = 0.0;  // "%lf" stops at the x
    return true;
  }
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(p, &end);
  // A number too large for a double, such as 1e999, comes back infinite and is refused.
  if (end == p || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool int_parse(const char* text, int& value) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(p, &end, 10);
  // ERANGE covers overflow of long; the INT limits matter where long is wider than int.
  if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  value = int(v);
  return true;
}
