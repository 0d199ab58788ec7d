// Order of a small matrix as a template argument, so that the kernels of the
// solvers unroll for the orders the program uses; N = 0 stands for the order
// n given at run time.
#pragma once

template <int N>
struct Order {
  int n;
  constexpr int get() const { return N ? N : n; }
};

// Calls body(Order<k>{k}) for n = k in 1..6, body(Order<0>{n}) otherwise.
template <typename Body>
decltype(auto) with_order(int n, Body&& body) {
  switch (n) {
    case 1: return body(Order<1>{1});
    case 2: return body(Order<2>{2});
    case 3: return body(Order<3>{3});
    case 4: return body(Order<4>{4});
    case 5: return body(Order<5>{5});
    case 6: return body(Order<6>{6});
    default: return body(Order<0>{n});
  }
}
