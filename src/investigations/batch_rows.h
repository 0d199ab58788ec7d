// The rows of a batch result, as CSV text or as NumPy records, built into a
// caller's buffer (one buffer per block, written with one call).
//
// CSV: "set,point,arg,r1_1,r2_1,...,r1_n,r2_n[,x1_exact,...,vn_exact]", every
// number in its shortest form that reads back to the same double; an exact
// state that could not be computed is an empty field.
// NumPy (.npy, format 1.0): one structured array of the same columns, "set"
// and "point" little-endian int64, the others little-endian float64 (an
// empty CSV field is a quiet NaN). The header holds the row count, so it is
// written first with room for any count and rewritten at the end.
#pragma once
#include <cstddef>
#include <string>

enum class BatchFormat { csv, npy };

struct RowLayout {
  BatchFormat format = BatchFormat::csv;
  int n = 1;           // order: n pairs of result columns
  bool exact = false;  // 2n exact columns after them
};

// The CSV header line, or the .npy header for `rows` rows (always the same
// length for one layout).
std::string rows_header(const RowLayout& layout, long rows);

// One row: set, point, arg, the 2n result values as the columns go
// (r1_1, r2_1, r1_2, ...), then with layout.exact the 2n exact states, or
// empty fields when exact is null.
void rows_append(std::string& buffer, const RowLayout& layout, int set, long point, double arg,
                 const double* values, const double* exact);

// The largest size of one row in bytes.
std::size_t row_bytes(const RowLayout& layout);
