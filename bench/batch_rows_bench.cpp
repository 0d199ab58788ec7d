// The batch writer's rows: the CSV of before (snprintf for the two integers,
// %.17g numbers, one fwrite a row) beside the CSV now (shortest round-trip
// numbers, integers by to_chars, one buffer and one fwrite a block) and the
// .npy records, on the rows of a 10^6-point Harmonics sweep of order 2
// (7 columns), written to /dev/null so that only the writing is measured.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "investigations/batch_rows.h"

namespace {
constexpr long ROWS = 1000000;
constexpr int BLOCK = 100;

// Values of the magnitude and the spread of a response curve.
struct Rows {
  std::vector<double> args, values;
  Rows() {
    args.resize(ROWS);
    values.resize(ROWS * 4);
    for (long p = 0; p < ROWS; ++p) {
      const double w = 1.0 + 3.0 * double(p) / double(ROWS - 1);
      args[p] = w;
      for (int i = 0; i < 4; ++i) values[p * 4 + i] = std::sin(w * (i + 1)) / (1.0 + w * w * (i + 1));
    }
  }
};
const Rows& rows() {
  static const Rows r;
  return r;
}

std::FILE* null_out() {
  static std::FILE* out = std::fopen("/dev/null", "w");
  return out;
}

char* put_number_17g(char* at, double v) {
  *at++ = ',';
  return std::to_chars(at, at + 25, v, std::chars_format::general, 17).ptr;
}

void BM_CsvBefore(benchmark::State& state) {
  const Rows& r = rows();
  std::FILE* out = null_out();
  for (auto _ : state) {
    for (long p = 0; p < ROWS; ++p) {
      char line[40 + 13 * 26];
      char* at = line + std::snprintf(line, 40, "%d,%ld", 0, p);
      at = put_number_17g(at, r.args[p]);
      for (int i = 0; i < 4; ++i) at = put_number_17g(at, r.values[p * 4 + i]);
      *at++ = '\n';
      std::fwrite(line, 1, size_t(at - line), out);
    }
  }
  state.SetItemsProcessed(state.iterations() * ROWS * 7);  // numbers
}
BENCHMARK(BM_CsvBefore)->Unit(benchmark::kMillisecond);

void write_blocks(benchmark::State& state, BatchFormat format) {
  const Rows& r = rows();
  std::FILE* out = null_out();
  RowLayout layout;
  layout.format = format;
  layout.n = 2;
  std::string buffer;
  for (auto _ : state) {
    for (long first = 0; first < ROWS; first += BLOCK) {
      buffer.clear();
      for (long p = first; p < first + BLOCK; ++p)
        rows_append(buffer, layout, 0, p, r.args[p], &r.values[p * 4], nullptr);
      std::fwrite(buffer.data(), 1, buffer.size(), out);
    }
  }
  state.SetItemsProcessed(state.iterations() * ROWS * 7);
}
void BM_CsvNow(benchmark::State& state) { write_blocks(state, BatchFormat::csv); }
void BM_Npy(benchmark::State& state) { write_blocks(state, BatchFormat::npy); }
BENCHMARK(BM_CsvNow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Npy)->Unit(benchmark::kMillisecond);
}  // namespace
