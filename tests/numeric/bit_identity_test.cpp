// Guards speed work on the numerical core: every routine is run on a fixed
// set of seeded inputs and the outputs its callers read are compared bit for
// bit with bit_identity_golden.inc (arrays a routine leaves destroyed or
// unspecified are recorded there but not compared). Accuracy is checked by
// the other numeric tests against independent references; this one only
// proves that a rewrite still performs the same arithmetic. It freezes the
// compiler's choices too, so it is built with -ffp-contract=off and runs only
// on purpose: ctest -L bit_identity (make test-bits).
//
// Regenerate the golden data only from code whose arithmetic is known good:
//   VIBE_WRITE_BIT_GOLDEN=tests/numeric/bit_identity_golden.inc
//   ./test_numeric --gtest_filter='BitIdentity.*'   (with that variable set)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "numeric/numeric.h"
#include "problem/problem_data.h"
#include "test_support.h"
#include "variant_fixture.h"

namespace {
// The integrator steps the first-order form eigen_first_order leaves in the
// globals.
const DynFirstOrder first_order{&dyn_system, aa, bb, cc};

struct Golden {
  const char* name;
  std::vector<uint64_t> bits;
};

const std::vector<Golden> kGolden = {
#include "bit_identity_golden.inc"
};

// The bit stream of one case.
struct Trace {
  std::string name;
  std::vector<uint64_t> bits;
  std::vector<bool> read = {};  // per word: an output callers read, so compared
  void push(uint64_t u, bool compared = true) {
    bits.push_back(u);
    read.push_back(compared);
  }
  void put(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    push(u);
  }
  // Recorded (the golden data holds these words) but not compared: what a
  // routine leaves in an array it destroys.
  void unread(const double* d, int n) {
    for (int i = 0; i < n; ++i) {
      uint64_t u;
      std::memcpy(&u, &d[i], sizeof u);
      push(u, false);
    }
  }
  void unread(const Complex* z, int n) {
    for (int i = 0; i < n; ++i) {
      unread(&z[i].re, 1);
      unread(&z[i].im, 1);
    }
  }
  void put(const double* d, int n) {
    for (int i = 0; i < n; ++i) put(d[i]);
  }
  void put_int(int64_t v) { push(uint64_t(v)); }
  void put(const int16_t* v, int n) {
    for (int i = 0; i < n; ++i) put_int(v[i]);
  }
  void put(const Complex* z, int n) {
    for (int i = 0; i < n; ++i) {
      put(z[i].re);
      put(z[i].im);
    }
  }
};

// Matrices of the test cases, each n x n by rows unless said otherwise.
using numtest::Rng;

std::vector<double> random_general(Rng& g, int n, double scale) {
  std::vector<double> m(n * n);
  for (double& x : m) x = g.uniform(-scale, scale);
  return m;
}

std::vector<double> random_symmetric(Rng& g, int n) {
  std::vector<double> m(n * n);
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j) m[i * n + j] = m[j * n + i] = g.uniform(-2.0, 2.0);
  return m;
}

// B'B + shift I: positive definite for shift > 0.
std::vector<double> random_spd(Rng& g, int n, double shift) {
  std::vector<double> b = random_general(g, n, 1.0), m(n * n, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double s = 0.0;
      for (int k = 0; k < n; ++k) s += b[k * n + i] * b[k * n + j];
      m[i * n + j] = s + (i == j ? shift : 0.0);
    }
  return m;
}

// Hessenberg form, then the roots; matrix by columns with leading dimension lda.
void run_qr(std::vector<Trace>& out, const std::string& name, int n, int lda,
            const std::vector<double>& by_columns) {
  Trace t{name, {}};
  std::vector<double> a(by_columns);
  std::vector<double> rr(n, -7.0), ri(n, -7.0);
  std::vector<int16_t> kind(n, -7);
  t.put_int(M_FHessen(int16_t(n), a.data(), int16_t(lda)));
  t.put(a.data(), int(a.size()));
  t.put_int(M_FQREig(int16_t(n), a.data(), rr.data(), ri.data(), kind.data(), int16_t(lda)));
  t.unread(a.data(), int(a.size()));
  t.put(rr.data(), n);
  t.put(ri.data(), n);
  t.put(kind.data(), n);
  out.push_back(std::move(t));
}

