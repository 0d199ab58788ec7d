// --picture=FILE.png|FILE.svg of the batch mode: the run's result picture
// drawn by the same code as the Graphics item, its pauses passed over.
#include "investigations/batch.h"

#include <cstdio>

#include "graphics/picture_export.h"
#include "graphics/plot.h"
#include "investigations/results_display.h"
#include "problem/problem.h"

int batch_picture(int k, const std::string& path) {
  if (cur_problem->points[k] <= 1) {
    std::fprintf(stderr, "vibe: --picture=%s: a picture needs a range of 2 points or more\n",
                 path.c_str());
    return 2;
  }
  plot_skip_pauses = 1;
  sol_step = 0;
  results_show(k, 0);
  plot_skip_pauses = 0;
  std::string error;
  if (!picture_export_file(path, error)) {
    std::fprintf(stderr, "vibe: --picture: %s\n", error.c_str());
    return 2;
  }
  return 0;
}
