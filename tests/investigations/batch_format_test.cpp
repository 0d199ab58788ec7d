// The batch's two output formats: CSV numbers in their shortest form that
// reads back to the same double, and the .npy file holding the same values
// bit for bit (read here byte by byte, as numpy.load reads it).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "investigations/batch.h"
#include "test_support.h"

namespace {
// Runs each investigation twice, as CSV and as .npy, and compares the two outputs cell by cell.
// The .npy bytes go through read_npy_header, which gives the column names, types, row count and
// the offset of the data; the CSV text goes through lines_of and split. The CSV header and line
// count must agree with that header before any record is read, as the offsets of the records are
// computed from them. digits_of and fewest_digits then judge how short each CSV number is. A
// second test covers the requests for .npy that must end with status 2.
struct Npy {
  std::string dict;
  std::size_t header_bytes = 0;
  std::vector<std::string> names, types;
  long rows = -1;
};

// Magic "\x93NUMPY", version 1.0, little-endian uint16 length, the dict.
bool read_npy_header(const std::string& bytes, Npy& npy) {
  // The size test comes first because bytes 8 and 9 are read below. The literal holds a NUL, so
  // its length 8 is given: built without it, the string would stop after 7 characters and no
  // header would match.
  if (bytes.size() < 10 || bytes.compare(0, 8, std::string("\x93NUMPY\x01\x00", 8)) != 0)
    return false;
  // Each byte goes through uint8_t because a plain char may be signed, and a length byte of 0x80
  // or more would then spread its sign over the high bits. Bytes 0x76 0x00 give 118, so the data
  // starts at 10 + 118 = 128.
  const std::size_t len = std::uint8_t(bytes[8]) | std::size_t(std::uint8_t(bytes[9])) << 8;
  npy.header_bytes = 10 + len;
  if (bytes.size() < npy.header_bytes) return false;
  npy.dict = bytes.substr(10, len);
  // Each field is written as ('x', '<f8'), so the pair of parenthesis and quote marks where a
  // field begins. The shape's parenthesis is followed by a digit and is not taken for a field.
  for (std::size_t at = npy.dict.find("('"); at != std::string::npos;
       at = npy.dict.find("('", at + 1)) {
    const std::size_t name_end = npy.dict.find("'", at + 2);
    npy.names.push_back(npy.dict.substr(at + 2, name_end - at - 2));
    const std::size_t type_at = npy.dict.find("'", name_end + 1) + 1;
    npy.types.push_back(npy.dict.substr(type_at, npy.dict.find("'", type_at) - type_at));
  }
  // The searched text is 10 characters long, so strtol starts at the first digit and stops at the
  // comma. Without a shape, rows stays -1, which equals no line count.
  const std::size_t shape = npy.dict.find("'shape': (");
  if (shape != std::string::npos) npy.rows = std::strtol(npy.dict.c_str() + shape + 10, nullptr, 10);
  return true;
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  // getline yields no cell after a final comma: "1,2," gives two cells, and this adds the empty
  // third. Without it, a row whose last value is empty would fail the cell count.
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Significant digits of a number as written ("-1.25e-07" has 3, "20" 1).
int digits_of(const std::string& text) {
  std::string digits;
  // Only the mantissa counts, and zeros are skipped until a nonzero digit has been kept: "0.0012"
  // leaves "12", "100.5" leaves "1005". A plain "0" leaves nothing and counts as 0 digits, which
  // still passes against the 1 of fewest_digits.
  for (char ch : text.substr(0, text.find_first_of("eE")))
    if (ch >= '0' && ch <= '9' && (ch != '0' || !digits.empty())) digits += ch;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return int(digits.size());
}

// The fewest %.Pg digits that read back to v, found by printf.
int fewest_digits(double v) {
  char text[40];
  // Precision rises from 1, so the first match is the smallest: 0.1 returns 1, while 0.1 + 0.2
  // needs all 17. Seventeen digits restore any finite double, so the return after the loop serves
  // NaN, which equals nothing.
  for (int p = 1; p <= 17; ++p) {
    std::snprintf(text, sizeof text, "%.*g", p, v);
    if (std::strtod(text, nullptr) == v) return p;
  }
  return 17;
}

struct FormatCase {
  const char* name;
  const char* investigation;
  std::vector<std::string> options;
};
// Each range has well over 200 points, which the line count check below relies on, and so runs
// over several blocks of at most 100.
const std::vector<FormatCase> kFormats = {
    {"eigens over blocks", "eigens", {"--variant=mech:1", "--range=1:4:350"}},
    {"harmonics", "harmonics", {"--variant=elec:1", "--range=0.2:1.5:240"}},
    {"dynamics with the exact solution", "dynamics",
     {"--variant=mech:0", "--friction=off", "--range=0:20:260", "--exact"}},
};

TEST(BatchFormat, CsvNumbersAreShortestAndNpyHoldsTheirBits) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.name);
    const BatchResult csv = run_batch(c.investigation, c.options);
    std::vector<std::string> npy_options = c.options;
    npy_options.push_back("--format=npy");
    const BatchResult npy_run = run_batch(c.investigation, npy_options);
    ASSERT_EQ(csv.status, 0) << csv.errors;
    ASSERT_EQ(npy_run.status, 0) << npy_run.errors;
    Npy npy;
    ASSERT_TRUE(read_npy_header(npy_run.bytes, npy));
    // The .npy format pads its header with spaces and a final newline so that the data starts at a
    // multiple of 64 bytes.
    EXPECT_EQ(npy.header_bytes % 64, 0u);
    EXPECT_EQ(npy.dict.back(), '\n');
    EXPECT_NE(npy.dict.find("'fortran_order': False"), std::string::npos) << npy.dict;

