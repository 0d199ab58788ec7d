// The fallback shortest form against the library's std::to_chars, over
// the hard cases (powers of two, the ends of the range, subnormals, ties of
// fixed and scientific length) and a sweep of random bit patterns.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/portable.h"

namespace {
// Without a format or precision, std::to_chars writes the shortest text that reads back as the
// same double, and this serves as the reference.
std::string library(double v) {
  char b[64];
  return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
}
std::string ours(double v) {
  char b[64];
  char* end = put_shortest_fallback(b, b + sizeof b, v);
  // A refusal becomes a text that no number produces, so it shows up as a mismatch.
  return end ? std::string(b, end) : "<null>";
}
}  // namespace

TEST(PortableShortest, HardCasesAsTheLibraryWritesThem) {
  using L = std::numeric_limits<double>;
  // Among these, 9007199254740993 is 2^53 + 1, which a double cannot hold, and 12e5 is a length
  // tie: 1200000 and 1.2e+06 both take seven characters, and the fixed form wins.
  const double cases[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 100.0, 1e15, 1e16,
                          1e21, 1e22, 1e23, 123456789012345680.0, 1e-5, 1e-4, 0.001, 1.5e-7,
                          9007199254740993.0, 5e-324, L::denorm_min(), L::min(), L::max(), L::epsilon(),
                          std::ldexp(1.0, 60), std::ldexp(1.0, -60), std::ldexp(1.0, 1023),
                          3.141592653589793, 2.718281828459045, 1234.5, 0.000123, 123e10, 12e5,
                          L::infinity(), -L::infinity(), 4.35, 0.30000000000000004, 1e100, -2.5e-300};
  for (double v : cases) EXPECT_EQ(ours(v), library(v)) << "bits of " << library(v);
}

TEST(PortableShortest, RandomDoublesAsTheLibraryWritesThem) {
  // The fixed seed makes a failure repeatable, and the loop gives up after five mismatches.
  std::mt19937_64 gen(20270103);
  int mismatches = 0;
  for (int i = 0; i < 200000 && mismatches < 5; ++i) {
    const uint64_t bits = gen();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isnan(v)) continue;
    if (ours(v) != library(v)) {
      ++mismatches;
      ADD_FAILURE() << std::hex << bits << ": " << ours(v) << " against " << library(v);
    }
  }
}

TEST(PortableShortest, DoesNotWritePastTheEnd) {
  char b[8];
  std::memset(b, 'x', sizeof b);
  // The number needs eight characters and has room for four. The result must be null with the
  // buffer untouched, without even a partial number.
  EXPECT_EQ(put_shortest_fallback(b, b + 4, 0.123456), nullptr);
  EXPECT_EQ(std::string(b, 8), "xxxxxxxx");
  // An exact fit is accepted: three characters fill the range and the end pointer is returned.
  EXPECT_EQ(put_shortest(b, b + 3, 1.5), b + 3);
  EXPECT_EQ(std::string(b, 3), "1.5");
}

TEST(PortableBits, SameBitsBothWays) {
  // 1.0 has the biased exponent 0x3FF and an empty fraction; -2.0 has the sign bit and exponent
  // 0x400.
  EXPECT_EQ(bits_as<uint64_t>(1.0), 0x3FF0000000000000u);
  EXPECT_EQ(bits_as<double>(uint64_t(0xC000000000000000u)), -2.0);
}
