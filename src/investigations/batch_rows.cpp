/*
 * Builds the header and rows of a batch result in memory, as CSV text or packed NumPy records, and
 * leaves the writing to the caller. columns and column_name fix the column order for both headers,
 * and the two appenders put out their values in that same order, so a change on one side needs the
 * same change on the other. An appender grows the buffer by row_bytes first and then writes
 * through a raw pointer, so that size must cover the longest possible row.
 */
#include "investigations/batch_rows.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/portable.h"

namespace {
// "-2.2250738585072014e-308" is the longest shortest double: 24 characters.
constexpr int NUMBER_CHARS = 25;

int columns(const RowLayout& layout) { return 3 + 2 * layout.n + (layout.exact ? 2 * layout.n : 0); }

// With n = 2 and exact set, column 5 is r1_2, column 7 is x1_exact and column 9 is v1_exact.
std::string column_name(const RowLayout& layout, int c) {
  const int n = layout.n;
  if (c == 0) return "set";
  if (c == 1) return "point";
  if (c == 2) return "arg";
  c -= 3;
  if (c < 2 * n) return "r" + std::to_string(c % 2 + 1) + "_" + std::to_string(c / 2 + 1);
  c -= 2 * n;
  return (c < n ? "x" : "v") + std::to_string(c % n + 1) + "_exact";
}

std::string csv_header(const RowLayout& layout) {
  std::string line;
  for (int c = 0; c < columns(layout); ++c) line += (c ? "," : "") + column_name(layout, c);
  return line + "\n";
}

// Magic, version 1.0, the header length (little-endian uint16), then a
// Python dict padded with blanks to a multiple of 64 bytes, ending in '\n'.
// The count is padded to 20 digits' room, so the header never changes size.
std::string npy_header(const RowLayout& layout, long rows) {
  std::string dict = "{'descr': [";
  for (int c = 0; c < columns(layout); ++c)
    dict += (c ? ", ('" : "('") + column_name(layout, c) + (c < 2 ? "', '<i8')" : "', '<f8')");
  dict += "], 'fortran_order': False, 'shape': (";
  const std::string count = std::to_string(rows) + ",)";
  const std::size_t room = dict.size() + 22 + 3;  // 20 digits ",)" then ", }"
  dict += count + ", }";
  // The 10 bytes before the dict and the closing newline count towards the multiple of 64: a room
  // of 100 makes 111, rounded up to 128.
  const std::size_t total = (10 + room + 1 + 63) / 64 * 64;
  dict.append(total - 10 - 1 - dict.size(), ' ');
  dict += '\n';
  // The length is given because the literal holds a zero byte, where a plain C string would end.
  std::string out("\x93NUMPY\x01\x00", 8);
  const std::size_t len = dict.size();
  out += char(len & 0xff);
  out += char(len >> 8);
  return out + dict;
}

char* put_integer(char* at, long v) { return std::to_chars(at, at + 20, v).ptr; }

// Shortest round trip: the fewest digits that read back to the same double.
char* put_number(char* at, double v) {
  *at++ = ',';
  return put_shortest(at, at + NUMBER_CHARS, v);
}

void append_csv(std::string& buffer, const RowLayout& layout, int set, long point, double arg,
                const double* values, const double* exact) {
  const std::size_t old = buffer.size();
  buffer.resize(old + row_bytes(layout));
  char* const start = buffer.data() + old;
  char* at = put_integer(start, set);
  *at++ = ',';
  at = put_integer(at, point);
  at = put_number(at, arg);
  for (int i = 0; i < 2 * layout.n; ++i) at = put_number(at, values[i]);
  for (int i = 0; layout.exact && i < 2 * layout.n; ++i)
    if (exact) at = put_number(at, exact[i]);
    else *at++ = ',';
  *at++ = '\n';
  // Gives back the part of the row_bytes estimate that the text did not fill.
  buffer.resize(old + std::size_t(at - start));
}

// Shifting out the low byte first gives little-endian output whatever the machine's own byte
// order.
char* put_le(char* at, std::uint64_t bits) {
  for (int i = 0; i < 8; ++i) *at++ = char(bits >> (8 * i));
  return at;
}
char* put_double(char* at, double v) { return put_le(at, bits_as<std::uint64_t>(v)); }

void append_npy(std::string& buffer, const RowLayout& layout, int set, long point, double arg,
                const double* values, const double* exact) {
  const std::size_t old = buffer.size();
  buffer.resize(old + row_bytes(layout));
  char* at = buffer.data() + old;
  at = put_le(at, std::uint64_t(std::int64_t(set)));
  at = put_le(at, std::uint64_t(std::int64_t(point)));
  at = put_double(at, arg);
  for (int i = 0; i < 2 * layout.n; ++i) at = put_double(at, values[i]);
  for (int i = 0; layout.exact && i < 2 * layout.n; ++i)
    at = put_double(at, exact ? exact[i] : std::numeric_limits<double>::quiet_NaN());
}
}  // namespace

std::string rows_header(const RowLayout& layout, long rows) {
  return layout.format == BatchFormat::npy ? npy_header(layout, rows) : csv_header(layout);
}

// Exact for NumPy, where append_npy does not trim: n = 1 without exact gives 5 columns, 40 bytes.
// For CSV it is an upper bound: 20 characters and a comma for both integers, NUMBER_CHARS and a
// comma for the other columns, and the newline.
std::size_t row_bytes(const RowLayout& layout) {
  const std::size_t numbers = std::size_t(columns(layout) - 2);
  if (layout.format == BatchFormat::npy) return 8 * (numbers + 2);
  return 2 * 21 + numbers * (NUMBER_CHARS + 1) + 1;
}

void rows_append(std::string& buffer, const RowLayout& layout, int set, long point, double arg,
                 const double* values, const double* exact) {
  if (layout.format == BatchFormat::npy) append_npy(buffer, layout, set, point, arg, values, exact);
  else append_csv(buffer, layout, set, point, arg, values, exact);
}