    const std::vector<std::string> lines = lines_of(csv.bytes);
    ASSERT_GT(lines.size(), 200u);
    const std::vector<std::string> header = split(lines[0]);
    ASSERT_EQ(npy.names, header) << npy.dict;
    ASSERT_EQ(npy.rows, long(lines.size() - 1));
    const std::size_t record = 8 * header.size();
    // Every field takes 8 bytes with no padding between them. The exact size also keeps the memcpy
    // below within the buffer.
    ASSERT_EQ(npy_run.bytes.size(), npy.header_bytes + record * std::size_t(npy.rows));
    int not_shortest = 0;
    for (std::size_t r = 1; r < lines.size(); ++r) {
      const std::vector<std::string> cells = split(lines[r]);
      ASSERT_EQ(cells.size(), header.size()) << lines[r];
      const char* at = npy_run.bytes.data() + npy.header_bytes + (r - 1) * record;
      for (std::size_t c = 0; c < cells.size(); ++c) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, at + 8 * c, 8);  // little-endian, as the machine
        // The first two columns, the set and the point number, are integers and are compared as
        // text.
        if (c < 2) {
          EXPECT_EQ(npy.types[c], "<i8");
          EXPECT_EQ(std::to_string(std::int64_t(bits)), cells[c]) << lines[r];
          continue;
        }
        EXPECT_EQ(npy.types[c], "<f8");
        const double stored = std::bit_cast<double>(bits);
        // A value that is not a number is an empty cell in the CSV and a NaN in the .npy file.
        if (cells[c].empty()) {
          EXPECT_TRUE(std::isnan(stored)) << lines[r];
          continue;
        }
        const double read = std::strtod(cells[c].c_str(), nullptr);
        // Comparing bits also tells -0 from 0, which == on doubles would treat as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read), bits) << cells[c] << " in " << lines[r];
        if (digits_of(cells[c]) > fewest_digits(read)) {
          ++not_shortest;
          ADD_FAILURE() << cells[c] << " is not the shortest form";
        }
      }
    }
    EXPECT_EQ(not_shortest, 0);
  }
}

// A .npy header names its row count, so it needs a file to write it back
// into; and the resonance report and the mode table are tables of their own.
TEST(BatchFormat, NpyRefusedWhereItCannotBeWritten) {
  BatchOptions b;
  ASSERT_TRUE(batch_option("--batch=eigens", b));
  ASSERT_TRUE(batch_option("--format=npy", b));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(batch_main(b), 2);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("--format=npy needs --out=FILE"),
            std::string::npos);
  // mkfifo fails on a name that exists, so the process id keeps simultaneous runs apart and the
  // pipe is removed at the end.
  const std::string fifo = ::testing::TempDir() + "npy_fifo_" + std::to_string(getpid());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  BatchOptions piped;
  ASSERT_TRUE(batch_option("--batch=eigens", piped));
  ASSERT_TRUE(batch_option("--format=npy", piped));
  ASSERT_TRUE(batch_option("--out=" + fifo, piped));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(batch_main(piped), 2);  // refused before the pipe is opened: no hang
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("is a pipe"), std::string::npos);
  std::remove(fifo.c_str());
  for (const char* table : {"resonances", "modes"}) {
    const BatchResult r = run_batch(table, {"--format=npy"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find(std::string("the ") + table + " table is CSV"), std::string::npos)
        << r.errors;
  }
  const BatchResult bad = run_batch("eigens", {"--format=xls"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.errors.find("csv|npy"), std::string::npos) << bad.errors;
}
}  // namespace
