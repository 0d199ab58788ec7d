// Fixed-width rows of the listings, built piece by piece into a caller's
// buffer that no piece can overrun, and numbers that fit their column.
#pragma once

struct RowText {
  char* text;  // always terminated
  int size;    // of the buffer, > 0
  int used;    // characters written, at most size - 1
};

// An empty row in buf[size].
RowText row_begin(char* buf, int size);
// Appends as printf would; what does not fit is cut.
void row_add(RowText& row, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends text right-aligned in width characters (cut to width if longer).
void row_cell(RowText& row, int width, const char* text);
// Appends number_fit(...) right-aligned in width.
void row_number(RowText& row, int width, double value, int decimals, bool plus = false,
                int digits = -1);

// The text of value in at most width characters (out: width + 1 or more):
// fixed with `decimals` decimals when that fits and shows at least `digits`
// significant digits (-1: min(decimals, 4)), else the exponent form with as
// many digits as fit (at most `decimals`); "*" repeated when not even that
// fits. plus: a sign on positive values as well. NaN and infinities as
// "nan", "inf", "-inf".
void number_fit(char* out, double value, int width, int decimals, bool plus = false,
                int digits = -1);
