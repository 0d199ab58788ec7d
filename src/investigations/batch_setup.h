// The problem set-up of a batch run from its options.
#pragma once

// --at=T of a Dynamics batch: the time of the Motion view's frame that
// --picture draws.
extern double batch_motion_at;
#include <string>

#include "investigations/batch.h"

// 1 Eigens, 2 Harmonics, 3 Dynamics, 0 for an unknown name.
int batch_investigation(const std::string& name);

// Makes the chosen variant current with the defaults of a pass and applies
// the options; false with a message naming the bad option.
bool batch_setup(const BatchOptions& batch, int k, std::string& error);

// The number of points --range asked for (0 without it); beyond 100 they run
// in blocks (batch_blocks.h). The record holds at most 100.
constexpr long BATCH_MAX_POINTS = 10000000;
extern long batch_points;
