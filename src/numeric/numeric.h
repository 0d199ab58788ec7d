// The numerical library: everything a caller of the solvers needs.
#pragma once
#include "numeric/complex_solver.h"
#include "numeric/dyn_params.h"
#include "numeric/eigen_point_values.h"
#include "numeric/eigen_solver.h"
#include "numeric/exact_solution.h"
#include "numeric/first_order.h"
#include "numeric/harmonic_point.h"
#include "numeric/integrator.h"
#include "numeric/modes.h"
#include "numeric/real_solver.h"
#include "numeric/resonance.h"