// Embeds the n x n matrix m (by columns) in an lda x n array.
std::vector<double> with_lda(int n, int lda, const std::vector<double>& m) {
  std::vector<double> a(lda * n, 0.5);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) a[j * lda + i] = m[j * n + i];
  return a;
}

void qr_cases(std::vector<Trace>& out) {
  Rng g(20261221);
  for (int n = 1; n <= 6; ++n)
    for (int s = 0; s < 12; ++s) {
      double scale = s < 4 ? 1.0 : s < 8 ? 1e3 : 1e-3;
      auto m = random_general(g, n, scale);
      run_qr(out, "qr random n" + std::to_string(n) + " s" + std::to_string(s), n, n, m);
    }
  for (int n = 2; n <= 6; ++n) {
    auto m = random_general(g, n, 1.0);
    run_qr(out, "qr lda n" + std::to_string(n), n, n + 1, with_lda(n, n + 1, m));
    std::vector<double> sym = random_symmetric(g, n);
    run_qr(out, "qr symmetric n" + std::to_string(n), n, n, sym);
    std::vector<double> tri(n * n, 0.0);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i <= j; ++i) tri[j * n + i] = double(g.integer(-5, 5));
    run_qr(out, "qr triangular n" + std::to_string(n), n, n, tri);
    std::vector<double> ints(n * n);
    for (double& x : ints) x = double(g.integer(-2, 2));
    run_qr(out, "qr small integers n" + std::to_string(n), n, n, ints);
    // Repeated roots: the Jordan block of 1 and a rotation-like block.
    std::vector<double> jordan(n * n, 0.0);
    for (int i = 0; i < n; ++i) {
      jordan[i * n + i] = 1.0;
      if (i + 1 < n) jordan[(i + 1) * n + i] = 1.0;
    }
    run_qr(out, "qr jordan n" + std::to_string(n), n, n, jordan);
    std::vector<double> shift(n * n, 0.0);
    for (int i = 0; i + 1 < n; ++i) shift[i * n + i + 1] = 1.0;
    shift[(n - 1) * n] = 1.0;
    run_qr(out, "qr cyclic n" + std::to_string(n), n, n, shift);
  }
}

void jacobi_cases(std::vector<Trace>& out) {
  Rng g(7031);
  for (int n = 1; n <= 6; ++n)
    for (int s = 0; s < 8; ++s)
      for (int16_t mv : {int16_t(0), int16_t(1), int16_t(5)}) {
        auto full = random_symmetric(g, n);
        if (s == 7)
          for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
              if (i != j) full[i * n + j] = 0.0;
        std::vector<double> packed;
        for (int j = 0; j < n; ++j)
          for (int i = 0; i <= j; ++i) packed.push_back(full[i * n + j]);
        std::vector<double> r(n * n, -3.0);
        M_FJacobi(packed.data(), r.data(), int16_t(n), mv);
        Trace t{"jacobi n" + std::to_string(n) + " s" + std::to_string(s) + " mv" +
                    std::to_string(mv),
                {}};
        for (int k = 0, j = 0; k < int(packed.size()); ++k) {
          const bool diagonal = k == j * (j + 1) / 2 + j;  // column j holds rows 0..j
          if (diagonal) t.put(packed[k]);
          else t.unread(&packed[k], 1);
          if (diagonal) ++j;
        }
        t.put(r.data(), n * n);
        out.push_back(std::move(t));
      }
}

void run_gen(std::vector<Trace>& out, const std::string& name, int n, std::vector<double> c,
             std::vector<double> a) {
  std::vector<double> w(n, -3.0), v(n * n, -3.0);
  Trace t{name, {}};
  t.put_int(M_FGenEig(int16_t(n), c.data(), a.data(), w.data(), v.data()));
  t.unread(c.data(), n * n);
  t.unread(a.data(), n * n);
  t.put(w.data(), n);
  t.put(v.data(), n * n);
  out.push_back(std::move(t));
}

