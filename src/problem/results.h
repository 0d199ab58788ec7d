// The result buffers of the investigations: 5 curve sets x 3 coordinates
// (or modes) x 100 points, and the argument values of the points.
#pragma once

constexpr int MAX_CURVE_SETS = 5;
constexpr int MAX_COORDS = 3;
constexpr int MAX_POINTS = 100;

extern double* result1[MAX_CURVE_SETS][MAX_COORDS];
extern double* result2[MAX_CURVE_SETS][MAX_COORDS];
extern double* arg_array;

// Allocates every buffer with the counted allocator; false when any failed
// (the ones obtained are released again).
bool results_buffers_alloc();
void results_buffers_free();
