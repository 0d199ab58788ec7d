#include "numeric/integrator.h"

#include <cmath>

#include "numeric/dyn_params.h"
#include "numeric/real_solver.h"

int16_t rk4_step(int16_t m, DerivFn D, const void* system, double t, double h, double* y,
                 double* yt, double* k1, double* k2, double* k3, double* k4) {
  const double half = h * 0.5;
  int16_t errors = D(system, t, y, k1);
  for (int i = 0; i < m; ++i) yt[i] = y[i] + half * k1[i];
  errors += D(system, t + half, yt, k2);
  for (int i = 0; i < m; ++i) yt[i] = y[i] + half * k2[i];
  errors += D(system, t + half, yt, k3);
  for (int i = 0; i < m; ++i) yt[i] = y[i] + h * k3[i];
  errors += D(system, t + h, yt, k4);
  const double sixth = h / 6.0;
  for (int i = 0; i < m; ++i) y[i] = ((k2[i] + k3[i]) * 2.0 + k1[i] + k4[i]) * sixth + y[i];
  return errors;
}

namespace {

// End values (from, to) of shapes 1..8 on the intervals (0, Tick1],
// (Tick1, Tick2], (Tick2, Tick3].
constexpr double kShapes[8][3][2] = {
    {{0, 0}, {0, 1}, {1, 1}},    // 1 rest, ramp up, hold, cut off
    {{0, 0}, {1, 1}, {0, 0}},    // 2 rectangular pulse
    {{0, 0}, {0, 1}, {-1, -1}},  // 3 ramp up, jump to -1, hold
    {{0, 0}, {0, 1}, {1, 0}},    // 4 triangle
    {{0, 0}, {0, 1}, {0, 1}},    // 5 two saw teeth
    {{0, 0}, {0, 1}, {-1, 0}},   // 6 ramp up, jump to -1, ramp back
    {{0, 1}, {1, -1}, {-1, 0}},  // 7 one triangle-wave period
    {{0, 0}, {1, 1}, {1, 0}},    // 8 step up, hold, ramp down
};

// Reached only with ta < t <= tb, so tb - ta is never 0.
double lerp(double t, double ta, double tb, const double (&u)[2]) {
  return ((t - ta) * u[1] + (tb - t) * u[0]) / (tb - ta);
}

}  // namespace

double dyn_forcing(const DynSystem& s, int16_t shape, double t) {
  if (shape == 9) return std::cos(s.Fomega * t + s.Fphase);
  if (shape < 1 || shape > 8) return 0.0;
  const auto& u = kShapes[shape - 1];
  if (t <= 0.0) return 0.0;
  if (t <= s.Tick1) return lerp(t, 0.0, s.Tick1, u[0]);
  if (t <= s.Tick2) return lerp(t, s.Tick1, s.Tick2, u[1]);
  if (t <= s.Tick3) return lerp(t, s.Tick2, s.Tick3, u[2]);
  return 0.0;
}

namespace {
void line_through(double ta, double tb, const double (&u)[2], double& c0, double& c1) {
  // From 0 at ta = 1 to 1 at tb = 3: c1 = 0.5 and c0 = -0.5, so t = 2 gives 0.5.
  c1 = (u[1] - u[0]) / (tb - ta);
  c0 = (tb * u[0] - ta * u[1]) / (tb - ta);
}
}  // namespace

bool dyn_forcing_line(const DynSystem& s, int16_t shape, double t, double& c0, double& c1) {
  c0 = c1 = 0.0;
  if (shape == 9) return false;
  if (shape < 1 || shape > 8 || t <= 0.0) return true;
  const auto& u = kShapes[shape - 1];
  if (t <= s.Tick1) line_through(0.0, s.Tick1, u[0], c0, c1);
  else if (t <= s.Tick2) line_through(s.Tick1, s.Tick2, u[1], c0, c1);
  else if (t <= s.Tick3) line_through(s.Tick2, s.Tick3, u[2], c0, c1);
  return true;
}

int16_t dyn_derivs(const void* first_order, double t, const double* y, double* dy) {
  const DynFirstOrder& f = *static_cast<const DynFirstOrder*>(first_order);
  const DynSystem& s = *f.system;
  const int16_t n = s.nstsv;
  const double* x = y;
  const double* v = y + n;
  M_FMultVec(n, n, f.c, x, dy + n);
  if (s.friction != 0) {
    M_FMultVec(n, n, f.b, v, dy);
    for (int i = 0; i < n; ++i) dy[n + i] += dy[i];
  }
  const double h = dyn_forcing(s, s.rhsvar, t);
  double g[NUM_NMAX], w[NUM_NMAX];
  for (int i = 0; i < n; ++i) g[i] = s.fampl[i] * s.Fmult * h;
  M_FMultVec(n, n, f.ainv, g, w);
  for (int i = 0; i < n; ++i) dy[n + i] += w[i];
  for (int i = 0; i < n; ++i) dy[i] = v[i];
  return 0;
}

int16_t dyn_overflow(int16_t m, const double* y) {
  double s = 0.0;
  for (int i = 0; i < m; ++i) s += y[i] * y[i];
  return std::sqrt(s) < 1e14 / m ? 0 : 1;  // NaN (inf - inf in a step) as well
}
