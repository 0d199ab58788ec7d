/*
 * Defines the varying mode's shared settings and can restore the default parameter and values.
 */
#include "problem/vary_state.h"

int16_t vary_on = 0;
int16_t vary_par = 0;
double vary_values[VARY_MAX] = {1, 2, 3, 4, 5};
int16_t vary_count = VARY_MAX;

void vary_reset_values() {
  vary_par = 0;
  vary_count = VARY_MAX;
  for (int i = 0; i < VARY_MAX; ++i) vary_values[i] = i + 1;
}