void gen_cases(std::vector<Trace>& out) {
  Rng g(4242);
  for (int n = 1; n <= 6; ++n)
    for (int s = 0; s < 10; ++s) {
      auto a = random_spd(g, n, s < 5 ? 0.5 : 1e-4);
      auto c = s % 3 == 0 ? random_spd(g, n, 0.1) : random_symmetric(g, n);
      run_gen(out, "gen random n" + std::to_string(n) + " s" + std::to_string(s), n, c, a);
    }
  for (int n = 1; n <= 3; ++n) {
    run_gen(out, "gen zero mass n" + std::to_string(n), n, random_symmetric(g, n),
            std::vector<double>(n * n, 0.0));
    std::vector<double> a(n * n, 0.0);
    for (int i = 0; i < n; ++i) a[i * n + i] = i == 0 ? 1.0 : 1e-20;
    if (n > 1) run_gen(out, "gen near singular n" + std::to_string(n), n, random_symmetric(g, n), a);
  }
  for (const auto& v : kVariants)
    run_gen(out, std::string("gen variant ") + v.name, v.n,
            std::vector<double>(v.c.begin(), v.c.begin() + v.n * v.n),
            std::vector<double>(v.a.begin(), v.a.begin() + v.n * v.n));
}

void complex_cases(std::vector<Trace>& out) {
  Rng g(99);
  for (int n = 1; n <= 6; ++n)
    for (int s = 0; s < 10; ++s)
      for (int lda : {n, n + 2}) {
        std::vector<Complex> a(lda * lda, Complex{0.25, -0.5}), b(lda), x(lda, Complex{-3, -3});
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n; ++j) {
            a[i * lda + j] = {g.uniform(-1, 1), g.uniform(-1, 1)};
            if (s >= 8 && i >= n - 1 - (s - 8)) a[i * lda + j] = a[j];  // repeated rows
            if (s == 7) a[i * lda + j] = {0.0, 0.0};
          }
        for (int i = 0; i < n; ++i) b[i] = {g.uniform(-1, 1), g.uniform(-1, 1)};
        if (s == 6) std::fill(b.begin(), b.end(), Complex{0.0, 0.0});
        std::vector<int16_t> row(n, -1), col(n, -1);
        double ratio = -1.0;
        int16_t rank = -1, swaps = -1;
        const double tol = s == 5 ? 0.5 : 1e-7;
        Trace t{"complex n" + std::to_string(n) + " s" + std::to_string(s) + " lda" +
                    std::to_string(lda),
                {}};
        t.put_int(M_CDecomp(int16_t(lda), int16_t(n), a.data(), tol, ratio, rank, swaps,
                            row.data(), col.data()));
        t.put(ratio);
        t.put_int(rank);
        t.put_int(swaps);
        t.put(row.data(), n);
        t.put(col.data(), n);
        t.put(a.data(), int(a.size()));
        t.put_int(M_CssuaG(int16_t(lda), int16_t(n), a.data(), x.data(), b.data(), rank,
                           row.data(), col.data()));
        t.put(x.data(), int(x.size()));
        t.unread(b.data(), int(b.size()));
        Complex det{-1, -1};
        t.put_int(M_CDeterm(int16_t(lda), int16_t(n), a.data(), swaps, row.data(), col.data(), det));
        t.put(&det, 1);
        out.push_back(std::move(t));
      }
}

