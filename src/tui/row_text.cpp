/*
 * Formats text and numbers into a row held in a caller's buffer. After row_begin, `used` marks
 * where the next piece goes, and appending moves it on together with the terminator. A numeric
 * cell is first formatted in a local buffer, then padded and copied like a text cell.
 */
#include "tui/row_text.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
constexpr int WIDEST = 64;  // the widest number a column holds

void append(RowText& row, const char* text, int length) {
  // One byte is kept back for the terminator, so a full row gives n = 0 and stays unchanged.
  const int room = row.size - 1 - row.used;
  const int n = std::min(length, room);
  if (n <= 0) return;
  std::memcpy(row.text + row.used, text, size_t(n));
  row.used += n;
  row.text[row.used] = '\0';
}
}  // namespace

RowText row_begin(char* buf, int size) {
  buf[0] = '\0';
  return RowText{buf, size, 0};
}

void row_add(RowText& row, const char* format, ...) {
  const int room = row.size - row.used;
  if (room <= 1) return;
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(row.text + row.used, size_t(room), format, args);
  va_end(args);
  // vsnprintf returns the uncut length, so a cut piece counts only the room - 1 characters stored.
  if (n > 0) row.used += std::min(n, room - 1);
  row.text[row.used] = '\0';  // also after an encoding error
}

void row_cell(RowText& row, int width, const char* text) {
  const int length = std::min(int(std::strlen(text)), width);
  for (int i = length; i < width; ++i) append(row, " ", 1);
  append(row, text, length);
}

void row_number(RowText& row, int width, double value, int decimals, bool plus, int digits) {
  char text[WIDEST + 1];
  width = std::clamp(width, 1, WIDEST);
  number_fit(text, value, width, decimals, plus, digits);
  row_cell(row, width, text);
}

void number_fit(char* out, double value, int width, int decimals, bool plus, int digits) {
  width = std::clamp(width, 1, WIDEST);
  decimals = std::clamp(decimals, 0, 17);
  if (!std::isfinite(value)) {
    const char* word = std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    std::snprintf(out, size_t(width + 1), "%s", word);
    return;
  }
  char text[WIDEST + 32];
  // 10^(need - 1 - decimals) is the smallest magnitude whose fixed form
  // still shows `need` significant digits.
  const int need = digits >= 0 ? digits : std::min(decimals, 4);
  // With decimals = 3 and digits = -1, need is 3 and the limit 0.1: 0.05 would show as 0.050, two
  // significant digits, so it takes the exponent form.
  const double smallest = std::pow(10.0, need - 1 - decimals);
  if (value == 0.0 || std::fabs(value) >= smallest) {
    const int n = std::snprintf(text, sizeof text, plus ? "%+.*f" : "%.*f", decimals, value);
    if (n > 0 && n <= width) {
      std::memcpy(out, text, size_t(n) + 1);
      return;
    }
  }
  // Each pass drops one decimal: at width 8, 5.000e-02 is too long and 5.00e-02 fits.
  for (int p = decimals; p >= 0; --p) {
    const int n = std::snprintf(text, sizeof text, plus ? "%+.*e" : "%.*e", p, value);
    if (n > 0 && n <= width) {
      std::memcpy(out, text, size_t(n) + 1);
      return;
    }
  }
  std::memset(out, '*', size_t(width));
  out[width] = '\0';
}
