// The varying mode's state: when on, every investigation is repeated once per
// value of a second parameter, one curve set per value.
#pragma once
#include <cstdint>

constexpr int VARY_MAX = 5;

extern int16_t vary_on;      // 1 while the varying mode is on
extern int16_t vary_par;     // index into Par_Name of the varying parameter
extern double vary_values[VARY_MAX];
extern int16_t vary_count;   // values in use, 1..5

// Parameter 0 with the five values 1..5; the mode itself is left alone.
void vary_reset_values();