void real_cases(std::vector<Trace>& out) {
  Rng g(1234);
  for (int n = 1; n <= 6; ++n)
    for (int s = 0; s < 10; ++s) {
      std::vector<double> a = random_general(g, n, s < 5 ? 1.0 : 1e4), b(n), x(n, -3.0);
      if (s == 9)
        for (int j = 0; j < n; ++j) a[(n - 1) * n + j] = a[j];
      if (s == 8) std::fill(a.begin(), a.end(), 0.0);
      for (double& v : b) v = g.uniform(-1, 1);
      std::vector<double> orig = a, prod(n * n), vec(n);
      std::vector<int16_t> row(n, -1), col(n, -1);
      double ratio = -1.0;
      int16_t rank = -1, swaps = -1;
      Trace t{"real n" + std::to_string(n) + " s" + std::to_string(s), {}};
      t.put_int(M_FDecomp(int16_t(n), int16_t(n), a.data(), 1e-7, ratio, rank, swaps,
                          row.data(), col.data()));
      t.put(ratio);
      t.put_int(rank);
      t.put_int(swaps);
      t.put(row.data(), n);
      t.put(col.data(), n);
      t.put(a.data(), n * n);
      t.put_int(M_FssuaG(int16_t(n), int16_t(n), a.data(), x.data(), b.data(), rank, row.data(),
                         col.data()));
      t.put(x.data(), n);
      t.unread(b.data(), n);
      double det = -1.0;
      t.put_int(M_FDeterm(int16_t(n), int16_t(n), a.data(), swaps, row.data(), col.data(), det));
      t.put(det);
      M_FMult(int16_t(n), int16_t(n), orig.data(), a.data(), prod.data());
      t.put(prod.data(), n * n);
      M_FMultVec(int16_t(n), int16_t(n), orig.data(), x.data(), vec.data());
      t.put(vec.data(), n);
      out.push_back(std::move(t));
    }
}

void load(int n, int friction, const double* a, const double* b, const double* c) {
  dyn_system = DynSystem{};
  dyn_system.nstsv = int16_t(n);
  dyn_system.friction = int16_t(friction);
  std::fill(aa, aa + 9, 0.0);
  std::fill(bb, bb + 9, 0.0);
  std::fill(cc, cc + 9, 0.0);
  std::copy(a, a + n * n, aa);
  std::copy(b, b + n * n, bb);
  std::copy(c, c + n * n, cc);
}

// One Eigens point and a stretch of integration on the same problem.
void run_point(std::vector<Trace>& out, const std::string& name, int n, int friction,
               const double* a, const double* b, const double* c) {
  Trace t{name, {}};
  load(n, friction, a, b, c);
  double F[36], p[6] = {0}, q[6] = {0};
  if (friction) {
    int16_t code = eigen_first_order();
    t.put_int(code);
    if (code == 0) {
      t.put(aa, n * n);
      t.put(bb, n * n);
      t.put(cc, n * n);
    } else {  // left unspecified
      t.unread(aa, n * n);
      t.unread(bb, n * n);
      t.unread(cc, n * n);
    }
    if (code == 0) {
      int16_t kind[6] = {0};
      eigen_companion(int16_t(n), bb, cc, F);
      t.put(F, 4 * n * n);
      M_FHessen(int16_t(2 * n), F, int16_t(2 * n));
      M_FQREig(int16_t(2 * n), F, p, q, kind, int16_t(2 * n));
      t.put(kind, 2 * n);
      eigen_damped_order(int16_t(2 * n), p, q);
      t.unread(F, 4 * n * n);
      t.put(p, 2 * n);
      t.put(q, 2 * n);
    }
  } else {
    t.put_int(M_FGenEig(int16_t(n), cc, aa, p, F));
    eigen_undamped_order(int16_t(n), p, F);
    t.put(p, n);
    t.put(F, n * n);
  }
  // Integration: the same matrices through the first-order set-up.
  load(n, friction, a, b, c);
  if (eigen_first_order() == 0)
    for (int16_t shape = 0; shape <= 9; ++shape) {
      dyn_system.rhsvar = shape;
      dyn_system.Fomega = 0.9;
      dyn_system.Fphase = 0.3;
      dyn_system.Fmult = 0.7;
      dyn_system.Tick1 = 0.05;
      dyn_system.Tick2 = 0.12;
      dyn_system.Tick3 = 0.2;
      for (int i = 0; i < n; ++i) dyn_system.fampl[i] = 1.0 + i;
      double y[6] = {0.1, -0.2, 0.3, 0.0, 0.05, 0.0}, w[5][6];
      double tm = 0.0;
      for (int step = 0; step < 40; ++step, tm += 0.01) {
        t.put_int(rk4_step(int16_t(2 * n), dyn_derivs, &first_order, tm, 0.01, y, w[0], w[1],
                           w[2], w[3], w[4]));
        t.put_int(dyn_overflow(int16_t(2 * n), y));
      }
      t.put(y, 2 * n);
      t.put(dyn_forcing(dyn_system, shape, 0.07));
      t.put(dyn_forcing(dyn_system, shape, 0.15));
    }
  out.push_back(std::move(t));
}

