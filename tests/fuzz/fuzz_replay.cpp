// Stand-in for libFuzzer's driver when the fuzz targets are built as tests
// (without -DVIBE_FUZZ=ON): feeds every seed file, then a fixed number of
// seeded mutations of them, to LLVMFuzzerTestOneInput. Deterministic, so a
// failure repeats; under the sanitizer build it is a short fuzz run.
//   fuzz_NAME [--runs=N] [--seed=S] FILE|DIR...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
using Bytes = std::vector<uint8_t>;

void add_file(std::vector<Bytes>& seeds, const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void add_seeds(std::vector<Bytes>& seeds, const char* arg) {
  std::filesystem::path p(arg);
  std::error_code ec;
  if (std::filesystem::is_directory(p, ec)) {
    for (const auto& e : std::filesystem::directory_iterator(p, ec))
      if (e.is_regular_file()) add_file(seeds, e.path());
  } else if (std::filesystem::is_regular_file(p, ec)) {
    add_file(seeds, p);
  } else {
    std::fprintf(stderr, "fuzz replay: no such seed file or folder: %s\n", arg);
    std::exit(2);
  }
}

// Bytes that start or end records in the readers: line ends, digits, signs.
const uint8_t kInteresting[] = {0, '\n', '\r', ' ', ';', '=', '-', '+', '.', 'e', '0', '9',
                                0x1b, '[', '(', ')', 0x7f, 0x80, 0xff};

Bytes mutate(const Bytes& in, std::mt19937& rng) {
  Bytes b = in;
  int edits = 1 + int(rng() % 8);
  for (int i = 0; i < edits; ++i) {
    size_t pos = b.empty() ? 0 : rng() % (b.size() + 1);
    switch (rng() % 6) {
      case 0: if (pos < b.size()) b[pos] = uint8_t(rng()); break;
      case 1: b.insert(b.begin() + pos, kInteresting[rng() % sizeof kInteresting]); break;
      case 2: if (pos < b.size()) b.erase(b.begin() + pos); break;
      case 3: b.resize(pos); break;                                       // truncate
      case 4: if (!b.empty()) b.insert(b.begin() + pos, b.begin(), b.begin() + (rng() % b.size())); break;
      case 5: b.insert(b.begin() + pos, size_t(rng() % 300), uint8_t(rng())); break;  // long runs
    }
  }
  return b;
}
}  // namespace

int main(int argc, char** argv) {
  long runs = 2000;
  unsigned seed = 1;
  std::vector<Bytes> seeds;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::atol(argv[i] + 7);
    else if (std::strncmp(argv[i], "--seed=", 7) == 0) seed = unsigned(std::atol(argv[i] + 7));
    else add_seeds(seeds, argv[i]);
  }
  if (seeds.empty()) seeds.emplace_back();
  for (const Bytes& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
  std::mt19937 rng(seed);
  for (long r = 0; r < runs; ++r) {
    Bytes b = mutate(seeds[rng() % seeds.size()], rng);
    LLVMFuzzerTestOneInput(b.data(), b.size());
  }
  std::printf("fuzz replay: %zu seeds, %ld mutations, no crash\n", seeds.size(), runs);
  return 0;
}
