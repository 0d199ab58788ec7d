// The bounded row builder: no piece writes past the buffer, and a number
// takes the form that fits its column.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tui/row_text.h"

namespace {
struct Fit {
  double value;
  int width, decimals;
  bool plus;
  const char* text;
};

TEST(NumberFit, FormFromTheValue) {
  const Fit cases[] = {
      {2.5, 10, 6, false, "2.500000"},
      {1234.5678, 10, 6, false, "1.2346e+03"},  // fixed needs 11
      {-0.5, 10, 6, false, "-0.500000"},
      {0.0, 10, 6, false, "0.000000"},
      {0.001234, 10, 6, false, "0.001234"},
      {0.0001234, 10, 6, false, "1.2340e-04"},  // fixed would show 3 digits
      {1e-6, 10, 6, false, "1.0000e-06"},
      {1e12, 10, 6, false, "1.0000e+12"},
      {-1e12, 10, 6, false, "-1.000e+12"},
      {1e-300, 10, 6, false, "1.000e-300"},
      {34.7636, 8, 3, true, "+34.764"},
      {-1.2e-14, 8, 3, true, "-1.2e-14"},
      {0.0049, 8, 3, false, "4.90e-03"},
      {1e6, 8, 1, false, "1.0e+06"},  // "1000000.0" needs 9
      {50.0, 8, 1, false, "50.0"},
      {1e100, 4, 4, false, "****"},
      {NAN, 10, 6, false, "nan"},
      {-INFINITY, 10, 6, false, "-inf"},
      {INFINITY, 2, 6, false, "in"},
  };
  for (const Fit& c : cases) {
    char out[80];
    number_fit(out, c.value, c.width, c.decimals, c.plus);
    EXPECT_STREQ(out, c.text) << c.value << " in " << c.width;
  }
  // fewer significant digits asked for: fixed further down
  char out[80];
  number_fit(out, -0.0049, 8, 3, true, 1);
  EXPECT_STREQ(out, "-0.005");
  number_fit(out, -0.00049, 8, 3, true, 1);
  EXPECT_STREQ(out, "-4.9e-04");
}

// The significant digits of a number's text (before its exponent).
int digits_shown(const char* text) {
  int digits = 0;
  bool leading = true;
  for (const char* c = text; *c && *c != 'e'; ++c) {
    if (*c < '0' || *c > '9') continue;
    if (leading && *c == '0') continue;
    leading = false;
    ++digits;
  }
  return digits;
}

// Over the magnitudes a listing meets, every text fits its column and reads
// back as the value to the digits it shows.
TEST(NumberFit, EveryMagnitudeFitsAndReadsBack) {
  for (int width : {7, 8, 10, 11})
    for (int e = -320; e <= 308; ++e)
      for (double m : {1.0, -2.75, 9.99999}) {
        const double v = m * std::pow(10.0, e);
        if (!std::isfinite(v)) continue;
        char out[80];
        number_fit(out, v, width, 6);
        ASSERT_LE(int(std::strlen(out)), width) << v;
        if (out[0] == '*') continue;
        const double back = std::strtod(out, nullptr);
        EXPECT_LE(std::fabs(back - v), 0.51 * std::pow(10.0, 1 - digits_shown(out)) * std::fabs(v))
            << v << " as " << out;
        if (width >= 10 && std::abs(e) < 100) {
          EXPECT_GE(digits_shown(out), 4) << v << " as " << out;
        }
      }
}

TEST(RowText, PiecesNeverOverrun) {
  char guard[40];
  std::memset(guard, '#', sizeof guard);
  char* buf = guard + 8;  // 16 bytes of row between two guards
  RowText row = row_begin(buf, 16);
  row_add(row, " X[%d] %3d", 3, 12);
  EXPECT_STREQ(buf, " X[3]  12");
  row_number(row, 10, 1e12, 6);
  EXPECT_EQ(row.used, 15);
  EXPECT_STREQ(buf, " X[3]  121.0000");  // cut at the end of the buffer
  for (int i = 0; i < 5; ++i) {
    row_add(row, "%s", "more text than the row holds");
    row_cell(row, 30, "cell");
    row_number(row, 11, -1e300, 4);
  }
  EXPECT_EQ(row.used, 15);
  EXPECT_EQ(std::strlen(buf), 15u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(guard[i], '#');
  for (int i = 8 + 16; i < 40; ++i) EXPECT_EQ(guard[i], '#');
  RowText one = row_begin(buf, 1);  // room for the terminator only
  row_add(one, "x");
  row_cell(one, 3, "y");
  EXPECT_STREQ(buf, "");
}

TEST(RowText, CellsAlignRight) {
  char buf[40];
  RowText row = row_begin(buf, sizeof buf);
  row_cell(row, 6, "ab");
  row_cell(row, 3, "abcdef");  // cut to its width
  row_number(row, 9, 1.5, 3, true);
  EXPECT_STREQ(buf, "    ababc   +1.500");
}
}  // namespace