void point_cases(std::vector<Trace>& out) {
  for (const auto& v : kVariants)
    for (int friction : {0, 1})
      run_point(out, std::string("point ") + v.name + " f" + std::to_string(friction), v.n,
                friction, v.a.data(), v.b.data(), v.c.data());
  Rng g(555);
  for (int n = 1; n <= 3; ++n)
    for (int s = 0; s < 6; ++s)
      for (int friction : {0, 1}) {
        auto a = random_spd(g, n, 0.3);
        auto b = random_spd(g, n, 0.01);
        auto c = random_spd(g, n, 0.2);
        run_point(out,
                  "point random n" + std::to_string(n) + " s" + std::to_string(s) + " f" +
                      std::to_string(friction),
                  n, friction, a.data(), b.data(), c.data());
      }
}

std::vector<Trace> all_cases() {
  std::vector<Trace> out;
  qr_cases(out);
  jacobi_cases(out);
  gen_cases(out);
  complex_cases(out);
  real_cases(out);
  point_cases(out);
  return out;
}

void write_golden(const char* path, const std::vector<Trace>& cases) {
  std::FILE* f = std::fopen(path, "w");
  ASSERT_NE(f, nullptr) << path;
  std::fprintf(f, "// Written by bit_identity_test.cpp (VIBE_WRITE_BIT_GOLDEN); do not edit.\n");
  for (const Trace& t : cases) {
    std::fprintf(f, "{\"%s\", {", t.name.c_str());
    for (std::size_t i = 0; i < t.bits.size(); ++i)
      std::fprintf(f, "%s0x%llxull", i == 0 ? "\n  " : i % 4 == 0 ? ",\n  " : ", ",
                   static_cast<unsigned long long>(t.bits[i]));
    std::fprintf(f, "}},\n");
  }
  std::fclose(f);
}

TEST(BitIdentity, AllRoutinesMatchGoldenBits) {
  const std::vector<Trace> cases = all_cases();
  if (const char* path = std::getenv("VIBE_WRITE_BIT_GOLDEN")) {
    write_golden(path, cases);
    GTEST_SKIP() << "golden data written to " << path;
  }
  ASSERT_EQ(cases.size(), kGolden.size());
  int differing = 0;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const Trace& t = cases[c];
    const Golden& gold = kGolden[c];
    ASSERT_EQ(t.name, gold.name);
    ASSERT_EQ(t.bits.size(), gold.bits.size()) << t.name;
    for (std::size_t i = 0; i < t.bits.size(); ++i)
      if (t.read[i] && t.bits[i] != gold.bits[i]) {
        ADD_FAILURE() << t.name << ": word " << i << " is 0x" << std::hex << t.bits[i]
                      << ", golden 0x" << gold.bits[i];
        ++differing;
        break;
      }
  }
  EXPECT_EQ(differing, 0);
}

// The golden data must cover every routine group with real content.
TEST(BitIdentity, GoldenCoversEveryGroup) {
  for (const char* prefix : {"qr ", "jacobi ", "gen ", "complex ", "real ", "point "}) {
    std::size_t words = 0;
    for (const Golden& g : kGolden)
      if (std::strncmp(g.name, prefix, std::strlen(prefix)) == 0) words += g.bits.size();
    EXPECT_GT(words, 100u) << prefix;
  }
}

}  // namespace
