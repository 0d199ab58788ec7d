// Every built-in variant's matrices with reference eigenvalues computed by
// numpy/scipy (gen_variant_fixture.py writes variant_fixture.inc).
#pragma once
#include <vector>

struct Variant {
  const char* name;
  int n;
  bool mass_indefinite;
  std::vector<double> a, b, c, damped, undamped;
};

inline const std::vector<Variant> kVariants = {
#include "variant_fixture.inc"
};
